#include "os/clock.h"

#include <time.h>

namespace os
{
namespace
{

constexpr int64_t kNanosecondsPerSecond = 1000000000;

} // namespace

int64_t MonotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
}

uint32_t TickCount()
{
    return static_cast<uint32_t>(static_cast<uint64_t>(MonotonicNanoseconds() / 1000000));
}

int64_t HighResolutionCounter()
{
    return MonotonicNanoseconds();
}

int64_t HighResolutionFrequency()
{
    return kNanosecondsPerSecond;
}

} // namespace os
