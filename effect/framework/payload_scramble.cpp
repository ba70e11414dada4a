#include "effect/framework/payload_scramble.h"

#include <algorithm>

namespace Tovrik
{

static_assert(kScrambleStride > 0 && kScrambleStride < kScrambleWindow, "windows must overlap");

void ScramblePayload(uint8_t* payload, size_t size)
{
    for (size_t at = 0; size >= kScrambleWindow && at <= size - kScrambleWindow; at += kScrambleStride)
        std::reverse(payload + at, payload + at + kScrambleWindow);
}

void UnscramblePayload(uint8_t* payload, size_t size)
{
    if (size < kScrambleWindow)
        return;
    for (size_t window = (size - kScrambleWindow) / kScrambleStride + 1; window-- > 0;)
        std::reverse(payload + window * kScrambleStride,
                     payload + window * kScrambleStride + kScrambleWindow);
}

} // namespace Tovrik
