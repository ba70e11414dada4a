#pragma once
// Product of two signals, switched by "OnOff". Both inputs running: per-sample product; one
// running: it times the other's resting value (state 4); both resting or switched off: the
// constant for one more block, then idle.

#include "synth/modules/mod_base.h"

namespace OSVEL
{

class CModMult2 : public CModInContainer
{
public:
    static constexpr int32_t kOnOff = 0, kInput1 = 1, kInput2 = 2, kOutput = 3;
    static constexpr int32_t kRunScaled = 4; // one input running, the other resting

    void Update(CModPort* changed) override;
    bool GetPortInfo(int32_t port, PortInfo* info) override;
    void Render(int32_t n) override;

    float* input1 = nullptr;
    float* input2 = nullptr;
    float* output = nullptr;
    float* liveInput = nullptr;
    float factor = 0.0f;
    int32_t drain = 0;
    int32_t onOff = 0;
};

} // namespace OSVEL
