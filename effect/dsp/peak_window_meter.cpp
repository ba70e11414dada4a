#include "effect/dsp/peak_window_meter.h"

#include "effect/dsp/aligned_memory.h"

#include <cmath>

namespace DSP
{

void PeakWindowMeter::reset()
{
    release();
    range.minimum = 0.0f;
    range.maximum = 0.0f;
}

void PeakWindowMeter::setLength(int32_t n)
{
    writePosition = 0;
    AlignedFloatFree(window);
    window = AlignedFloatAlloc(n);
    length = window != nullptr ? n : 0;
}

void PeakWindowMeter::release()
{
    AlignedFloatFree(window);
    window = nullptr;
    length = 0;
    writePosition = 0;
}

void PeakWindowMeter::push(const float* samples, int32_t n)
{
    if (window == nullptr)
    {
        range.minimum = 1.0f;
        range.maximum = 1.0f;
        return;
    }
    for (int32_t i = 0; i < n; ++i)
    {
        window[writePosition] = std::fabs(samples[i]);
        if (++writePosition >= length)
            writePosition = 0;
    }
    MinMaxMagnitude(window, length, &range);
}

} // namespace DSP
