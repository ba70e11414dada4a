#pragma once
// The program archives of the synthesizer's older releases, and the conversions that carry their
// values and older chunk records into today's parameters.
//
// An archive (all integers little-endian): a switch count S and a value count K, S switch tags
// and K value tags, a program count P, P names, then per switch tag one decimal text per
// program, and per value tag a kind, a count and that many numbers. Every count, length and
// kind comes from the data, so each is checked against what is left before it is used, and
// nothing is allocated by a count.
//
// Threads: any; nothing here keeps state.

#include "synth/plugin/preset_chunk.h"
#include "synth/plugin/program_bank.h"

#include <cstddef>
#include <cstdint>

namespace OSVEL
{

// The two conversion codes: archives whose S + K is 200 come from the release that moved two
// of the value tags.
constexpr int32_t kArchiveCode1013 = 1013;
constexpr int32_t kArchiveCode120 = 120;

// Reads an archive whose programs go to first, first + 1, ... (first + P must not pass 512)
// into records[0 .. P - 1] and sets *count to P. The targets' values no tag sets are 0; every
// value lies in 0 .. 1. kNone, or kPresetError for short or malformed data (records may then
// hold anything; *count is unchanged).
PresetMessage ParseLegacyArchive(const uint8_t* data, size_t size, int32_t first, ProgramImage* records,
                                 int32_t* count);

// Sets one switch of record from a legacy switch tag's value (the stored number times 0.1);
// tags it does not know are ignored.
void ConvertOldSwitch(double value, int32_t tag, ProgramImage& record);

// Sets one value of record from a legacy value tag's value (the stored number times 0.1) under
// the archive's conversion code; tags it does not know are ignored.
void ConvertOldPreset(double value, int32_t tag, ProgramImage& record, int32_t code);

// "Delay HighCut" and "Delay LowCut" of a record older than today's curves, moved onto them.
void ConvertOldDelayFilters(ProgramImage& record);

} // namespace OSVEL
