/*
 * Fills, copies and renames the bank's program records. Construction, initialisation and
 * whole-record writes all set the name through SetName. Only SetCurrentProgram checks its number;
 * the other methods index the array directly.
 */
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
    // Clearing the whole field keeps the bytes after the terminator 0, as Read copies them all. A
    // name pointing into this same field would be wiped before it is copied.
    std::memset(p.name, 0, sizeof p.name);
    os::CopyBounded(p.name, kMaxProgramNameChars + 1, name);
}

void ProgramBank::InitProgram(int32_t program)
{
    for (int32_t i = 0; i < kParameterCount; ++i)
        SetValue(program, i, ParameterDefault(i));
    SetName(program, "Init");
}

void ProgramBank::Read(int32_t program, ProgramImage& out) const
{
    const Program& p = programs_[program];
    for (int32_t i = 0; i < kParameterCount; ++i)
        out.values[i] = p.values[i].load(std::memory_order_relaxed);
    std::memcpy(out.name, p.name, sizeof out.name);
}

void ProgramBank::Write(int32_t program, const ProgramImage& in)
{
    Program& p = programs_[program];
    for (int32_t i = 0; i < kParameterCount; ++i)
        p.values[i].store(in.values[i], std::memory_order_relaxed);
    SetName(program, in.name);
}

} // namespace OSVEL
