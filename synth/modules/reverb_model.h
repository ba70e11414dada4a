#pragma once
// The reverb's sound: a pre-delay line, eight parallel damped combs and four all-passes in
// series per channel, with slightly longer lines on one channel or the other, mixed back with a
// width control and an equal-power dry/wet crossfade. The line lengths are primes scaled to the
// sample rate.

#include "synth/modules/diffuser_allpass.h"
#include "synth/modules/reverb_comb.h"

#include <cstdint>
#include <memory>

namespace OSVEL
{

struct ReverbModel
{
    static constexpr int32_t kCombs = 8;
    static constexpr int32_t kAllpasses = 4;

    explicit ReverbModel(float sampleRate);

    // The formulas of the controls.
    void SetRoomSize(float r);
    void SetDamp(float x);
    void SetDryWet(float value);
    void SetWidth(float w);
    void SetPreDelay(int32_t samples);
    // Zeroes every line and filter store; indices and coefficients stay.
    void ClearReverbModel();
    void ProcessReverbModel(const float* inL, const float* inR, float* outL, float* outR, int32_t n);

    // The smallest prime at or above n, by trial division.
    static int32_t PrimeAtLeast(int32_t n);

    float dampScale = 0.4f;
    float initialRoomSize = 0.5f;
    float initialDamp = 0.5f;
    float initialDryWet = 0.0f;
    float initialWidth = 1.0f;
    int32_t initialPreDelay = 0;
    int32_t stereoSpread = 50;
    float inputGain = 0.015f;
    float feedback = 0.0f;
    float damp1 = 0.0f;
    float dryWet = 0.0f;
    float wet1 = 0.0f;
    float wet2 = 0.0f;
    float dry = 0.0f;
    float width = 0.0f;
    int32_t preDelay = 0;
    int32_t preDelayLength = 0;
    int32_t preDelayMask = 0;
    std::unique_ptr<float[]> preDelayL;
    std::unique_ptr<float[]> preDelayR;
    int32_t preDelayWrite = 0;
    ReverbComb combsL[kCombs];
    ReverbComb combsR[kCombs];
    DiffuserAllpass allpassesL[kAllpasses];
    DiffuserAllpass allpassesR[kAllpasses];

private:
    void UpdateMix();
};

} // namespace OSVEL
