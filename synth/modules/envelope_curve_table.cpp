/*
 * Fills a static table on the first call, behind a once flag that makes concurrent first callers
 * wait, and returns the same pointer every time.
 */
#include "synth/modules/envelope_curve_table.h"

#include <cmath>
#include <mutex>

namespace OSVEL
{

const float* EnvelopeCurveTable()
{
    alignas(16) static float table[kEnvelopeCurvePoints + 1];
    static std::once_flag built;
    std::call_once(built,
                   []
                   {
                       // Single precision throughout, the denominator too: entry 0 is then exactly 1.0.
                       const float denominator = std::exp(2.0f) - 1.0f;
                       // The inclusive bound adds the closing 0.0, which interpolation at 127.5
                       // reads as its right neighbour.
                       for (int32_t j = 0; j <= kEnvelopeCurvePoints; ++j)
                           table[j] =
                               (std::exp(static_cast<float>(kEnvelopeCurvePoints - j) / 64.0f) - 1.0f) /
                               denominator;
                   });
    return table;
}

} // namespace OSVEL
