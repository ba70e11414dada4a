#include "effect/dsp/mono_delay.h"

#include "effect/dsp/aligned_memory.h"
#include "effect/dsp/float_block.h"
#include "effect/dsp/numeric_helpers.h"

#include <algorithm>
#include <cmath>

namespace DSP
{
namespace DELAY
{

namespace
{

int32_t LimitDelay(int64_t samples)
{
    return static_cast<int32_t>(std::clamp<int64_t>(samples, 0, CMonoDelayBase::kMaxCapacity));
}

} // namespace

CMonoDelayBase::~CMonoDelayBase()
{
    AlignedFloatFree(buffer);
}

void CMonoDelayBase::setSampleRate(float hz)
{
    sampleRate = hz;
    // Without a usable rate there is no time to keep: the length stays as it is.
    if (!IsUsableRate(hz))
        return;
    if (request == Request::Samples && !IsUsableRate(requestRate))
    {
        // Asked for in samples while the rate was unusable: keep the samples from here on.
        requestRate = hz;
    }
    setLength(requestedLength());
}

void CMonoDelayBase::reset()
{
    ClearFloats(buffer, allocatedLength);
}

void CMonoDelayBase::setDelaySamples(int32_t samples)
{
    request = Request::Samples;
    requestedSamples = LimitDelay(samples);
    requestRate = sampleRate;
    setLength(requestedSamples);
}

void CMonoDelayBase::setDelayMs(float ms)
{
    requestMs(ms, Request::MsPlusOne);
}

int32_t CMonoDelayBase::getDelaySamples()
{
    return delay;
}

int32_t CMonoDelayBase::getDelayMs()
{
    return TruncateToInt32(SamplesToMs(delay, sampleRate));
}

void CMonoDelayBase::setMaxDelayMs(float ms)
{
    allocate(LimitDelay(int64_t{1} + MsToSamples(ms, sampleRate)));
}

void CMonoDelayBase::allocate(int32_t newCapacity)
{
    newCapacity = LimitDelay(newCapacity);
    ReplaceAlignedFloats(&buffer, 2 * newCapacity + 1);
    if (buffer == nullptr)
    {
        allocatedLength = 0;
        capacity = 0;
        delay = 0;
    }
    else
    {
        allocatedLength = 2 * newCapacity + 1;
        capacity = newCapacity;
        // The ring must stay inside the new buffer.
        delay = std::min(delay, capacity);
    }
    resetPositions();
}

void CMonoDelayBase::requestMs(float ms, Request kind)
{
    request = kind;
    delayMs = ms;
    setLength(requestedLength());
}

int32_t CMonoDelayBase::requestedLength() const
{
    switch (request)
    {
    case Request::Ms:
        return LimitDelay(MsToSamples(delayMs, sampleRate));
    case Request::MsPlusOne:
        return LimitDelay(int64_t{1} + MsToSamples(delayMs, sampleRate));
    case Request::Samples:
        break;
    }
    // Scaled from the rate it was asked at, in double, so toggling rates never drifts.
    return LimitDelay(TruncateToInt64(static_cast<double>(requestedSamples) * sampleRate / requestRate));
}

void CMonoDelayBase::setLength(int32_t samples)
{
    delay = samples;
    if (delay > capacity)
        allocate(delay);
    resetPositions();
}

void CMonoDelayBase::resetPositions()
{
    writePos = 0;
    ringEnd = 2 * delay;
    readPos = delay;
}

void CSimpleMonoDelay::processBlock(const float* in, float* out, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        out[i] = ringStep(in[i]);
}

float CSimpleMonoDelay::tick(float x)
{
    return ringStep(x);
}

void CSimpleMonoDelay::processInPlace(float* x, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        x[i] = ringStep(x[i]);
}

void CSimpleMonoDelay::write(const float* in, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        ringWrite(in[i]);
}

} // namespace DELAY
} // namespace DSP
