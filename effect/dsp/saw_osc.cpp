#include "effect/dsp/saw_osc.h"

#include "effect/dsp/numeric_helpers.h"

#include <algorithm>
#include <cmath>

namespace DSP
{
namespace Generators
{

namespace
{

const double kTwoPi = 6.283185307179586;

// An angle brought into 0 .. 2 pi by at most two turns, as a phase clamped to 0 .. 1.
double PhaseOfAngle(double t)
{
    for (int turn = 0; turn < 2 && t >= kTwoPi; ++turn)
        t -= kTwoPi;
    for (int turn = 0; turn < 2 && t < 0.0; ++turn)
        t += kTwoPi;
    return std::clamp(t / kTwoPi, 0.0, 1.0);
}

} // namespace

CSawOSC::CSawOSC()
{
    CSawOSC::reset();
    CSawOSC::recalculate();
}

void CSawOSC::recalculate()
{
    increment = static_cast<float>(frequency / sampleRate);
    incrementD = frequency / sampleRate;
}

void CSawOSC::setFrequency(double hz)
{
    storeLimitedFrequency(hz);
}

float CSawOSC::tickFloat()
{
    if (pending)
    {
        phase = static_cast<float>(pendingPhase);
        lost = 0.0f;
        pending = false;
    }
    // Compensated sum: what the rounding of phase + increment drops is carried into the
    // next step, or slow rates would run fast or slow by up to 0.5 %. The wrap subtracts a
    // whole number exactly, so the carry stays valid across it.
    CompensatedAdd(phase, lost, increment);
    // A negative frequency runs the ramp backwards: it wraps below 0 as it does above 1.
    if (phase > 1.0f || phase < 0.0f)
        phase = phase - FastFloorF(phase);
    return 1.0f - 2.0f * phase;
}

double CSawOSC::tickDouble()
{
    phaseD = phaseD + incrementD;
    if (phaseD > 1.0 || phaseD < 0.0)
        phaseD = phaseD - std::floor(phaseD);
    return 2.0 * phaseD - 1.0;
}

void CSawOSC::reset()
{
    phase = 0.0f;
    lost = 0.0f;
    phaseD = 0.0;
    pending = false;
    appliedOffset = 0.0;
}

void CSawOSC::setPhaseOffset(double cycles)
{
    phaseOffset = cycles;
    const float d = static_cast<float>(cycles - appliedOffset);
    if (d == 0.0f)
        return;
    appliedOffset = appliedOffset + d;
    // The phase moves by the change of the offset, from where it is or where a move still
    // waiting put it: an offset turned step by step moves it step by step.
    const double from = pending ? pendingPhase : static_cast<double>(phase);
    pendingPhase = PhaseOfAngle(kTwoPi * d + kTwoPi * from);
    pending = true;
}

void CSawOSC::setPhase(double cycles)
{
    phase = 0.0f;
    pendingPhase = 0.0;
    if (static_cast<float>(cycles - appliedOffset) != 0.0f)
        pendingPhase = PhaseOfAngle(kTwoPi * cycles);
    phase = static_cast<float>(pendingPhase);
    lost = 0.0f;
    pending = false;
    appliedOffset = 0.0;
}

} // namespace Generators
} // namespace DSP
