#include "effect/hosts/common/tempo_functions.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace Tovrik
{

namespace
{

bool UsableRate(double sampleRate)
{
    return sampleRate > 0.0 && std::isfinite(sampleRate);
}

} // namespace

double UsableTempo(double tempo)
{
    return tempo > 0.0 && std::isfinite(tempo) ? tempo : kFallbackTempo;
}

int32_t TruncateSaturated(double x)
{
    if (std::isnan(x))
        return 0;
    if (x >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (x <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(x);
}

int32_t SamplesToNextBeat(double sampleRate, double tempo, double ppqPosition)
{
    if (!UsableRate(sampleRate) || !std::isfinite(ppqPosition))
        return 0;
    const double period = 60.0 / UsableTempo(tempo) * sampleRate;
    const int32_t wholePeriod = TruncateSaturated(period);
    if (wholePeriod <= 0)
        return 0;
    double distance;
    if (ppqPosition >= 0.0)
    {
        distance = (1.0 - (ppqPosition - std::floor(ppqPosition))) * period;
    }
    else
    {
        const double q = -ppqPosition;
        distance = (q - std::floor(q)) * period;
    }
    return std::abs(TruncateSaturated(distance) % wholePeriod);
}

int32_t SamplesToNextSyncStep(double tempo, double sampleRate, double samplePosition)
{
    if (!UsableRate(sampleRate) || !std::isfinite(samplePosition))
        return 0;
    const double step = 60.0 / UsableTempo(tempo) * sampleRate * 0.5;
    const double position = samplePosition / step;
    const double fraction = position - std::floor(position);
    const int32_t r = TruncateSaturated((1.0 - fraction) * step);
    return static_cast<double>(r) == step ? 0 : r;
}

int32_t SamplesPerBeat(double tempo, double x)
{
    return TruncateSaturated(60.0 / UsableTempo(tempo) * x);
}

} // namespace Tovrik
