#pragma once
// The echo's sound: one delay line per channel with its own time, a feedback path through two
// all-pass diffusers per channel (smearing), a lowpass and a highpass, a width control and an
// equal-power dry/wet crossfade. Mode 1 is ping-pong: each channel's feedback goes into the
// other channel's line, and the spread decides how much of each input goes where.

#include "synth/modules/diffuser_allpass.h"
#include "synth/modules/one_pole_highpass.h"
#include "synth/modules/one_pole_lowpass.h"

#include <cstdint>
#include <memory>

namespace OSVEL
{

struct EchoModel
{
    explicit EchoModel(float sampleRate);

    // Delays in samples, at least 10 and at most length - 1.
    void SetDelays(int32_t left, int32_t right);
    void SetDryWet(float value);
    void SetWidth(float value);
    void SetSpread(float value);
    void SetSmearing(float value);
    // Zeroes the lines, the diffusers and the filter memories; indices, the silent count and the
    // coefficients stay.
    void ClearEchoModel();
    void ProcessEchoModel(const float* inL, const float* inR, float* outL, float* outR, int32_t n);

    int32_t length = 0;
    int32_t mask = 0;
    int32_t writeIndex = 0;
    int32_t delayLeft = 400;
    int32_t delayRight = 400;
    int32_t mode = 0;
    // Consecutive samples whose filtered feedback was silent on both channels.
    int32_t silentCount = 0;
    float feedback = 0.5f;
    float wet = 0.291590482f; // P(0.5) and its complement
    float dry = 0.708409548f;
    float widthSame = 1.0f;
    float widthCross = 0.0f;
    float smearMix = 0.0f;
    float smearKeep = 1.0f;
    float spreadSame = 1.0f;
    float spreadCross = 0.0f;
    bool smearOn = false;
    // Left stage 1, left stage 2, right stage 1, right stage 2.
    DiffuserAllpass allpasses[4];
    std::unique_ptr<float[]> lineL;
    std::unique_ptr<float[]> lineR;
    OnePoleLowpass lowpassL;
    OnePoleLowpass lowpassR;
    OnePoleHighpass highpassL;
    OnePoleHighpass highpassR;
};

} // namespace OSVEL
