#pragma once
// The stereo chorus of the effect chain. The input, plus a share of the chorus's own filtered
// wet signal, is written into two delay lines at twice the sample rate; sine LFOs move the read
// positions, the wet signals pass a 10 Hz DC-blocking highpass and are crossfaded with the dry
// input. Mode 0 reads one modulated tap per channel, mode 1 two (the second at 1.5 times the
// delay). When the input falls silent the feedback tail plays out, then the chorus drains.

#include "synth/modules/chorus_lfo.h"
#include "synth/modules/half_band_stage.h"
#include "synth/modules/mod_effect.h"
#include "synth/modules/one_pole_highpass.h"

#include <memory>

namespace OSVEL
{

// Turns each input sample into two at twice the rate; lane 0 carries left, lane 1 right. The
// chorus's coefficients are those of the distortion's half-band stages.
using ChorusUpsampler = HalfBandStage;

class CModChorus : public CModEffect
{
public:
    static constexpr int32_t kDelay = 2, kAmp = 3, kFreq = 4, kFeedback = 5, kStereo = 6, kDryWet = 7,
                             kOnOff = 8, kOutputL = 9, kOutputR = 10, kMode = 11;
    static constexpr int32_t kRunTail = 10;    // on, inputs silent: the tail plays out
    static constexpr int32_t kRunOneTap = 11;  // on, mode 0
    static constexpr int32_t kRunTwoTaps = 12; // on, mode 1
    static constexpr int32_t kLfoCount = 4;

    CModChorus() : CModEffect(kOutputL, kOutputR) {}

    void Init() override;
    void Update(CModPort* changed) override;
    bool GetPortInfo(int32_t port, PortInfo* info) override;
    void Render(int32_t n) override;

    void RenderOneTap(int32_t start, int32_t n);
    void RenderTwoTaps(int32_t start, int32_t n);
    void RenderChorusTail(int32_t start, int32_t n);
    // The shared drain; once it has run out, the next start draws new LFO phases.
    void DrainChorus(int32_t start, int32_t n);
    // Clears the delay lines, the fed-back samples and the filter memories; with enterDraining
    // the chorus also drains (the engine's resets).
    void ResetChorus(bool enterDraining);

    float* amp = nullptr;
    float* freq = nullptr;
    std::unique_ptr<float[]> delayLineL;
    std::unique_ptr<float[]> delayLineR;
    float* feedback = nullptr;
    float* dryWet = nullptr;
    int32_t onOff = 0;
    float* stereo = nullptr;
    int32_t mode = 0;
    int32_t writeIndex = 0; // always even: each input sample writes two ring samples
    int32_t delayLength = 0;
    int32_t mask = 0;
    float* delayInput = nullptr;
    bool delayLinesAllocated = false;
    int32_t parameterCountdown = 0;
    float lastFreq = 0.0f; // the rate the step increments were computed from
    bool lfoPhasesSet = false;
    float dryGain = 0.0f;
    float directGain = 1.0f;
    float crossGain = 0.0f;
    float depth = 50.0f;  // ring samples
    float delay = 200.0f; // ring samples
    float inverseLength = 0.0f;
    int32_t fractionShift = 0;
    float depthRateFactor = 1.0f;
    std::unique_ptr<ChorusUpsampler> upsampler;
    std::unique_ptr<ChorusLfo> lfos[kLfoCount];
    OnePoleHighpass highpassL;
    OnePoleHighpass highpassR;
    float randomPhaseScale = 1.0f / 16777216.0f;
    float randomPhaseOffset = 0.0f;
    float feedbackSampleL = 0.0f;
    float feedbackSampleR = 0.0f;
    float ringSamplesPerUnit = 0.0f; // ring samples per 10 ms
    bool freqRunning = false;

private:
    template <bool kTwoTaps> void RenderTaps(int32_t start, int32_t n);
    template <bool kTwoTaps> void ParameterStep(int32_t at, int32_t* freqAt, float* fb);
    void AllocateDelayLines();
    // LFO rates from the rate input f: 440 * 2^(10 f - 5) Hz.
    void SetLfoRates(float f);
    // New start phases a quarter, three eighths and an eighth of a cycle apart from a random one.
    void RandomiseLfoPhases();
    // The ring read t ring samples back (0 <= t < delayLength), interpolated toward the older
    // neighbour.
    float Tap(const float* ring, float t) const;
};

} // namespace OSVEL
