#include "effect/dsp/fx_module.h"

#include "effect/dsp/numeric_helpers.h"

namespace DSP
{

FXModule::~FXModule() = default;

void FXModule::setSampleRate(float hz)
{
    if (IsUsableRate(hz))
        sampleRate = hz;
}

void FXModule::setEnabled(bool on)
{
    enabled = on;
}

bool FXModule::isEnabled()
{
    return enabled;
}

void FXModule::reset() {}

} // namespace DSP
