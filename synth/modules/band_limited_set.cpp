/*
 * Derives a family of ever duller wave tables from one cycle with a single forward transform and
 * one inverse per further table. The spectrum is cleared further for each table and never
 * restored, so the tables have to be made in index order.
 */
#include "synth/modules/band_limited_set.h"

#include "synth/modules/fft.h"

#include <algorithm>
#include <vector>

namespace OSVEL
{

int32_t RoundHalfUp(float x)
{
    // For 2.5 the whole part is 2 and the remainder 0.5, which gives 3.
    int32_t whole = static_cast<int32_t>(x);
    if (x - static_cast<float>(whole) >= 0.5f)
        ++whole;
    return whole;
}

void BuildBandLimitedSet(const float* cycle, const int32_t* keptHarmonics, int32_t count, float gain,
                         WaveTable* tables)
{
    constexpr int32_t N = kWaveTableLength;
    std::copy(cycle, cycle + N, tables[0].samples.begin());
    if (count > 1)
    {
        Fft fft(N);
        std::vector<float> spectrum(N);
        fft.Forward(spectrum.data(), cycle);
        const float scale = static_cast<float>(1.0 / N);
        for (int32_t j = 1; j < count; ++j)
        {
            // Harmonic m has its real part at m and, below the Nyquist bin, its imaginary part at N/2 + m.
            for (int32_t m = N / 2; m > std::max(keptHarmonics[j], 0); --m)
            {
                // A limit of 40 clears 128 down to 41. At 128 the imaginary slot would be index
                // 256, one past the spectrum.
                spectrum[static_cast<size_t>(m)] = 0.0f;
                if (m < N / 2)
                    spectrum[static_cast<size_t>(N / 2 + m)] = 0.0f;
            }
            float* table = tables[j].samples.data();
            fft.Inverse(spectrum.data(), table);
            for (int32_t i = 0; i < N; ++i)
                table[i] *= scale;
        }
    }
    for (int32_t j = 0; j < count; ++j)
    {
        float* table = tables[j].samples.data();
        for (int32_t i = 0; i < N; ++i)
            table[i] *= gain;
        // Copied after the gain, so that the guard matches the scaled sample.
        table[N] = table[0];
    }
}

} // namespace OSVEL
