#include "effect/dsp/double_sine_osc.h"

#include <cmath>

namespace DSP
{
namespace Generators
{

void CTwoSineBase::setSampleRate(double hz)
{
    first.setSampleRate(hz);
    second.setSampleRate(hz);
}

void CTwoSineBase::recalculate()
{
    first.recalculate();
    second.recalculate();
}

void CTwoSineBase::setFrequency(double hz)
{
    first.setFrequency(hz);
    second.setFrequency(2.0 * hz);
}

void CTwoSineBase::reset()
{
    first.reset();
    second.reset();
}

void CTwoSineBase::setPhaseOffset(double cycles)
{
    phaseOffset = cycles;
    first.setPhaseOffset(cycles);
    second.setPhaseOffset(2.0 * cycles);
}

void CTwoSineBase::setPhase(double cycles)
{
    first.setPhase(cycles);
    second.setPhase(2.0 * cycles);
}

float CDoubleSineOSC::tickFloat()
{
    const float a = first.tickFloat();
    const float b = second.tickFloat();
    return (a + b) * 0.5f;
}

double CDoubleSineOSC::tickDouble()
{
    const double a = first.tickDouble();
    const double b = second.tickDouble();
    return (a + b) * 0.5;
}

float CDoubleAbsSineOSC::tickFloat()
{
    const float x = first.tickFloat();
    return x >= 0.0f ? x : -0.5f * x;
}

double CDoubleAbsSineOSC::tickDouble()
{
    const double a = first.tickDouble();
    const double b = second.tickDouble();
    return std::fabs(a + b) * 0.5;
}

} // namespace Generators
} // namespace DSP
