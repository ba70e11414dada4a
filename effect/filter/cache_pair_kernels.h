#pragma once
// Inside the vector runs of cache pairs (cache_pair_lanes.h): the sections of a chain of one or
// two pairs as plain numbers, and the kernels of each instruction set that run them. Only the
// files of the lane runs include this. It includes no header with code in it, so that the file
// built for AVX2 compiles nothing that another file might share.

#include <cstdint>

namespace DSP
{
namespace lanes
{

// The running coefficients in the order the plain glide moves them.
enum Coefficient : int32_t
{
    kA1,
    kA2,
    kB0,
    kB1,
    kB2,
    kCoefficients
};

constexpr int32_t kLeft = 0;
constexpr int32_t kRight = 1;
// Sections of one cascade at most (SectionCascade::kCapacity).
constexpr int32_t kCascadeCapacity = 4;
// Two pairs of two cascades each.
constexpr int32_t kMaxSections = 4 * kCascadeCapacity;
// The most sections one kernel keeps in flight; longer chains run pair by pair.
constexpr int32_t kMaxFusedSections = 2 * kCascadeCapacity;

// One section of both channels: [coefficient][channel], [channel].
struct Section
{
    double run[kCoefficients][2];
    double target[kCoefficients][2];
    double w1[2];
    double w2[2];
    // The glide would leave every running coefficient of both channels as it is.
    bool still;
};

// The sections in the order a sample passes them: the first pair's cascade A, its cascade B,
// then the second pair's (when there is one).
struct Chain
{
    Section sections[kMaxSections];
    int32_t pairs;
    // Sections per cascade of each pair (1..4).
    int32_t cascadeSections[2];
};

// n frames through the chain (at most kMaxFusedSections sections), the first sample's jump
// already taken; in and out may be the same arrays. The state and running coefficients are
// left in the chain.
void RunSse2(Chain& chain, int32_t n, const float* inLeft, const float* inRight, float* outLeft,
             float* outRight);
void RunAvx2(Chain& chain, int32_t n, const float* inLeft, const float* inRight, float* outLeft,
             float* outRight);

} // namespace lanes
} // namespace DSP
