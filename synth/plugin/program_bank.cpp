#include "synth/plugin/program_bank.h"

#include "os/bounded_copy.h"

#include <cstring>

namespace OSVEL
{

ProgramBank::ProgramBank()
{
    for (int32_t p = 0; p < kProgramCount; ++p)
        InitProgram(p);
}

void ProgramBank::SetCurrentProgram(int32_t program)
{
    if (IsProgram(program))
        current_.store(program, std::memory_order_relaxed);
}

void ProgramBank::SetName(int32_t program, const char* name)
{
    Program& p = programs_[program];
    std::memset(p.name, 0, sizeof p.name);
    os::CopyBounded(p.name, kMaxProgramNameChars + 1, name);
}

void ProgramBank::InitProgram(int32_t program)
{
    for (int32_t i = 0; i < kParameterCount; ++i)
        SetValue(program, i, ParameterDefault(i));
    SetName(program, "Init");
}

} // namespace OSVEL
