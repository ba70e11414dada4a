#pragma once
// The first effect of the chain: five distortion types (overdrive, fold-back, clip, decimate,
// bit crush) applied at four times the sample rate and mixed with the dry input.
//
// Unlike the later effects its Activate and Deactivate do nothing: the sub-block processing
// visits it in every sub-block, and its run state alone decides what it renders.

#include "synth/modules/dist_core.h"
#include "synth/modules/mod_effect.h"

#include <memory>

namespace OSVEL
{

class CModDist : public CModEffect
{
public:
    static constexpr int32_t kAmount = 2, kDryWet = 3, kMode = 4, kOnOff = 5, kOutputL = 6, kOutputR = 7;

    CModDist();

    void Init() override;
    void Update(CModPort* changed) override;
    bool GetPortInfo(int32_t port, PortInfo* info) override;
    void Render(int32_t n) override;
    void Activate() override {}
    void Deactivate() override {}

    void RenderDist(int32_t start, int32_t n);
    // Runs of 4 samples, the mix and the type's parameters taken from each run's first sample.
    void RenderDistModulated(int32_t start, int32_t n);

    float* amount = nullptr;
    float* dryWet = nullptr;
    int32_t mode = 0;
    int32_t onOff = 0;
    std::unique_ptr<DistCore> core;

private:
    void TakeControls(int32_t at);
};

} // namespace OSVEL
