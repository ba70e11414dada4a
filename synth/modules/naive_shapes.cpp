/*
 * Fills a caller's buffer of N floats with one cycle of a basic shape. The ramps build each sample
 * from the one before it, so they must run in ascending order.
 */
#include "synth/modules/naive_shapes.h"

#include "synth/modules/band_limited_set.h"

namespace OSVEL
{

namespace
{

constexpr int32_t N = kWaveTableLength;
constexpr float kRampStep = 2.0f / N;

} // namespace

void RisingSawCycle(float* cycle)
{
    cycle[0] = 0.0f;
    for (int32_t i = 1; i < N; ++i)
    {
        // The step is a power of two, so the sums are exact: sample 127 is 127/128 and sample 128
        // meets 1.0 exactly.
        const float next = cycle[i - 1] + kRampStep;
        cycle[i] = next >= 1.0f ? -1.0f : next;
    }
}

void FallingSawCycle(float* cycle)
{
    cycle[0] = 1.0f;
    for (int32_t i = 1; i < N; ++i)
        cycle[i] = cycle[i - 1] - kRampStep;
}

void TriangleCycle(float* cycle)
{
    float step = 4.0f / N;
    cycle[0] = 0.0f;
    for (int32_t i = 1; i < N; ++i)
    {
        cycle[i] = cycle[i - 1] + step;
        // The turn follows the store: sample 64 holds 1.0 and sample 65 is 1 - 1/64.
        if (i == N / 4 || i == 3 * N / 4)
            step = -step;
    }
}

void TriSawCycle(float* cycle)
{
    cycle[0] = 1.0f;
    for (int32_t i = 1; i < N / 2; ++i)
        cycle[i] = cycle[i - 1] - kRampStep;
    cycle[N / 2] = -1.0f;
    for (int32_t i = N / 2 + 1; i < N; ++i)
        cycle[i] = cycle[i - 1] + kRampStep;
}

void StepCycle(float* cycle, int32_t edge, float first, float second)
{
    // An edge of 0 or less gives all `second`, N or more all `first`.
    for (int32_t i = 0; i < N; ++i)
        cycle[i] = i < edge ? first : second;
}

} // namespace OSVEL
