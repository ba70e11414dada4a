#pragma once
// Sum (mode 0) or logical OR (modes 1 and 2) of four integers. Mode 2 sends its result again
// when a trigger arrives on inputs 2 to 4, or on input 1 while the others are 0, so a
// restart is passed on even when the result stays 1. It renders nothing: its step applies
// the pending values in order.

#include "synth/modules/mod_base.h"

namespace OSVEL
{

class CModAddInt : public CModInContainer
{
public:
    static constexpr int32_t kInput1 = 0, kOutput = 4;
    static constexpr int32_t kModeSum = 0, kModeOr = 1, kModeOrRetrigger = 2;

    void Update(CModPort* changed) override;
    bool GetPortInfo(int32_t port, PortInfo* info) override;
    void RunStep(int32_t start, int32_t count) override;

    int32_t input1 = 0, input2 = 0, input3 = 0, input4 = 0;
    int32_t output = 0;
    int32_t mode = kModeSum;
};

} // namespace OSVEL
