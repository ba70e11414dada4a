#pragma once
// The bank of 512 programs the plug-in object holds: per program its 243 normalised values
// and its name, and the number of the current program. Every parameter read and write of the
// plug-in goes to the current program's record here.
//
// Threads: values and the current program are relaxed atomics, because a host sets and reads
// parameters from any thread while the audio thread and the editor read them; a value is one
// word, so a reader sees the old or the new one, never a torn mix. Names are written and read
// on the host's main (user-interface) thread only.
// Storage: fixed, inside the object (about half a megabyte); nothing allocates.
//
// A whole record (Read, Write) is copied value by value: a reader on another thread may see a
// record half replaced, but every value in it is one the record held or is given.

#include "synth/plugin/parameter_table.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace OSVEL
{

constexpr int32_t kProgramCount = 512;
// A program name holds at most 32 characters.
constexpr size_t kMaxProgramNameChars = 32;
// The name field of a program record: 32 characters, the terminator and three unused bytes.
constexpr size_t kProgramNameField = kMaxProgramNameChars + 4;
// The version word of the bank's header; also the plug-in's vendor version.
constexpr int32_t kBankFormatVersion = 2202;

// One program as plain data: what chunks, files, the clipboard and the saved copies hold. The
// name is always terminated within its first 33 bytes, and the bytes after the terminator are 0.
struct ProgramImage
{
    float values[kParameterCount] = {};
    char name[kProgramNameField] = {};
};

class ProgramBank
{
    static_assert(std::atomic<float>::is_always_lock_free, "values are handed between threads as words");
    static_assert(std::atomic<int32_t>::is_always_lock_free, "the current program is one word");

public:
    // Every program "Init".
    ProgramBank();
    ProgramBank(const ProgramBank&) = delete;
    ProgramBank& operator=(const ProgramBank&) = delete;

    static bool IsProgram(int32_t program) { return program >= 0 && program < kProgramCount; }

    int32_t CurrentProgram() const { return current_.load(std::memory_order_relaxed); }
    // Ignores a number outside 0 .. 511.
    void SetCurrentProgram(int32_t program);

    // Values of parameter index (0 .. 242) in a program (0 .. 511); callers check both.
    float Value(int32_t program, int32_t index) const
    {
        return programs_[program].values[index].load(std::memory_order_relaxed);
    }
    void SetValue(int32_t program, int32_t index, float value)
    {
        programs_[program].values[index].store(value, std::memory_order_relaxed);
    }

    // The stored name of a program (terminated, at most 32 characters).
    const char* Name(int32_t program) const { return programs_[program].name; }
    // At most 32 characters of name, terminated.
    void SetName(int32_t program, const char* name);

    // Name "Init" and every value at its "Init" default.
    void InitProgram(int32_t program);

    // The whole record of a program (0 .. 511; callers check), and its replacement.
    void Read(int32_t program, ProgramImage& out) const;
    void Write(int32_t program, const ProgramImage& in);

private:
    struct Program
    {
        std::atomic<float> values[kParameterCount];
        char name[kProgramNameField];
    };

    Program programs_[kProgramCount];
    std::atomic<int32_t> current_{0};
};

} // namespace OSVEL
