#pragma once
// What the two multi-input adders share: the lists of resting and running inputs, the
// constant sum of the resting ones and the per-sample sum of the running ones. Summing
// resting inputs once is what makes a sum of idle modulation sources cost nothing.

#include "synth/modules/mod_base.h"
#include "synth/modules/port_list.h"

namespace OSVEL
{

class CModMultiAddBase : public CModInContainer
{
public:
    void Render(int32_t n) override;

    float* output = nullptr;
    int32_t drain = 0;
    PortList idleInputs;
    PortList runningInputs;
    int32_t idleCount = 0;
    int32_t runningCount = 0;
    float constant = 0.0f;

protected:
    explicit CModMultiAddBase(int32_t inputs) : idleInputs(inputs), runningInputs(inputs) {}

    // Files the changed input in its list and sums the resting inputs at position;
    // returns the previous constant.
    float Regroup(CModPort* changed);
};

} // namespace OSVEL
