#pragma once
// One stage of the phaser: two all-pass sections with the poles of the stage's pitch on each
// channel, the poles read from the shared cutoff pole table of the processing rate.

#include "synth/modules/all_pass_section.h"
#include "synth/modules/cutoff_pole_table.h"

namespace OSVEL
{

struct PhaserStage
{
    AllPassSection sectionA;
    AllPassSection sectionB;
    PoleTableInfo poleInfo;
    float poleL = 0.0f;
    float poleR = 0.0f;
    float cutoffL = 0.0f; // the pitches the poles were computed from
    float cutoffR = 0.0f;
};

} // namespace OSVEL
