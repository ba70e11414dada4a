#pragma once
// Mixes a source pair into a destination pair (float arrays, left first) with a weight that
// glides to a target by 0.005 of the remaining distance per frame:
// destination = source x (1 - c) + destination x c. A weight of 1 keeps the destination.
// The glide test is made once per block. Owner's thread only; no lock, no allocation.

#include <cstdint>

namespace DSP
{

struct CrossfadeBlock
{
    void init();
    void setTarget(float weight) { targetWeight = weight; }
    void process(float** destination, float** source, int32_t n);

    float targetWeight = 1.0f;
    float currentWeight = 1.0f;
};

} // namespace DSP
