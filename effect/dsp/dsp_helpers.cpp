#include "effect/dsp/dsp_helpers.h"

#include "effect/dsp/numeric_helpers.h"

#include <cstdio>
#include <cstring>

namespace DSP
{

void DecibelsToGain(float dB, float* gain)
{
    *gain = DecibelsToGain(dB);
}

double TempoRate(double x, double beats, double tempo)
{
    return x / (60.0 / tempo * beats);
}

void ResampleLinear(const float* source, int32_t sourceCount, float* destination, int32_t destinationCount)
{
    if (destinationCount <= 0)
        return;
    const int32_t s = sourceCount > 0 ? sourceCount : 0;
    const double step = static_cast<double>(s) / static_cast<double>(destinationCount);
    float p = 0.0f;
    for (int32_t k = 0; k < destinationCount; ++k)
    {
        const float whole = FastFloorF(p);
        const int32_t i = static_cast<int32_t>(whole);
        const float f = p - whole;
        const float a = i < s ? source[i] : 0.0f;
        const float b = i + 1 < s ? source[i + 1] : a;
        destination[k] = (1.0f - f) * a + f * b;
        p = static_cast<float>(static_cast<double>(p) + step);
    }
}

bool CreateEmptyFile(const char* path, char* buffer)
{
    if (path == nullptr || buffer == nullptr)
        return false;
    const size_t length = strnlen(path, kEmptyFilePathSize);
    if (length >= static_cast<size_t>(kEmptyFilePathSize))
        return false;
    std::memcpy(buffer, path, length + 1);
    std::FILE* file = std::fopen(buffer, "w");
    if (file == nullptr)
        return false;
    return std::fclose(file) == 0;
}

} // namespace DSP
