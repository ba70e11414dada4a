#include "effect/dsp/float_buffer.h"

#include "effect/dsp/aligned_memory.h"

#include <cmath>
#include <cstring>

namespace DSP
{

namespace
{

const float kSearchStart = 9999.0f;

// The square root of the largest square, or 0 when no entry was searched: the search's
// start of -9999 has no real root.
float RootOfLargest(float largestSquare)
{
    return largestSquare < 0.0f ? 0.0f : std::sqrt(largestSquare);
}

} // namespace

FloatBuffer::FloatBuffer(int32_t n) : data(nullptr), count(0)
{
    resize(n);
}

void FloatBuffer::resize(int32_t n)
{
    ReplaceAlignedFloats(&data, n);
    count = data != nullptr ? n : 0;
}

void FloatBuffer::release()
{
    AlignedFloatFree(data);
    data = nullptr;
    count = 0;
}

void FloatBuffer::clear()
{
    if (data != nullptr && count > 0)
        std::memset(data, 0, sizeof(float) * static_cast<size_t>(count));
}

void FloatBuffer::dropFront(int32_t k)
{
    if (data == nullptr || k < 0 || k >= count)
        return;
    std::memmove(data, data + k, sizeof(float) * static_cast<size_t>(count - k));
}

void FloatBuffer::magnitudeRange(float* smallest, float* largest) const
{
    float sMin = kSearchStart;
    float sMax = -kSearchStart;
    for (int32_t i = 0; i < count; ++i)
    {
        const float s = data[i] * data[i];
        if (s < sMin)
            sMin = s;
        if (s > sMax)
            sMax = s;
    }
    *smallest = std::sqrt(sMin);
    *largest = RootOfLargest(sMax);
}

float FloatBuffer::peakMagnitude() const
{
    float smallest, largest;
    magnitudeRange(&smallest, &largest);
    return largest;
}

float FloatBuffer::flooredPeakMagnitude() const
{
    float s = kSearchStart;
    for (int32_t i = 0; i < count; ++i)
    {
        const float square = data[i] * data[i];
        if (square > s)
            s = square;
    }
    return std::sqrt(s);
}

} // namespace DSP
