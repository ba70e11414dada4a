#pragma once
// The fade a stolen voice's envelope runs to silence: a half cosine from 1 down to just above 0
// over 30 ms (at least 5 samples). The envelope computes it for its rate while the graph is built,
// so a steal on the audio thread allocates nothing.

#include "synth/modules/rate_table_registry.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace OSVEL
{

// Before an envelope knows its rate it fades over this many samples.
constexpr int32_t kDefaultKillFadeLength = 100;

// trunc(sampleRate * 0.03), at least 5. A rate that is not a number or beyond any device gives 5.
int32_t KillFadeLength(float sampleRate);

// Fills fadeLength + 1 entries: (cos(i pi / (fadeLength + 1)) + 1) / 2 for i = 0 .. fadeLength.
void FillKillFadeTable(float* table, int32_t fadeLength);

// The fade for one rate, shared by every envelope at that rate.
struct KillFadeTable
{
    int32_t length = 0;
    std::vector<float> gains; // length + 1 entries
};

// Built on first demand for the rate, so call it while a graph is built (it locks and allocates).
std::shared_ptr<const KillFadeTable> AcquireKillFadeTable(float sampleRate);

} // namespace OSVEL
