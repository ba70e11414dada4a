#pragma once
// Single-stage peak limiter to full scale (1.0) without look-ahead: a fixed fast attack of half
// the distance per frame, a settable release or, at 1 ms or less, one that follows the gain
// reduction. Both channels share one gain. In bypass the signal only passes a 5 ms delay;
// limiting itself adds no latency. A frame with a NaN or infinite sample reaches the envelope
// as silence, so the gain goes on as usual once finite input returns.
//
// One owner, one thread: setters between blocks only.

#include "effect/dsp/fx_module.h"
#include "effect/dsp/peak_follower.h"
#include "effect/dsp/stereo_delay.h"

#include <cstdint>

namespace DSP
{

class CFXLimiter : public FXModule
{
public:
    enum Parameter : int32_t
    {
        ReleaseParameter = 3, // ms; 1 ms or less follows the gain reduction
        BypassParameter = 5   // on from 0.5
    };

    CFXLimiter();
    ~CFXLimiter() override;

    void setSampleRate(float hz) override;
    // Clears the bypass delay; envelope and meter go to 1.0.
    void reset() override;
    // Accepted; the limiter needs no block-sized memory.
    virtual void setMaxBlockSize(int32_t n);

    // Every call recomputes the coefficients; a NaN or negative release counts as 0 ms.
    void setParameter(int32_t index, float value);
    // n frames in place.
    void process(float* left, float* right, int32_t n);

    int32_t bypassDelaySamples() { return bypassDelay.getDelaySamples(); }
    float getMeterGain() const { return meterGain; }

    // Last gain, for display.
    float meterGain = 1.0f;

private:
    void recomputeCoefficients();

    const float threshold = 1.0f;
    const float exponent = 0.0001f;
    const float attackCoefficient = 0.5f;
    const float outputGain = 1.0f;
    float releaseMs = 50.0f;
    float releaseMultiplier = 0.0f;
    float fullScaleGain = 1.0f;
    float outputFactor = 1.0f;
    bool bypass = false;
    float envelope = 0.0f;

    DELAY::CSimpleStereoDelay bypassDelay;
    PeakFollower releaseFollower;
};

} // namespace DSP
