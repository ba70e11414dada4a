#pragma once
// One voice's on/off gate: 1 while any of its four integer gates is above 0. It applies a
// value the moment it is scheduled and sends a change at that time; it never renders.

#include "synth/modules/mod_base.h"

namespace OSVEL
{

class CModVoiceOnOff : public CModBase
{
public:
    static constexpr int32_t kInput1 = 0, kInput2 = 1, kInput3 = 2, kInput4 = 3, kOutput = 4;

    void ScheduleEvent(int32_t time, int32_t activity, int32_t intValue, float floatValue,
                       int32_t portIndex) override;
    bool GetPortInfo(int32_t port, PortInfo* info) override;

    int32_t input1 = 0;
    int32_t input2 = 0;
    int32_t input3 = 0;
    int32_t input4 = 0;
    int32_t output = 0;
};

} // namespace OSVEL
