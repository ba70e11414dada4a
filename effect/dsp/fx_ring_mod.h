#pragma once
// Ring modulator: multiplies the signal by 1 - c x mix, c being a sine carrier and mix a weight
// that glides toward its target by 0.5 % of the distance per sample. Mix 0 passes the signal
// unchanged, 1 gives in x (1 - c), -1 gives in x (1 + c). Glide state and carrier phase carry
// over from block to block; reset restarts the carrier only.
//
// One owner, one thread: setters between blocks.

#include "effect/dsp/fx_base.h"
#include "effect/dsp/sine_osc.h"

#include <cstdint>

namespace DSP
{
namespace FX
{

class CFXRingMod : public CFXBase
{
public:
    enum Parameter : int32_t
    {
        FrequencyParameter = 0, // carrier in Hz, 1 .. 16000
        MixParameter = 1        // target weight, -1 .. 1
    };

    CFXRingMod();
    ~CFXRingMod() override;

    // A rate that is not a positive finite number is ignored; otherwise the carrier takes it
    // and restarts.
    void setSampleRate(float hz) override;
    void reset() override;
    void processSample(const float* in, float* out) override;
    // Both channels are multiplied by the same carrier sample.
    void processSampleStereo(const float* inLeft, const float* inRight, float* outLeft,
                             float* outRight) override;
    // Values are limited to the parameter's range; NaN and other indices change nothing.
    void setParameter(int32_t index, float value) override;

    float getCarrierFrequency() const { return carrierFrequency; }
    float getMixTarget() const { return mixTarget; }
    float getMixCurrent() const { return mixCurrent; }

private:
    // The next gain 1 - c x mix, after one glide step.
    float nextGain();

    Generators::CSineOSC carrier;
    float carrierFrequency = 2000.0f;
    float mixTarget = 0.0f;
    float mixCurrent = 0.0f;
};

} // namespace FX
} // namespace DSP
