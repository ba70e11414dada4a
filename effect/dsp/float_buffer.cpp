#include "effect/dsp/float_buffer.h"

#include "effect/dsp/aligned_memory.h"
#include "effect/dsp/array_scans.h"

#include <cmath>
#include <cstring>

namespace DSP
{

namespace
{

const float kSearchStart = 9999.0f;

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
    ArrayMagnitudeRange(data, count, smallest, largest);
}

float FloatBuffer::peakMagnitude() const
{
    return ArrayPeakMagnitude(data, count);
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
