#pragma once
// Shows pixel rows in a window (inside the layer): copied top row first into an image of the
// window's visual, then put through shared memory (MIT-SHM) where the server shares our
// segments, else through the connection.

#include "os/x11/window_types.h"

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <vector>

namespace os
{
namespace x11
{
namespace detail
{

// True when the image holds pixels as our rows do (32 bits, blue in the lowest byte, red in
// the third), so rows are copied as they are.
bool SameLayoutAsRows(const XImage& image);

// Copies the rectangle (x, y, width, height), already inside both, from rows into image at the
// same place, converting each pixel when the layouts differ.
void CopyIntoImage(const PixelRows& rows, int32_t x, int32_t y, int32_t width, int32_t height, XImage& image);

class Presenter
{
public:
    // completionType is the connection's ShmCompletion event type, -1 without shared memory.
    Presenter(Display* display, Drawable drawable, Visual* visual, int depth, int completionType);
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    bool present(const PixelRows& rows, int32_t x, int32_t y, int32_t width, int32_t height);
    // The server has finished reading the segment (a completion of an earlier image is old news).
    void completed(ShmSeg segmentId)
    {
        if (shared != nullptr && segmentId == segment.shmseg)
            sharedBusy = false;
    }
    bool lastWasShared() const { return lastShared; }

private:
    bool prepareShared(int32_t width, int32_t height);
    bool preparePlain(int32_t width, int32_t height);
    void dropShared();
    void dropPlain();

    Display* display;
    Drawable drawable;
    Visual* visual;
    int depth;
    GC gc;
    bool sharedUsable;
    XImage* shared = nullptr;
    XShmSegmentInfo segment{};
    // Between a shared put and its completion the server may still be reading the segment:
    // presents in that time go through the plain image instead of writing over it.
    bool sharedBusy = false;
    XImage* plain = nullptr;
    std::vector<char> plainPixels;
    bool lastShared = false;
};

} // namespace detail
} // namespace x11
} // namespace os
