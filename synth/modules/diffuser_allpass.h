#pragma once
// The delay-line all-pass of the reverb and of the echo's smearing. The 1e-20 taken off every
// read keeps a decaying line away from denormal numbers.

#include "synth/modules/circular_line.h"

namespace OSVEL
{

struct DiffuserAllpass : CircularLine
{
    float Step(float input)
    {
        if (index >= length)
            index = 0;
        const float v = buffer[index] - 1e-20f;
        const float output = v - input;
        buffer[index] = v * feedback + input;
        ++index;
        return output;
    }
    void Clear() { ClearLine(); }

    float feedback = 0.5f;
};

} // namespace OSVEL
