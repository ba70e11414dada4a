#pragma once
// One damped comb filter of the reverb: the line's output passes a one-pole lowpass (damp1,
// damp2) before it is fed back. The 1e-20 added to every read keeps a decaying line away from
// denormal numbers.

#include "synth/modules/circular_line.h"

namespace OSVEL
{

struct ReverbComb : CircularLine
{
    float Step(float input)
    {
        const float out = buffer[index] + 1e-20f;
        filterStore = out * damp2 + filterStore * damp1;
        buffer[index] = filterStore * feedback + input;
        if (++index >= length)
            index = 0;
        return out;
    }
    void Clear()
    {
        filterStore = 0.0f;
        ClearLine();
    }

    float feedback = 0.0f;
    float filterStore = 0.0f;
    float damp1 = 0.0f;
    float damp2 = 0.0f;
};

} // namespace OSVEL
