#include "effect/dsp/fir_filter.h"

#include "effect/dsp/aligned_memory.h"

namespace DSP
{

FirFilter::FirFilter(int32_t taps)
    : coefficients(AlignedFloatAlloc(taps)), tapCount(0), history(nullptr), writePosition(0)
{
    if (coefficients == nullptr)
        return;
    history = AlignedFloatAlloc(taps);
    if (history == nullptr)
    {
        AlignedFloatFree(coefficients);
        coefficients = nullptr;
        return;
    }
    tapCount = taps;
}

FirFilter::~FirFilter()
{
    AlignedFloatFree(coefficients);
    AlignedFloatFree(history);
}

void FirFilter::process(const float* input, float* output, int32_t n)
{
    if (coefficients == nullptr || n <= 0)
        return;
    const uint32_t taps = static_cast<uint32_t>(tapCount);
    for (int32_t i = 0; i < n; ++i)
    {
        history[writePosition] = input[i];
        if (++writePosition >= taps)
            writePosition = 0;
        float y = 0.0f;
        uint32_t position = writePosition;
        for (uint32_t j = 0; j < taps; ++j)
        {
            y += history[position] * coefficients[taps - 1 - j];
            if (++position >= taps)
                position = 0;
        }
        output[i] = y;
    }
}

void FirFilter::MakeHilbertKernel()
{
    if (coefficients == nullptr)
        return;
    const int32_t mid = tapCount / 2;
    const int32_t q = tapCount / 4;
    const double pi = 3.14159265358979323846;
    for (int32_t m = 1; m <= 2 * q - 1; m += 2)
    {
        const double v = 1.0 / (static_cast<double>(m) * pi);
        coefficients[mid - m] = static_cast<float>(2.0 * v);
        coefficients[mid + m] = static_cast<float>(-2.0 * v);
    }
}

} // namespace DSP
