#pragma once
// The time the animated controls step by: the clock of the window they are shown in (which the
// window layer takes from the monotonic clock, and tests script), or the monotonic clock itself
// when there is no window. Milliseconds that wrap: only differences count.
//
// Threads: GUI thread only.

#include "effect/gui/draw_context.h"
#include "effect/gui/frame.h"
#include "effect/gui/platform_window.h"
#include "effect/gui/view.h"

#include "os/clock.h"

#include <cstdint>

namespace Tessim
{

// While a context draws.
inline uint32_t AnimationTicks(CDrawContext* context)
{
    PlatformWindow* window = context != nullptr ? context->getWindow() : nullptr;
    return window != nullptr ? window->tickCount() : os::TickCount();
}

// Outside a draw, for a view in its frame.
inline uint32_t AnimationTicks(const CView& view)
{
    const CFrame* frame = view.getFrame();
    PlatformWindow* window = frame != nullptr ? frame->getWindow() : nullptr;
    return window != nullptr ? window->tickCount() : os::TickCount();
}

} // namespace Tessim
