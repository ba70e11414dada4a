#include "effect/hosts/common/sub_blocks.h"

#include "effect/hosts/common/tempo_functions.h"

namespace Tovrik
{

int32_t SubBlockLength(float sampleRate)
{
    const float length = sampleRate * 0.002f;
    if (!(length >= 1.0f))
        return 1;
    return TruncateSaturated(static_cast<double>(length));
}

int32_t SubBlockLengthOfWholeRate(double sampleRate)
{
    const int32_t whole = TruncateSaturated(sampleRate);
    return std::max<int32_t>(1, whole / 500);
}

int32_t SubBlockSpan(int32_t frames, int32_t length)
{
    length = std::max<int32_t>(1, length);
    if (static_cast<int64_t>(frames) < 2 * static_cast<int64_t>(length))
        return std::max<int32_t>(1, frames);
    return length;
}

} // namespace Tovrik
