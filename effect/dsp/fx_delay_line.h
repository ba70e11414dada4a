#pragma once
// Delays each of two channels by its own whole number of samples. A channel with a delay of
// n runs a ring of 2n samples with the write position n ahead of the read position. Changing
// the length does not throw the stored signal away: it is stretched or squeezed into the new
// ring by linear interpolation, so a running delay changes length without a gap.
//
// A channel of delay 0 passes its samples unchanged. The sample rate is not used: setting it
// empties both channels, and the owner sets their lengths again.
//
// One owner, one thread: lengths change (and buffers are made) only in the setters, never in
// process.

#include "effect/dsp/fx_module.h"

#include <cstdint>

namespace DSP
{

class CFXDelayLine : public FXModule
{
public:
    enum Channel : int32_t
    {
        FirstChannel = 0,
        SecondChannel = 1
    };

    // Longest delay of a channel; a ring of twice as many samples still has a 32-bit length.
    static constexpr int32_t kMaxDelay = INT32_MAX / 2;

    CFXDelayLine();
    ~CFXDelayLine() override;
    CFXDelayLine(const CFXDelayLine&) = delete;
    CFXDelayLine& operator=(const CFXDelayLine&) = delete;

    // Empties both channels.
    void setSampleRate(float hz) override;
    // Silences the stored signal; lengths and positions stay.
    void reset() override;

    // A delay of n samples for the channel (others are ignored): 0 or less empties it,
    // longer delays are limited to kMaxDelay. The current length changes nothing. When the new
    // ring cannot be had the channel keeps its old one.
    void setDelaySamples(int32_t channel, int32_t n);
    int32_t getDelaySamples(int32_t channel) const;

    // n frames in place.
    void process(float* first, float* second, int32_t n);

    struct Line
    {
        float* buffer = nullptr;
        int32_t length = 0; // 2n, 0 when empty
        int32_t readPos = 0;
        int32_t writePos = 0;
    };
    const Line& line(int32_t channel) const { return channel == SecondChannel ? lines[1] : lines[0]; }

private:
    static void Resize(Line& line, int32_t n);
    static void Run(Line& line, float* x, int32_t n);

    Line lines[2];
};

} // namespace DSP
