#pragma once
// Float to int for texts: a value far outside the int range (or NaN) must not make the
// conversion undefined, so it saturates (NaN gives 0).

#include <climits>
#include <cmath>

namespace Tovrik
{

inline int TruncateToInt(float v)
{
    if (!(v == v))
        return 0;
    if (v >= 2147483648.0f)
        return INT_MAX;
    if (v < -2147483648.0f)
        return INT_MIN;
    return static_cast<int>(v);
}

inline int FloorToInt(float v)
{
    return TruncateToInt(std::floor(v));
}

} // namespace Tovrik
