#pragma once
// Saw generator: a phase that rises by f / rate per tick and wraps above 1. The single
// precision path puts out the falling ramp 1 - 2 q, the double path the rising ramp 2 q - 1,
// each from its own phase. A phase offset moves the phase by the change of the offset from
// where it is, into a pending phase that the next tickFloat takes over; setPhase
// restarts at once. Neither touches the double path. The single-precision phase is summed
// with compensation, so its frequency holds at slow rates too.
//
// One owner, one thread.

#include "effect/dsp/generator_base.h"

namespace DSP
{
namespace Generators
{

class CSawOSC : public GeneratorBase
{
public:
    CSawOSC();

    void recalculate() override;
    void setFrequency(double hz) override;
    double tickDouble() override;
    float tickFloat() override;
    void reset() override;
    void setPhaseOffset(double cycles) override;
    void setPhase(double cycles) override;

private:
    float increment = 0.0f;
    float phase = 0.0f;
    float lost = 0.0f; // rounding carried by the compensated phase sum
    double incrementD = 0.0;
    double phaseD = 0.0;
    bool pending = false;
    double pendingPhase = 0.0;
    double appliedOffset = 0.0;
};

} // namespace Generators
} // namespace DSP
