#include "effect/dsp/fx_delay_line.h"

#include "effect/dsp/float_block.h"
#include "effect/dsp/numeric_helpers.h"

#include <new>

namespace DSP
{

CFXDelayLine::CFXDelayLine() = default;

CFXDelayLine::~CFXDelayLine()
{
    delete[] lines[0].buffer;
    delete[] lines[1].buffer;
}

void CFXDelayLine::setSampleRate(float hz)
{
    FXModule::setSampleRate(hz);
    setDelaySamples(FirstChannel, 0);
    setDelaySamples(SecondChannel, 0);
}

void CFXDelayLine::reset()
{
    for (Line& l : lines)
        ClearFloats(l.buffer, l.length);
}

void CFXDelayLine::setDelaySamples(int32_t channel, int32_t n)
{
    if (channel != FirstChannel && channel != SecondChannel)
        return;
    Resize(lines[channel], n > kMaxDelay ? kMaxDelay : n);
}

int32_t CFXDelayLine::getDelaySamples(int32_t channel) const
{
    return line(channel).length / 2;
}

void CFXDelayLine::Resize(Line& line, int32_t n)
{
    if (n <= 0)
    {
        // The positions stay as they were.
        delete[] line.buffer;
        line.buffer = nullptr;
        line.length = 0;
        return;
    }
    const int32_t length = 2 * n;
    if (length == line.length)
        return;
    float* fresh = new (std::nothrow) float[length]();
    if (fresh == nullptr)
        return;

    float step = 1.0f;
    const int32_t m = line.buffer != nullptr ? line.length : 0;
    if (m > 0)
    {
        step = static_cast<float>(m) / static_cast<float>(length);
        float pos = 0.0f;
        for (int32_t i = 0; i < length; ++i)
        {
            const float floorPos = FastFloorF(pos);
            const int64_t k = static_cast<int64_t>(floorPos);
            const float f = pos - floorPos;
            const float a = k < m ? line.buffer[k] : 0.0f;
            const float b = k + 1 < m ? line.buffer[k + 1] : a;
            fresh[i] = (1.0f - f) * a + f * b;
            pos += step;
        }
    }
    delete[] line.buffer;
    line.buffer = fresh;

    const int64_t read = TruncateToInt64(static_cast<float>(line.readPos) / step) % length;
    line.readPos = static_cast<int32_t>(read < 0 ? read + length : read);
    line.writePos = static_cast<int32_t>((static_cast<int64_t>(line.readPos) + n) % length);
    line.length = length;
}

void CFXDelayLine::Run(Line& line, float* x, int32_t n)
{
    if (line.length <= 0 || line.buffer == nullptr)
        return;
    for (int32_t i = 0; i < n; ++i)
    {
        line.buffer[line.writePos] = x[i];
        if (++line.writePos >= line.length)
            line.writePos = 0;
        x[i] = line.buffer[line.readPos];
        if (++line.readPos >= line.length)
            line.readPos = 0;
    }
}

void CFXDelayLine::process(float* first, float* second, int32_t n)
{
    Run(lines[0], first, n);
    Run(lines[1], second, n);
}

} // namespace DSP
