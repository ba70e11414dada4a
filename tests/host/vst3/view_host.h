#pragma once
// The host's side of a plug view on Linux: a top-level X11 window to embed the view in, the plug
// frame around it and the run loop, offered on the frame, on the host context or nowhere. The
// host's user-interface thread only; the plug-in borrows the frame and the run loop.

#include "tests/host/common/x11_window.h"
#include "tests/host/vst3/host_objects.h"

#include <memory>
#include <string>

namespace vst3host
{

class ViewHost
{
public:
    explicit ViewHost(RunLoopSource source)
        : source(source), frame(source == RunLoopSource::kFrame ? &runLoop : nullptr)
    {
    }
    ViewHost(const ViewHost&) = delete;
    ViewHost& operator=(const ViewHost&) = delete;

    // Opens the window; false, with a message, when there is no X server.
    bool open(int width, int height, std::string* error);
    // Makes context offer the run loop when that is where this host offers it.
    void offerTo(HostApplication& context);
    // What the plug-in still holds of this host: windows inside the host's window, timers and
    // event handlers on the run loop, references on the frame and the run loop. Empty once a
    // view is removed and has been given its frame back.
    std::string leftBehind() const;

    const RunLoopSource source;
    RunLoop runLoop;
    PlugFrame frame;
    std::unique_ptr<testhost::X11Window> window;
};

} // namespace vst3host
