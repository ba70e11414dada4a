/*
 * Computes the half-cosine gains of a fade for a sample rate and shares one table per rate through
 * a registry.
 */
#include "synth/modules/kill_fade_table.h"

#include <cmath>

namespace OSVEL
{

int32_t KillFadeLength(float sampleRate)
{
    constexpr int32_t kShortest = 5;
    const float samples = sampleRate * 0.03f;
    // The negated range test also catches a rate that is not a number, and the upper bound keeps
    // the integer conversion defined. A rate of 100 gives 3 samples, hence 5.
    if (!(samples >= static_cast<float>(kShortest) && samples < 1.0e9f))
        return kShortest;
    return static_cast<int32_t>(samples);
}

void FillKillFadeTable(float* table, int32_t fadeLength)
{
    const double pi = std::acos(-1.0);
    // Dividing by fadeLength + 1 keeps the last gain above 0: length 5 gives 1, 0.933, 0.75, 0.5,
    // 0.25, 0.067.
    for (int32_t i = 0; i <= fadeLength; ++i)
        table[i] = static_cast<float>((std::cos(i * pi / (fadeLength + 1)) + 1.0) * 0.5);
}

std::shared_ptr<const KillFadeTable> AcquireKillFadeTable(float sampleRate)
{
    static RateTableRegistry<KillFadeTable> registry;
    return registry.Acquire(sampleRate,
                            [](KillFadeTable& table, double rate)
                            {
                                table.length = KillFadeLength(static_cast<float>(rate));
                                table.gains.resize(static_cast<size_t>(table.length) + 1);
                                FillKillFadeTable(table.gains.data(), table.length);
                            });
}

} // namespace OSVEL
