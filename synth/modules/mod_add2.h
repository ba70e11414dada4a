#pragma once
// Sum of two signals. While either input runs the sum is computed per sample; once both
// rest, the constant sum is written for one more block, then the module goes idle.

#include "synth/modules/mod_base.h"

namespace OSVEL
{

class CModAdd2 : public CModInContainer
{
public:
    static constexpr int32_t kInput1 = 0, kInput2 = 1, kOutput = 2;

    void Update(CModPort* changed) override;
    bool GetPortInfo(int32_t port, PortInfo* info) override;
    void Render(int32_t n) override;

    float* input1 = nullptr;
    float* input2 = nullptr;
    float* output = nullptr;
    int32_t drain = 0;
};

} // namespace OSVEL
