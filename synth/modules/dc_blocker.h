#pragma once
// A one-pole highpass on four lanes that keeps DC out of the phaser's feedback loop. The 1e-16
// added at every step keeps the loop from decaying into denormal numbers.

#include "synth/modules/four_lanes.h"

#include <cmath>

namespace OSVEL
{

struct DcBlocker
{
    void Setup(float sampleRate, float hertz)
    {
        w = -3.1415927f / (sampleRate * 0.5f);
        const float c = std::exp(hertz * w);
        a = Lanes4::Fill(-c);
        b = Lanes4::Fill((1.0f + c) * 0.5f);
        Clear();
    }
    Lanes4 Step(Lanes4 x)
    {
        const Lanes4 y = b * (x - x1) - a * y1 + Lanes4::Fill(1e-16f);
        x1 = x;
        y1 = y;
        return y;
    }
    void Clear() { x1 = y1 = Lanes4::Zero(); }

    float w = 0.0f;
    Lanes4 a = Lanes4::Zero();
    Lanes4 b = Lanes4::Zero();
    Lanes4 x1 = Lanes4::Zero();
    Lanes4 y1 = Lanes4::Zero();
};

} // namespace OSVEL
