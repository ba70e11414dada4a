#pragma once
// A first-order all-pass section (z^-1 - p) / (1 - p z^-1) on four lanes, each lane with its
// own pole.

#include "synth/modules/four_lanes.h"

namespace OSVEL
{

struct AllPassSection
{
    Lanes4 Step(Lanes4 x)
    {
        const Lanes4 y = (y1 - x) * coef + x1;
        x1 = x;
        y1 = y;
        return y;
    }
    void Clear() { coef = x1 = y1 = Lanes4::Zero(); }

    Lanes4 coef = Lanes4::Zero();
    Lanes4 x1 = Lanes4::Zero();
    Lanes4 y1 = Lanes4::Zero();
};

} // namespace OSVEL
