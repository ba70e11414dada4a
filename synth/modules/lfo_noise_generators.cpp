#include "synth/modules/lfo_noise_generators.h"

namespace OSVEL
{

void LfoNoiseClock::SetRate(float rate)
{
    // In double, so a rate of 0, a negative one or not a number gives the longest period
    // rather than an undefined conversion.
    const double samples = static_cast<double>(sampleRate) * 0.5 / static_cast<double>(rate);
    if (!(rate > 0.0f) || samples >= 2147483647.0)
        period = 2147483647;
    else if (samples >= 1.0)
        period = static_cast<int32_t>(samples);
    else
        period = 1;
    if (counter > period)
        counter = period;
}

void LorenzGenerator::Init(float engineRate)
{
    sampleRate = engineRate;
    maximumRate = engineRate * 0.011337869f;
    rate = 440.0f;
    h = 440.0f / engineRate;
    x = y = z = 1.0f;
    dx = dy = dz = 0.0f;
}

void LorenzGenerator::SetRate(float r)
{
    rate = r > maximumRate ? maximumRate : r;
    h = rate / sampleRate;
}

} // namespace OSVEL
