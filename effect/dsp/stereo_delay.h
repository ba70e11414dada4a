#pragma once
// Whole-sample delay of a channel pair: two one-channel lines with the same length. Its
// setDelayMs gives MsToSamples(ms) samples exactly, without the extra sample of the
// one-channel form, and keeps that time over sample-rate changes.
// One owner, one thread; no lock. Lengths change (and buffers grow) only in the setters.

#include "effect/dsp/mono_delay.h"

#include <cstdint>

namespace DSP
{
namespace DELAY
{

class CStereoDelayBase
{
public:
    CStereoDelayBase() = default;
    virtual ~CStereoDelayBase() = default;
    CStereoDelayBase(const CStereoDelayBase&) = delete;
    CStereoDelayBase& operator=(const CStereoDelayBase&) = delete;

    virtual void setDelaySamples(int32_t samples);
    virtual void setDelayMs(float ms);
    virtual void setSampleRate(float hz);
    virtual float getSampleRate();
    // The first channel's delay.
    virtual int32_t getDelaySamples();
    virtual void reset();

    void allocate(int32_t capacity);
    // One frame in place: the first channel on left, the second on right.
    void processStereo(float* left, float* right);
    void processStereo(const float* inLeft, const float* inRight, float* outLeft, float* outRight);
    // channels is a channel-pointer pair, left first.
    void processInPlace(float** channels, int32_t n);
    void write(float** channels, int32_t n);

    const CSimpleMonoDelay& channel(int32_t index) const { return index == 0 ? first : second; }

protected:
    float sampleRate = 44100.0f;
    CSimpleMonoDelay first;
    CSimpleMonoDelay second;
};

class CSimpleStereoDelay : public CStereoDelayBase
{
};

} // namespace DELAY
} // namespace DSP
