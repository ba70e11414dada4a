#pragma once
// A constant signal: a buffer that the graph builder fills once. It never runs; Reset tells
// its connections that the signal rests.

#include "synth/modules/mod_base.h"

namespace OSVEL
{

class CModConst : public CModBase
{
public:
    void Init() override;
    void Reset() override;
    bool GetPortInfo(int32_t port, PortInfo* info) override;

    // Writes value into every sample of the output.
    void Fill(float value);

    float* output = nullptr;
};

} // namespace OSVEL
