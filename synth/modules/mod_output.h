#pragma once
// Where the final stereo signal leaves the engine: the plug-in copies each rendered sub-block
// from the buffers its two inputs read. Events sent to it are dropped.

#include "synth/modules/mod_base.h"

namespace OSVEL
{

class CModOutput : public CModBase
{
public:
    static constexpr int32_t kInputL = 0, kInputR = 1;

    bool GetPortInfo(int32_t port, PortInfo* info) override;
    void ScheduleEvent(int32_t, int32_t, int32_t, float, int32_t) override {}

    const float* Left() const { return ports[kInputL]->buffer; }
    const float* Right() const { return ports[kInputR]->buffer; }

    float* inputL = nullptr;
    float* inputR = nullptr;
};

} // namespace OSVEL
