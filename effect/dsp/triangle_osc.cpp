#include "effect/dsp/triangle_osc.h"

#include "effect/dsp/numeric_helpers.h"

#include <algorithm>
#include <cmath>

namespace DSP
{
namespace Generators
{

namespace
{

const double kPi = 3.141592653589793;
const double kHalfPi = kPi / 2.0;
const double kTwoPi = 2.0 * kPi;
const double kTwoOverPi = 0.6366197723675814;

// The phase angle (0 .. 2 pi) of a value and direction.
double AngleOf(double v, double r)
{
    if (r >= 0.0)
        return v >= 0.0 ? v * kHalfPi : kTwoPi + v * kHalfPi;
    return kPi - v * kHalfPi;
}

} // namespace

CTriangleOSC::CTriangleOSC()
{
    CTriangleOSC::reset();
    CTriangleOSC::recalculate();
}

void CTriangleOSC::recalculate()
{
    increment = static_cast<float>(4.0 * frequency / sampleRate);
    incrementD = 4.0 * frequency / sampleRate;
}

void CTriangleOSC::setFrequency(double hz)
{
    storeLimitedFrequency(hz);
}

float CTriangleOSC::tickFloat()
{
    if (pending)
    {
        value = static_cast<float>(pendingValue);
        direction = static_cast<float>(pendingDirection);
        lost = 0.0f;
        pending = false;
    }
    // Compensated sum: what the rounding of value + step drops is carried into the next
    // step, or slow rates would run fast or slow by up to 0.1 %. A bounce mirrors the value
    // exactly, so the carry only changes its sign.
    CompensatedAdd(value, lost, increment * direction);
    if (value > 1.0f)
    {
        value = 1.0f - (value - FastFloorF(value));
        direction = -direction;
        lost = -lost;
    }
    else if (value < -1.0f)
    {
        const float u = -value;
        value = (u - FastFloorF(u)) - 1.0f;
        direction = -direction;
        lost = -lost;
    }
    return value;
}

double CTriangleOSC::tickDouble()
{
    valueD = valueD + incrementD * directionD;
    if (valueD > 1.0)
    {
        valueD = 1.0 - (valueD - std::floor(valueD));
        directionD = -directionD;
    }
    else if (valueD < -1.0)
    {
        const double u = -valueD;
        valueD = (u - std::floor(u)) - 1.0;
        directionD = -directionD;
    }
    return valueD;
}

void CTriangleOSC::reset()
{
    value = 0.0f;
    direction = 1.0f;
    lost = 0.0f;
    valueD = 0.0;
    directionD = 1.0;
    pending = false;
    appliedOffset = 0.0;
}

void CTriangleOSC::turnInto(double fromValue, double fromDirection, double turns)
{
    double v = std::clamp(fromValue, -1.0, 1.0);
    double r = fromDirection;
    double t = AngleOf(v, r) + kTwoPi * turns;
    if (t >= kTwoPi)
        t -= kTwoPi;
    if (t >= kTwoPi)
        t -= kTwoPi;
    if (t < 0.0)
        t += kTwoPi;
    if (t >= 0.0)
    {
        if (t < kHalfPi)
        {
            r = 1.0;
            v = t * kTwoOverPi;
        }
        else if (t < kPi)
        {
            r = -1.0;
            v = 1.0 - (t - kHalfPi) * kTwoOverPi;
        }
        else if (t < 3.0 * kHalfPi)
        {
            r = -1.0;
            v = (t - kPi) * -kTwoOverPi;
        }
        else
        {
            r = 1.0;
            v = (t - 3.0 * kHalfPi) * kTwoOverPi - 1.0;
        }
    }
    pendingValue = std::clamp(v, -1.0, 1.0);
    pendingDirection = r;
    pending = true;
}

void CTriangleOSC::setPhaseOffset(double cycles)
{
    phaseOffset = cycles;
    const float d = static_cast<float>(cycles - appliedOffset);
    if (d == 0.0f)
        return;
    appliedOffset = appliedOffset + d;
    // The waveform moves by the change of the offset, from where it is or where a move still
    // waiting put it: an offset turned step by step moves it step by step.
    if (pending)
        turnInto(pendingValue, pendingDirection, d);
    else
        turnInto(value, direction, d);
}

void CTriangleOSC::setPhase(double cycles)
{
    value = 0.0f;
    const float d = static_cast<float>(cycles - appliedOffset);
    if (d != 0.0f)
    {
        turnInto(value, direction, appliedOffset + d);
        value = static_cast<float>(pendingValue);
        direction = static_cast<float>(pendingDirection);
    }
    lost = 0.0f;
    // A restart also drops a move that was still waiting.
    pending = false;
    appliedOffset = 0.0;
}

} // namespace Generators
} // namespace DSP
