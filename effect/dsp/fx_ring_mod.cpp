#include "effect/dsp/fx_ring_mod.h"

#include "effect/dsp/numeric_helpers.h"

#include <algorithm>
#include <cmath>

namespace DSP
{
namespace FX
{

CFXRingMod::CFXRingMod()
{
    carrier.setSampleRate(44100.0);
    carrier.setFrequency(carrierFrequency);
    carrier.reset();
}

CFXRingMod::~CFXRingMod() = default;

void CFXRingMod::setSampleRate(float hz)
{
    if (!IsUsableRate(hz))
        return;
    sampleRate = hz;
    carrier.setSampleRate(static_cast<double>(hz));
    reset();
}

void CFXRingMod::reset()
{
    carrier.reset();
}

void CFXRingMod::setParameter(int32_t index, float value)
{
    if (std::isnan(value))
        return;
    if (index == FrequencyParameter)
    {
        carrierFrequency = std::clamp(value, 1.0f, 16000.0f);
        carrier.setFrequency(carrierFrequency);
    }
    else if (index == MixParameter)
    {
        mixTarget = std::clamp(value, -1.0f, 1.0f);
    }
}

float CFXRingMod::nextGain()
{
    const float distance = mixTarget - mixCurrent;
    mixCurrent =
        static_cast<float>(static_cast<double>(mixCurrent) + static_cast<double>(distance) * 0.005 + 1e-19);
    mixCurrent = std::clamp(mixCurrent, -1.0f, 1.0f);
    return 1.0f - carrier.tickFloat() * mixCurrent;
}

void CFXRingMod::processSample(const float* in, float* out)
{
    *out = *in * nextGain();
}

void CFXRingMod::processSampleStereo(const float* inLeft, const float* inRight, float* outLeft,
                                     float* outRight)
{
    const float g = nextGain();
    *outLeft = *inLeft * g;
    *outRight = *inRight * g;
}

} // namespace FX
} // namespace DSP
