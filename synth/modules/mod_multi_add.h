#pragma once
// Sum of up to 32 signals (the sum of all voices), inputs "Input0" ... "Input31". It tells
// its connections only what changed: a resting input that moves the constant while other
// inputs run sends nothing.

#include "synth/modules/mod_multi_add_base.h"

#include <memory>

namespace OSVEL
{

class CModMultiAdd : public CModMultiAddBase
{
public:
    static constexpr int32_t kInputs = 32;

    explicit CModMultiAdd(int32_t inputs = kInputs);
    bool GetPortInfo(int32_t port, PortInfo* info) override;
    void Update(CModPort* changed) override;

    int32_t outputPort;
    int32_t inputCount;
    std::unique_ptr<float*[]> inputs;
    std::unique_ptr<char[][kModuleNameLength]> inputNames;
};

} // namespace OSVEL
