#include "synth/modules/cutoff_pole_table.h"

#include "synth/modules/rate_table_registry.h"

#include <cmath>
#include <cstring>

namespace OSVEL
{

namespace
{

void BuildPoleTable(CutoffPoleTable& table, const PoleTableInfo& info)
{
    table.rate = info.tableRate;
    const double rate = info.tableRate;
    // Constants and the step in single precision, powers and exponentials in double.
    const double twoPi = 6.2831855f;
    const double step = info.span * 0.0009765625f;
    double x = info.xLow;
    for (int32_t i = 0; i <= kCutoffPoleSteps; ++i)
    {
        table.poles[i] = static_cast<float>(std::exp(-twoPi * 440.0 * std::pow(2.0, 10.0 * x - 5.0) / rate));
        x += step;
    }
    table.poles[kCutoffPoleSteps + 1] = info.pNyquist;
    table.poles[kCutoffPoleSteps + 2] = info.pNyquist;
}

} // namespace

void InitPoleTableInfo(PoleTableInfo& info, float rate)
{
    info.halfRate = rate / 2.0f;
    info.xHigh = (std::log2(info.halfRate / 440.0f) + 5.0f) / 10.0f;
    info.xLow = -0.5f;
    info.span = info.xHigh - info.xLow;
    info.pNyquist = static_cast<float>(std::exp(-std::acos(-1.0)));
    info.tableRate = rate;
    info.indexBits = 10;
    info.fracShift = 23 - info.indexBits;
    info.fracMask = (1 << info.fracShift) - 1;

    static RateTableRegistry<CutoffPoleTable> registry;
    info.table =
        registry.Acquire(rate, [&info](CutoffPoleTable& table, double) { BuildPoleTable(table, info); });
    info.poles = info.table->poles;
}

float LookupPole(const PoleTableInfo& info, float x)
{
    if (x >= info.xHigh)
        return info.pNyquist;
    if (x < info.xLow)
        return std::exp(std::pow(2.0f, 10.0f * x) / info.tableRate * -86.3938f);
    const float biased = 1.0f + (x - info.xLow) / info.span;
    // Just below xHigh, 1 + t rounds up to 2.0, whose mantissa would read entry 0, the lowest
    // cutoff: such an x is at the top of the range.
    if (biased >= 2.0f)
        return info.pNyquist;
    uint32_t bits;
    std::memcpy(&bits, &biased, sizeof bits);
    const uint32_t mantissa = bits & 0x7FFFFFu;
    const uint32_t i = mantissa >> info.fracShift;
    // The low bits under the exponent of 1.0 make a float in [1, 2): its excess is the fraction.
    const uint32_t fracBits =
        0x3F800000u | ((mantissa & static_cast<uint32_t>(info.fracMask)) << info.indexBits);
    float frac;
    std::memcpy(&frac, &fracBits, sizeof frac);
    frac -= 1.0f;
    return info.poles[i] + (info.poles[i + 1] - info.poles[i]) * frac;
}

} // namespace OSVEL
