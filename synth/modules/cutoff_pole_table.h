#pragma once
// The one-pole coefficients of the ladder filters and the phaser: the pole p(x) = e^(-2 pi f / rate)
// of a cutoff given as normalised pitch x (f = 440 * 2^(10x - 5) Hz) at a processing rate, from a
// table of 1025 poles over x = -0.5 .. the pitch of half the rate, read with linear interpolation.
//
// One immutable table per processing rate, shared by every filter core and phaser at that rate
// (see RateTableRegistry): InitPoleTableInfo runs while the graph is built; LookupPole only reads
// and is safe on the audio thread.

#include <cstdint>
#include <memory>

namespace OSVEL
{

constexpr int32_t kCutoffPoleSteps = 1024;

struct CutoffPoleTable
{
    float rate = 0.0f;
    // Entries 0 .. 1024 are the poles; 1025 and 1026 hold the pole at half the rate.
    float poles[kCutoffPoleSteps + 3] = {};
};

// How one filter core reads the table for its processing rate.
struct PoleTableInfo
{
    float xHigh = 0.0f; // the normalised pitch of half the processing rate
    float xLow = -0.5f;
    float span = 0.0f;
    float halfRate = 0.0f;
    float pNyquist = 0.0f; // e^-pi, the pole at half the processing rate
    float tableRate = 0.0f;
    int32_t indexBits = 10;
    int32_t fracShift = 13;
    int32_t fracMask = 8191;
    const float* poles = nullptr;
    std::shared_ptr<const CutoffPoleTable> table; // keeps `poles` alive
};

// Describes the table for processing rate `rate` (twice the engine's rate) and acquires it, built
// on first demand for exactly that rate.
void InitPoleTableInfo(PoleTableInfo& info, float rate);

// The pole of cutoff x: interpolated from the table for xLow <= x < xHigh, e^-pi from xHigh on,
// and computed directly below xLow.
float LookupPole(const PoleTableInfo& info, float x);

} // namespace OSVEL
