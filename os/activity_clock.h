#pragma once
// "Is audio running?": the audio thread marks the monotonic time of each block, and any
// thread asks whether the last mark is recent. One rule for every caller, so a host thread
// that leaves work to the audio thread and the audio thread itself agree on whether it runs.
//
// Threads: mark from the audio thread; runningWithin, lastMark and clear from any thread.

#include "os/clock.h"

#include <atomic>
#include <cstdint>

namespace os
{

class ActivityClock
{
public:
    void mark() { last_.store(MonotonicNanoseconds(), std::memory_order_relaxed); }
    void markAt(int64_t nanoseconds) { last_.store(nanoseconds, std::memory_order_relaxed); }
    void clear() { last_.store(0, std::memory_order_relaxed); }
    // True when a mark was made less than window nanoseconds before now.
    bool runningWithin(int64_t window, int64_t now = MonotonicNanoseconds()) const
    {
        const int64_t last = last_.load(std::memory_order_relaxed);
        return last != 0 && now - last < window;
    }
    int64_t lastMark() const { return last_.load(std::memory_order_relaxed); }

private:
    std::atomic<int64_t> last_{0};
};

} // namespace os
