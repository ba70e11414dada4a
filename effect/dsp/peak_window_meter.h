#pragma once
// The smallest and the largest magnitude of the last L samples pushed, for level displays.
// A meter without a window reports 1.0 for both. Used by its owner's thread only; only
// setLength allocates.

#include "effect/dsp/min_max_magnitude.h"

#include <cstdint>

namespace DSP
{

class PeakWindowMeter
{
public:
    PeakWindowMeter() : window(nullptr) { reset(); }
    ~PeakWindowMeter() { release(); }
    PeakWindowMeter(const PeakWindowMeter&) = delete;
    PeakWindowMeter& operator=(const PeakWindowMeter&) = delete;

    // Levels 0, no window (a window held is released).
    void reset();
    // A silent window of n samples (none for n <= 0 or when it cannot be obtained).
    void setLength(int32_t n);
    void release();
    // Writes the magnitudes of n samples into the window, then rescans the whole window.
    void push(const float* samples, int32_t n);

    float getMinimum() const { return range.minimum; }
    float getMaximum() const { return range.maximum; }
    int32_t getLength() const { return length; }
    const float* getWindow() const { return window; }

private:
    MinMaxRange range;
    float* window;
    int32_t length;
    int32_t writePosition;
};

} // namespace DSP
