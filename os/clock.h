#pragma once
// Time bases of both plug-ins, all from the monotonic clock, so that a change of the
// wall-clock time (NTP, the user) never makes an interval negative or huge.

#include <cstdint>

namespace os
{

// Milliseconds since an arbitrary start; wraps around after about 49.7 days, so compare
// two values only by their unsigned difference.
uint32_t TickCount();

// Nanoseconds of the monotonic clock since an arbitrary start (the machine's boot).
int64_t MonotonicNanoseconds();

// A high-resolution counter and the number of its counts per second.
int64_t HighResolutionCounter();
int64_t HighResolutionFrequency();

} // namespace os
