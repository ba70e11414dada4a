#pragma once
// A gain stage for a channel pair (two float arrays, left first) whose gain glides to a
// target by 0.005 of the remaining distance per sample, and which keeps the lowest and
// highest sample of each channel it has put out. The meters start at 0, so a minimum is
// never above 0 and a maximum never below 0.
//
// The glide test is made once per block: a block is either gliding throughout or scaled by
// the exact target. The owner sets targets and reads and clears the meters between blocks,
// on the processing thread; no lock, no allocation.

#include <cstdint>

namespace DSP
{

struct StereoPeakDetector
{
    void init();
    void resetMeters();
    // Jumps to the target (and clears the meters), for a reset of the effect.
    void snapGain();
    void setTargetGain(float gain) { targetGain = gain; }
    void setTargetDecibels(float dB);

    void getMaxima(float* left, float* right) const;
    void getLargestMaximum(float* out) const;
    void getMinima(float* left, float* right) const;
    void getSmallestMinimum(float* out) const;
    void getMaximaMagnitudes(float* left, float* right) const;
    void getMinimaMagnitudes(float* left, float* right) const;
    void getLargestMinimumMagnitude(float* out) const;
    void getPeakMagnitude(float* out) const;

    // Scales n frames of the pair in place and updates the four meters.
    void processMetered(float** pair, int32_t n);
    // Scales n frames in place, no meters.
    void processPair(float** pair, int32_t n);
    // One gain for the four channels of two pairs, no meters; a settled unity gain does nothing.
    void processTwoPairs(float** pairA, float** pairB, int32_t n);

    float minLeft = 0.0f;
    float maxLeft = 0.0f;
    float minRight = 0.0f;
    float maxRight = 0.0f;
    float targetGain = 1.0f;
    float currentGain = 1.0f;

private:
    bool isGliding() const;
    template <bool Metered> void scalePair(float** pair, int32_t n);
};

} // namespace DSP
