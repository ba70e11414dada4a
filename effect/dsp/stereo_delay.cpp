#include "effect/dsp/stereo_delay.h"

namespace DSP
{
namespace DELAY
{

void CStereoDelayBase::setDelaySamples(int32_t samples)
{
    first.setDelaySamples(samples);
    second.setDelaySamples(samples);
}

void CStereoDelayBase::setDelayMs(float ms)
{
    first.requestMs(ms, CMonoDelayBase::Request::Ms);
    second.requestMs(ms, CMonoDelayBase::Request::Ms);
}

void CStereoDelayBase::setSampleRate(float hz)
{
    sampleRate = hz;
    first.setSampleRate(hz);
    second.setSampleRate(hz);
}

float CStereoDelayBase::getSampleRate()
{
    return sampleRate;
}

int32_t CStereoDelayBase::getDelaySamples()
{
    return first.getDelaySamples();
}

void CStereoDelayBase::reset()
{
    first.reset();
    second.reset();
}

void CStereoDelayBase::allocate(int32_t capacity)
{
    first.allocate(capacity);
    second.allocate(capacity);
}

void CStereoDelayBase::processStereo(float* left, float* right)
{
    *left = first.tick(*left);
    *right = second.tick(*right);
}

void CStereoDelayBase::processStereo(const float* inLeft, const float* inRight, float* outLeft,
                                     float* outRight)
{
    *outLeft = first.tick(*inLeft);
    *outRight = second.tick(*inRight);
}

void CStereoDelayBase::processInPlace(float** channels, int32_t n)
{
    first.processInPlace(channels[0], n);
    second.processInPlace(channels[1], n);
}

void CStereoDelayBase::write(float** channels, int32_t n)
{
    first.write(channels[0], n);
    second.write(channels[1], n);
}

} // namespace DELAY
} // namespace DSP
