#pragma once
// One stage of a polyphase half-band filter: two first-order all-pass branches, A with a0 and B
// with a1, each y = a (x - y1) + x1. Up-sampling feeds one sample to both branches and gives A's
// output, then B's; down-sampling gives B(u) + A(v) for the pair (u, v), twice the level.

#include "synth/modules/four_lanes.h"

namespace OSVEL
{

struct HalfBandStage
{
    static constexpr float kA0 = 0.23647103f;
    static constexpr float kA1 = 0.71454215f;

    struct Branch
    {
        Lanes4 x1 = Lanes4::Zero();
        Lanes4 y1 = Lanes4::Zero();

        Lanes4 Step(Lanes4 coefficient, Lanes4 x)
        {
            const Lanes4 y = coefficient * (x - y1) + x1;
            x1 = x;
            y1 = y;
            return y;
        }
    };

    void Up(Lanes4 x, Lanes4* first, Lanes4* second)
    {
        *first = a.Step(a0, x);
        *second = b.Step(a1, x);
    }
    Lanes4 Down(Lanes4 u, Lanes4 v) { return b.Step(a1, u) + a.Step(a0, v); }
    // Every memory of both branches to value.
    void Preset(Lanes4 value) { a.x1 = a.y1 = b.x1 = b.y1 = value; }

    Lanes4 a0 = Lanes4::Fill(kA0);
    Lanes4 a1 = Lanes4::Fill(kA1);
    Branch a;
    Branch b;
};

} // namespace OSVEL
