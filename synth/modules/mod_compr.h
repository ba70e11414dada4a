#pragma once
// The last effect of the chain: a stereo-linked feed-forward compressor with a fixed make-up
// gain law, followed by the master volume ("Gain"), which applies in every state, also when the
// compressor itself is off. A master volume held at 0 drains it like silent input.

#include "synth/modules/mod_effect.h"
#include "synth/modules/simple_comp_rms.h"

#include <memory>

namespace OSVEL
{

class CModCompr : public CModEffect
{
public:
    static constexpr int32_t kRatio = 2, kThreshold = 3, kAttack = 4, kRelease = 5, kMode = 6, kGain = 7,
                             kOnOff = 8, kOutputL = 9, kOutputR = 10;
    static constexpr int32_t kModePeak = 0, kModeRms = 1;

    CModCompr();

    void Init() override;
    void Update(CModPort* changed) override;
    bool GetPortInfo(int32_t port, PortInfo* info) override;
    void Render(int32_t n) override;

    // Slope, threshold, make-up gain and times from the inputs at sample at.
    void ApplyParameters(int32_t at);
    void RenderCompressor(int32_t start, int32_t n);
    void RenderCompressorModulated(int32_t start, int32_t n);
    // Off: the input times the master volume.
    void RenderGainOnly(int32_t start, int32_t n);

    float* ratio = nullptr;
    float* attack = nullptr;
    float* release = nullptr;
    float* threshold = nullptr;
    float* gain = nullptr;
    int32_t onOff = 0;
    float makeup = 1.0f;
    int32_t mode = kModeRms;
    std::unique_ptr<chunkware_simple::SimpleCompRms> compressor;
};

} // namespace OSVEL
