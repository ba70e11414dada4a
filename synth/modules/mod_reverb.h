#pragma once
// The stereo reverb of the effect chain, between the EQ and the echo. When its input falls
// silent while it is on, it plays its tail and ends it by itself once both outputs have died
// away; switching it off clears its memory once, so that it starts again without an old tail.

#include "synth/modules/mod_effect.h"
#include "synth/modules/reverb_model.h"

#include <memory>

namespace OSVEL
{

class CModReverb : public CModEffect
{
public:
    static constexpr int32_t kRoomSize = 2, kDamp = 3, kWidth = 4, kPreDelay = 5, kDryWet = 6, kOnOff = 7,
                             kOutputL = 8, kOutputR = 9;
    // The tail is looked at on every 12th render call.
    static constexpr int32_t kTailCheckEvery = 12;

    CModReverb() : CModEffect(kOutputL, kOutputR) {}

    void Init() override;
    void Update(CModPort* changed) override;
    bool GetPortInfo(int32_t port, PortInfo* info) override;
    void Render(int32_t n) override;

    void RenderReverb(int32_t start, int32_t n);
    // Room size, damping and width from the segment's first sample, the mix every 4 samples.
    void RenderReverbModulated(int32_t start, int32_t n);
    // Ends the tail when the inputs are silent and a whole segment of both outputs has died away.
    void CheckReverbTail(int32_t start, int32_t n);
    // Clears the model once; with enterDraining the reverb also drains (the engine's resets).
    void ResetReverb(bool enterDraining);

    float* dryWet = nullptr;
    float* preDelay = nullptr;
    float* damp = nullptr;
    float* width = nullptr;
    float* roomSize = nullptr;
    int32_t onOff = 0;
    std::unique_ptr<ReverbModel> model;
    int32_t tailCheckCounter = 0;
    bool modelCleared = false;
    int32_t preDelaySamples = 0;
    // Samples during which the tail is not looked at: the first reflections of a new input are
    // still in the pre-delay line.
    int32_t tailHold = 0;

private:
    void ClearOnce();
};

} // namespace OSVEL
