#include "os/x11/error_trap.h"

#include "os/module.h"

#include <atomic>

namespace os
{
namespace x11
{
namespace detail
{
namespace
{

// Read by the handler on whatever thread an Xlib call of any connection reports an error.
std::atomic<Display*> trappedDisplay{nullptr};
std::atomic<XErrorHandler> previousHandler{nullptr};
// GUI thread only: whether our handler is somewhere in Xlib's chain.
bool inChain = false;

// Only errors of our connection are recorded, and they are reported on the thread that uses it
// (the GUI thread), so the ring needs no lock of its own.
constexpr uint32_t kKept = 64;
TrappedError kept[kKept];
std::atomic<uint32_t> count{0};
// The first error of the connection open now: serials of an earlier one mean nothing to it.
uint32_t connectionStart = 0;

int Trap(Display* display, XErrorEvent* error)
{
    if (display != nullptr && display == trappedDisplay.load())
    {
        const uint32_t index = count.load(std::memory_order_relaxed);
        kept[index % kKept] =
            TrappedError{error->serial, error->resourceid, error->error_code, error->request_code};
        count.store(index + 1, std::memory_order_release);
        return 0;
    }
    XErrorHandler previous = previousHandler.load();
    return previous != nullptr ? previous(display, error) : 0;
}

// Serials are unsigned and grow; compare them as Xlib does, allowing for wrap-around.
bool AtOrAfter(unsigned long serial, unsigned long mark)
{
    return static_cast<long>(serial - mark) >= 0;
}

} // namespace

void TrapErrors(Display* display)
{
    connectionStart = count.load();
    trappedDisplay.store(display);
    if (inChain)
        return;
    XErrorHandler previous = XSetErrorHandler(Trap);
    if (previous != Trap)
        previousHandler.store(previous);
    inChain = true;
}

void ReleaseErrors()
{
    trappedDisplay.store(nullptr);
    if (!inChain)
        return;
    XErrorHandler current = XSetErrorHandler(previousHandler.load());
    if (current == Trap)
    {
        inChain = false;
        return;
    }
    // Someone put a handler in front of ours: theirs stays current and may call ours, which
    // now passes everything on. Its code must stay mapped for as long as the process lives.
    XSetErrorHandler(current);
    KeepModuleLoaded();
}

uint32_t TrappedErrorCount()
{
    return count.load(std::memory_order_acquire);
}

bool TrappedErrorAt(uint32_t index, TrappedError& error)
{
    const uint32_t total = TrappedErrorCount();
    if (index >= total || total - index > kKept)
        return false;
    error = kept[index % kKept];
    return true;
}

bool ErrorSince(unsigned long serial)
{
    const uint32_t total = TrappedErrorCount();
    uint32_t first = total > kKept ? total - kKept : 0;
    if (first < connectionStart)
        first = connectionStart;
    for (uint32_t i = total; i > first; --i)
    {
        if (AtOrAfter(kept[(i - 1) % kKept].serial, serial))
            return true;
    }
    return false;
}

} // namespace detail
} // namespace x11
} // namespace os
