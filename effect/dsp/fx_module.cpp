#include "effect/dsp/fx_module.h"

#include <cmath>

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

bool FXModule::IsUsableRate(float hz)
{
    return hz > 0.0f && std::isfinite(hz);
}

} // namespace DSP
