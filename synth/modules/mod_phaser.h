#pragma once
// The stereo phaser of the effect chain, between the distortion and the chorus. Its centre
// pitch is moved through the graph by the phaser's own LFO, not here. When its input falls
// silent it lets the tail fade out over one second at most, then drains and goes idle.

#include "synth/modules/mod_effect.h"
#include "synth/modules/phaser_core.h"

#include <memory>

namespace OSVEL
{

class CModPhaser : public CModEffect
{
public:
    static constexpr int32_t kCenterFreq = 2, kLROffset = 3, kSpread = 4, kFeedback = 5, kDepth = 6,
                             kStereoWidth = 7, kOutputL = 8, kOutputR = 9, kOnOff = 10;
    static constexpr int32_t kRunTail = 10; // inputs silent: the tail fades out

    CModPhaser();

    void Init() override;
    void Update(CModPort* changed) override;
    bool GetPortInfo(int32_t port, PortInfo* info) override;
    void Render(int32_t n) override;

    void RenderPhaser(int32_t start, int32_t n);
    // The controls are taken before the 8th, 16th ... sample of the call, each time from the
    // first sample of that run of 8.
    void RenderPhaserModulated(int32_t start, int32_t n);
    void RenderPhaserTail(int32_t start, int32_t n);

    std::unique_ptr<PhaserCore> core;
    // The fade of the tail.
    float tailGain = 0.0f;
    float tailLength = 10.0f;
    float tailStart = 0.0f;
    float tailTarget = 0.0f;
    float tailStep = 0.0f;
    int32_t tailCount = 0;
    bool tailActive = false;
    float* centerFreq = nullptr;
    float* lrOffset = nullptr;
    float* spread = nullptr;
    float* feedback = nullptr;
    float* depth = nullptr;
    float* stereoWidth = nullptr;
    int32_t onOff = 0;

private:
    void TakePitches(int32_t at);
    void TakeControls(int32_t at);
    void RestartFade();
};

} // namespace OSVEL
