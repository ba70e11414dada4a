#pragma once
// The stereo echo of the effect chain, between the reverb and the compressor. While it is on it
// keeps its tail after the input stops and ends it by itself once the filtered feedback has been
// silent for more than a whole line; switching it off clears its lines once.

#include "synth/modules/echo_model.h"
#include "synth/modules/mod_effect.h"

#include <memory>

namespace OSVEL
{

class CModEcho : public CModEffect
{
public:
    static constexpr int32_t kDelayL = 2, kDelayR = 3, kDryWet = 4, kFeedback = 5, kWidth = 6, kSpread = 7,
                             kSmearing = 8, kLPFreq = 9, kHPFreq = 10, kMode = 11, kOnOff = 12, kOutputL = 13,
                             kOutputR = 14;

    CModEcho() : CModEffect(kOutputL, kOutputR) {}

    void Init() override;
    void Update(CModPort* changed) override;
    bool GetPortInfo(int32_t port, PortInfo* info) override;
    void Render(int32_t n) override;

    void RenderEcho(int32_t start, int32_t n);
    // Width, smearing, spread, feedback and the filters from the segment's first sample, the mix
    // every 4 samples.
    void RenderEchoModulated(int32_t start, int32_t n);
    // Both filters from pitches (lowpass, highpass); the feedback is taken again with them.
    void SetEchoFilters(float lpFreq, float hpFreq);
    void CheckEchoTail(int32_t start, int32_t n);
    // Clears the model; with enterDraining the echo also drains (the engine's resets).
    void ResetEcho(bool enterDraining);

    float* dryWet = nullptr;
    float* delayL = nullptr;
    float* delayR = nullptr;
    float* feedbackInput = nullptr;
    float* width = nullptr;
    float* lpFreq = nullptr;
    float* hpFreq = nullptr;
    float* smearing = nullptr;
    float* spread = nullptr;
    int32_t onOff = 0;
    int32_t mode = 0;
    std::unique_ptr<EchoModel> model;
    bool modelCleared = false;
    int32_t shorterDelay = 0; // samples, before the limits
    // Samples during which the tail is not looked at: a new input has not come round yet.
    int32_t tailHold = 0;
    float feedback = 0.0f;

private:
    void SetFeedback(float value);
};

} // namespace OSVEL
