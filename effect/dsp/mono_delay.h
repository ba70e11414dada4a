#pragma once
// Whole-sample delay of one channel on a ring buffer. For a delay of d samples the ring holds
// 2d samples of a buffer of 2 x capacity + 1 floats; each tick writes first and reads d
// positions ahead, so the sample read was written d ticks earlier and a delay of 0 passes
// the input straight through.
//
// The line remembers how its delay was asked for (in samples at a given rate, or in ms) and
// recomputes the length from that request when the sample rate changes, so a delay keeps its
// time however often the rate toggles.
//
// Buffers are replaced only when a delay outgrows the capacity (setDelaySamples, setDelayMs,
// setSampleRate, allocate, setMaxDelayMs): the owner makes those calls outside the audio
// path or accepts the allocation. A line without a buffer passes its input through.
// One owner, one thread; no lock.

#include "effect/dsp/dsp_base_object.h"

#include <cstdint>

namespace DSP
{
namespace DELAY
{

class CStereoDelayBase;

class CMonoDelayBase : public CDspBaseObject
{
public:
    // The ring of 2 x capacity + 1 floats must fit a 32-bit count.
    static constexpr int32_t kMaxCapacity = (INT32_MAX - 1) / 2;

    CMonoDelayBase() = default;
    ~CMonoDelayBase() override;
    CMonoDelayBase(const CMonoDelayBase&) = delete;
    CMonoDelayBase& operator=(const CMonoDelayBase&) = delete;

    void setSampleRate(float hz) override;
    // Zeroes the whole buffer; the positions and the length stay.
    void reset() override;

    // Negative delays count as 0, delays above kMaxCapacity as kMaxCapacity.
    virtual void setDelaySamples(int32_t samples);
    // 1 + MsToSamples(ms, rate): one sample more than the time asks for.
    virtual void setDelayMs(float ms);
    virtual int32_t getDelaySamples();
    // The delay in whole milliseconds, truncated.
    virtual int32_t getDelayMs();

    // Capacity for 1 + MsToSamples(ms, rate) samples.
    void setMaxDelayMs(float ms);
    // A new zeroed buffer for delays up to capacity (limited to 0 .. kMaxCapacity); a delay
    // longer than the new capacity is shortened to it. When the memory cannot be had the
    // line is left without a buffer, with capacity and delay 0.
    void allocate(int32_t capacity);

    int32_t getCapacity() const { return capacity; }
    int32_t getAllocatedLength() const { return allocatedLength; }

protected:
    // One sample through the ring: write, read, then both positions wrap at the ring end.
    float ringStep(float x)
    {
        if (buffer == nullptr)
            return x;
        buffer[writePos] = x;
        if (++writePos >= ringEnd)
            writePos = 0;
        const float y = buffer[readPos];
        if (++readPos >= ringEnd)
            readPos = 0;
        return y;
    }
    // Feeds one sample without putting any out; the distance between the positions stays.
    void ringWrite(float x)
    {
        if (buffer == nullptr)
            return;
        buffer[writePos] = x;
        if (++writePos >= ringEnd)
            writePos = 0;
        if (++readPos >= ringEnd)
            readPos = 0;
    }

private:
    friend class CStereoDelayBase;

    enum class Request : int32_t
    {
        Samples,   // requestedSamples at requestRate
        Ms,        // delayMs, MsToSamples of it
        MsPlusOne, // delayMs, one sample more
    };

    // Records a request in ms and applies it at the current rate.
    void requestMs(float ms, Request kind);
    // The length of the current request at the current rate.
    int32_t requestedLength() const;
    // delay = samples, growing the buffer when needed, then the positions go back to the start.
    void setLength(int32_t samples);
    void resetPositions();

    float* buffer = nullptr;
    int32_t readPos = 0;
    int32_t writePos = 0;
    int32_t ringEnd = 0;
    int32_t allocatedLength = 0;
    int32_t delay = 0;
    int32_t capacity = 0;
    float delayMs = 0.0f;

    Request request = Request::Samples;
    int32_t requestedSamples = 0;
    float requestRate = 44100.0f;
};

class CSimpleMonoDelay : public CMonoDelayBase
{
public:
    // out[i] = tick(in[i]); in and out may be the same array.
    void processBlock(const float* in, float* out, int32_t n) override;
    virtual float tick(float x);
    virtual void processInPlace(float* x, int32_t n);
    // Feeds n samples without putting any out: the same state as n ticks whose results are dropped.
    virtual void write(const float* in, int32_t n);
};

} // namespace DELAY
} // namespace DSP
