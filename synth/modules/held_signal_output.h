#pragma once
// Keeps a module's signal output at a constant: a new value is sent as resting, then written
// into one buffer length of samples, after which the buffer holds it for good. The buffer is
// taken at the first Set, once the graph is wired, never before.

#include "synth/modules/mod_base.h"

#include <algorithm>

namespace OSVEL
{

struct HeldSignalOutput
{
    void Attach(CModBase* module, int32_t port, int32_t length)
    {
        owner = module;
        portIndex = port;
        fillLength = length;
        remaining = length;
        value = 0.0f;
        bound = false;
        buffer = nullptr;
    }
    // A changed value (or the first) from time on.
    void Set(int32_t time, float v)
    {
        if (v == value && bound)
            return;
        CModPort* port = owner->ports[portIndex].get();
        if (!bound)
        {
            buffer = port->buffer;
            bound = true;
        }
        value = v;
        remaining = fillLength;
        SendPortValue(port, time, kActivityIdle);
    }
    // Writes the value into what is still owed of n samples from offset.
    void Fill(int32_t offset, int32_t n)
    {
        if (!bound || remaining <= 0)
            return;
        const int32_t m = std::min(remaining, n);
        std::fill(buffer + offset, buffer + offset + m, value);
        remaining -= m;
    }

    float* buffer = nullptr;
    float value = 0.0f;
    CModBase* owner = nullptr;
    int32_t portIndex = 0;
    int32_t fillLength = 0;
    int32_t remaining = 0;
    bool bound = false;
};

} // namespace OSVEL
