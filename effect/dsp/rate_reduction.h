#pragma once
// Rate reduction: quantises the amplitude toward zero to a number of levels and holds samples
// for a fraction of the sample rate. The held samples and the hold phase carry over from block
// to block; after reset the output is 0 until the first sample is taken.
//
// The owner writes amount and rate between blocks; both are read as 0 .. 1 (values outside are
// limited to it, NaN counts as 1, which leaves the signal alone).

#include "effect/dsp/fx_processor_base.h"

#include <cstdint>

namespace DSP
{
namespace FX
{

class CRateReduction : public CFXProcessorBase
{
public:
    // Held samples and hold phase to 0.
    void reset() override;
    // n frames of the channel-pointer pair (left first) in place.
    void processStereo(float** channels, int32_t n);

    // Levels of the quantiser for an amount: BendCurve(amount, 500) x 16000 + 2.
    static float Levels(float amount);
    // Hold phase increment per frame for a rate: BendCurve(rate, 14) x 0.99 + 0.01.
    static float HoldIncrement(float rate);

    // Amplitude resolution; 1 switches quantisation off.
    float amount = 1.0f;
    // Hold rate; 1 takes every sample, 0 holds each for 100 frames.
    float rate = 1.0f;
    float heldLeft = 0.0f;
    float heldRight = 0.0f;
    float holdPhase = 0.0f;
};

} // namespace FX
} // namespace DSP
