#include "effect/dsp/fx_processor_base.h"

namespace DSP
{

void CFXProcessorBase::setSampleRate(float hz)
{
    sampleRate = hz;
}

void CFXProcessorBase::reset() {}

} // namespace DSP
