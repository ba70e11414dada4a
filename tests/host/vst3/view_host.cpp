#include "tests/host/vst3/view_host.h"

#include <cstdint>

namespace vst3host
{
namespace
{

// Adds "count what" to the list; nothing for a count of 0 (a negative one: given back too often).
void Tell(std::string* out, int64_t count, const char* what)
{
    if (count == 0)
        return;
    if (!out->empty())
        *out += ", ";
    *out += std::to_string(count) + " " + what;
}

} // namespace

bool ViewHost::open(int width, int height, std::string* error)
{
    window = testhost::X11Window::Create(width, height, "VST 3 host", error);
    return window != nullptr;
}

void ViewHost::offerTo(HostApplication& context)
{
    context.offerRunLoop(source == RunLoopSource::kHostContext ? &runLoop : nullptr);
}

std::string ViewHost::leftBehind() const
{
    std::string left;
    if (window)
        Tell(&left, static_cast<int64_t>(window->childWindows().size()), "window(s) in the host's");
    Tell(&left, static_cast<int64_t>(runLoop.timerCount()), "timer(s)");
    Tell(&left, static_cast<int64_t>(runLoop.eventHandlerCount()), "event handler(s)");
    Tell(&left, frame.references() - 1, "reference(s) on the frame");
    Tell(&left, runLoop.references() - 1, "reference(s) on the run loop");
    return left;
}

} // namespace vst3host
