#include "synth/modules/kill_fade_table.h"

#include <cmath>

namespace OSVEL
{

int32_t KillFadeLength(float sampleRate)
{
    constexpr int32_t kShortest = 5;
    const float samples = sampleRate * 0.03f;
    if (!(samples >= static_cast<float>(kShortest) && samples < 1.0e9f))
        return kShortest;
    return static_cast<int32_t>(samples);
}

void FillKillFadeTable(float* table, int32_t fadeLength)
{
    const double pi = std::acos(-1.0);
    for (int32_t i = 0; i <= fadeLength; ++i)
        table[i] = static_cast<float>((std::cos(i * pi / (fadeLength + 1)) + 1.0) * 0.5);
}

} // namespace OSVEL
