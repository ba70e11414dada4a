#include "effect/dsp/dsp_base_object.h"

namespace DSP
{

void CDspBaseObject::setSampleRate(float hz)
{
    sampleRate = hz;
}

float CDspBaseObject::getSampleRate()
{
    return sampleRate;
}

void CDspBaseObject::reset() {}

void CDspBaseObject::processSample(const float*, float*) {}

void CDspBaseObject::processSampleStereo(const float*, const float*, float*, float*) {}

void CDspBaseObject::processBlock(const float* in, float* out, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        processSample(in + i, out + i);
}

void CDspBaseObject::processBlockStereo(float** in, float** out, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        processSampleStereo(in[0] + i, in[1] + i, out[0] + i, out[1] + i);
}

void CDspBaseObject::processSampleStereoInPlace(float* left, float* right)
{
    processSampleStereo(left, right, left, right);
}

void CDspBaseObject::processSampleInPlace(float* x)
{
    processSample(x, x);
}

void CDspBaseObject::processBlockInPlace(float* x, int32_t n)
{
    processBlock(x, x, n);
}

void CDspBaseObject::processBlockStereoInPlace(float** channels, int32_t n)
{
    processBlockStereo(channels, channels, n);
}

int32_t CDspBaseObject::getStatus()
{
    return 0;
}

} // namespace DSP
