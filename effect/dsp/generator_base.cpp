#include "effect/dsp/generator_base.h"

#include "effect/dsp/numeric_helpers.h"

#include <limits>

namespace DSP
{
namespace Generators
{

bool GeneratorBase::IsUsableFrequency(double hz)
{
    return hz >= -std::numeric_limits<double>::max();
}

void GeneratorBase::setSampleRate(double hz)
{
    if (!IsUsableRate(hz))
        return;
    sampleRate = hz;
    recalculate();
}

double GeneratorBase::getSampleRate()
{
    return sampleRate;
}

void GeneratorBase::recalculate() {}

void GeneratorBase::setFrequency(double hz)
{
    if (!IsUsableFrequency(hz))
        return;
    frequency = hz;
    recalculate();
}

void GeneratorBase::storeLimitedFrequency(double hz)
{
    if (!IsUsableFrequency(hz))
        return;
    const double limit = getSampleRate() * 0.5 - 10.0;
    frequency = hz < limit ? hz : limit;
    recalculate();
}

double GeneratorBase::getFrequency()
{
    return frequency;
}

void GeneratorBase::fillFloat(float* out, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        out[i] = tickFloat();
}

void GeneratorBase::fillDouble(double* out, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        out[i] = tickDouble();
}

void GeneratorBase::reset() {}

void GeneratorBase::setPhaseOffset(double cycles)
{
    phaseOffset = cycles;
}

void GeneratorBase::setPhase(double) {}

} // namespace Generators
} // namespace DSP
