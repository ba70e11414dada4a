#pragma once
// Triangle generator: a value that moves by 4 f / rate per tick in its direction and bounces
// between -1 and 1 (a value of exactly 1 or -1 is put out before the direction turns). Each
// precision runs its own value and direction. A phase offset moves the waveform by the change
// of the offset from where it is, into a pending state that the next tickFloat takes over;
// setPhase restarts at once. Neither touches the double path. The
// single-precision value is summed with compensation, so its frequency holds at slow rates.
//
// One owner, one thread.

#include "effect/dsp/generator_base.h"

namespace DSP
{
namespace Generators
{

class CTriangleOSC : public GeneratorBase
{
public:
    CTriangleOSC();

    void recalculate() override;
    void setFrequency(double hz) override;
    double tickDouble() override;
    float tickFloat() override;
    void reset() override;
    void setPhaseOffset(double cycles) override;
    void setPhase(double cycles) override;

private:
    // The state of value and direction turned on by whole cycles, into the pending copy.
    void turnInto(double fromValue, double fromDirection, double turns);

    float direction = 1.0f;
    float increment = 0.0f;
    float value = 0.0f;
    float lost = 0.0f; // rounding carried by the compensated sum of the value
    double incrementD = 0.0;
    double valueD = 0.0;
    double directionD = 1.0;
    bool pending = false;
    double pendingValue = 0.0;
    double pendingDirection = 1.0;
    double appliedOffset = 0.0;
};

} // namespace Generators
} // namespace DSP
