/*
 * Clamps a normalised value and cuts it into integer steps from lo to hi.
 */
#include "synth/modules/quantize_value.h"

namespace OSVEL
{

int32_t QuantizeValue(float v, int32_t lo, int32_t hi)
{
    // The negated test also catches NaN.
    if (!(v >= 0.0f))
        v = 0.0f;
    else if (v > 1.0f)
        v = 1.0f;
    const int32_t n = hi - lo;
    if (n > 0)
    {
        // For 0 to 3, v = 0.5 gives 2; v = 1 gives 4, pulled back to 3.
        int32_t k = static_cast<int32_t>(static_cast<float>(n + 1) * v);
        if (k == n + 1)
            k = n;
        return lo + k;
    }
    // Bins run downwards: from 3 to 0, v = 0.5 gives k = -2, so 1. With hi equal to lo the result
    // is lo.
    int32_t k = static_cast<int32_t>(static_cast<float>(n - 1) * v);
    if (k == n - 1)
        k = n;
    return lo + k;
}

} // namespace OSVEL
