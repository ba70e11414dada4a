/*
 * Builds the per-rate table that maps a pitch index to an increment, a wave table and a crossfade.
 * AcquirePitchTable goes through a shared registry, which has FillPitchEntries lay out the entries
 * and call back for each increment.
 */
#include "synth/modules/pitch_table.h"

#include <cmath>

namespace OSVEL
{

float PitchOffset(float sampleRate)
{
    // The factor is 1 / (13.75 * 2^22), so the logarithm comes out 22 low and adding 5 leaves the
    // -17 of the formula.
    return (std::log(sampleRate * 1.7339532e-8f) / std::log(2.0f) + 5.0f) * -2048.0f;
}

float IncrementScale(int32_t sampleRate)
{
    return 256.0f / static_cast<float>(sampleRate) * 16777216.0f;
}

void FillPitchEntries(PitchTableEntry* entries, int32_t sampleRate, int32_t tableCount,
                      float (*step)(float frequency, int32_t sampleRate))
{
    // Done in a pass of its own because the ramps below write fades ahead of k, which a reset in
    // the main loop would erase.
    for (int32_t k = 0; k < kPitchTableSize; ++k)
        entries[k].fade = kNoCrossfade;
    const float threshold = static_cast<float>(sampleRate) * 0.00390625f;
    // tableCount must not be 0; 24 would give steps of 1024 entries.
    const int32_t stepLength = 24576 / tableCount;
    int32_t current = 1;
    int32_t run = 0;
    for (int32_t k = 0; k < kPitchTableSize; ++k)
    {
        const float f = static_cast<float>(std::pow(2.0, k * 0.00048828125) * sampleRate * 7.62939453125e-6);
        if (f >= threshold)
        {
            if (run >= stepLength && current < tableCount - 1)
            {
                ++current;
                run = 0;
                // The ramp runs 254 .. 0 over entries k - 127 .. k + 128: 128 at k - 1, 127 at k.
                for (int32_t i = 1; i <= 256; ++i)
                {
                    const int32_t at = k - 128 + i;
                    // Drops the tail of a ramp that would pass the last entry.
                    if (at < kPitchTableSize)
                        entries[at].fade = static_cast<uint8_t>(255.0f - static_cast<float>(i) * 0.99609375f);
                }
            }
            ++run;
            entries[k].tableIndex = static_cast<uint8_t>(current);
        }
        else
        {
            entries[k].tableIndex = 0;
        }
        entries[k].increment = step(f, sampleRate);
    }
}

std::shared_ptr<const PitchTable> AcquirePitchTable(int32_t sampleRate)
{
    static RateTableRegistry<PitchTable> registry;
    // The scale by 2^32 / sr and the factor 2^-32 leave f / sr, in cycles.
    return AcquireBandStepTable(registry, sampleRate,
                                [](float f, int32_t sr) { return f * IncrementScale(sr) * 2.3283064e-10f; });
}

} // namespace OSVEL
