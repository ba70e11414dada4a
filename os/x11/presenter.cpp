#include "os/x11/presenter.h"

#include "os/x11/error_trap.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <cstring>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace os
{
namespace x11
{
namespace detail
{
namespace
{

// One colour channel (0..255) placed in a visual's mask, scaled to the mask's width.
unsigned long Channel(unsigned int value, unsigned long mask)
{
    if (mask == 0)
        return 0;
    const int shift = __builtin_ctzl(mask);
    const unsigned long maximum = mask >> shift;
    return ((value * maximum + 127) / 255) << shift;
}

} // namespace

bool SameLayoutAsRows(const XImage& image)
{
    // Our rows hold each pixel as a little-endian word 0xAARRGGBB.
    return image.bits_per_pixel == 32 && image.byte_order == LSBFirst && image.red_mask == 0xFF0000 &&
           image.green_mask == 0xFF00 && image.blue_mask == 0xFF;
}

void CopyIntoImage(const PixelRows& rows, int32_t x, int32_t y, int32_t width, int32_t height, XImage& image)
{
    const bool same = SameLayoutAsRows(image);
    for (int32_t row = y; row < y + height; ++row)
    {
        const uint8_t* from = rows.top + rows.stride * row + static_cast<ptrdiff_t>(x) * 4;
        if (same)
        {
            std::memcpy(image.data + static_cast<ptrdiff_t>(image.bytes_per_line) * row +
                            static_cast<ptrdiff_t>(x) * 4,
                        from, static_cast<size_t>(width) * 4);
            continue;
        }
        for (int32_t column = x; column < x + width; ++column, from += 4)
        {
            const unsigned long pixel = Channel(from[2], image.red_mask) |
                                        Channel(from[1], image.green_mask) |
                                        Channel(from[0], image.blue_mask);
            XPutPixel(&image, column, row, pixel);
        }
    }
}

Presenter::Presenter(Display* display, Drawable drawable, Visual* visual, int depth, int completionType)
    : display(display), drawable(drawable), visual(visual), depth(depth), sharedUsable(completionType >= 0)
{
    gc = XCreateGC(display, drawable, 0, nullptr);
    XSetGraphicsExposures(display, gc, False);
}

Presenter::~Presenter()
{
    dropShared();
    dropPlain();
    XFreeGC(display, gc);
}

bool Presenter::present(const PixelRows& rows, int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (rows.top == nullptr || rows.width <= 0 || rows.height <= 0)
        return false;
    const int32_t left = std::max(x, 0);
    const int32_t top = std::max(y, 0);
    const int32_t right = std::min(rows.width, x + std::max(width, 0));
    const int32_t bottom = std::min(rows.height, y + std::max(height, 0));
    if (right <= left || bottom <= top)
        return true;
    const auto w = static_cast<unsigned int>(right - left);
    const auto h = static_cast<unsigned int>(bottom - top);
    if (sharedUsable && !sharedBusy && prepareShared(rows.width, rows.height))
    {
        CopyIntoImage(rows, left, top, right - left, bottom - top, *shared);
        // The completion event tells when the server is done reading the segment.
        XShmPutImage(display, drawable, gc, shared, left, top, left, top, w, h, True);
        sharedBusy = true;
        lastShared = true;
        XFlush(display);
        return true;
    }
    if (!preparePlain(rows.width, rows.height))
        return false;
    CopyIntoImage(rows, left, top, right - left, bottom - top, *plain);
    // XPutImage has copied the pixels into the request when it returns.
    XPutImage(display, drawable, gc, plain, left, top, left, top, w, h);
    lastShared = false;
    XFlush(display);
    return true;
}

bool Presenter::prepareShared(int32_t width, int32_t height)
{
    if (shared != nullptr && shared->width == width && shared->height == height)
        return true;
    // The server reads a segment before it handles a later detach of it, so an image it may
    // still be reading can go.
    dropShared();
    XImage* image =
        XShmCreateImage(display, visual, static_cast<unsigned int>(depth), ZPixmap, nullptr, &segment,
                        static_cast<unsigned int>(width), static_cast<unsigned int>(height));
    if (image == nullptr)
    {
        sharedUsable = false;
        return false;
    }
    const size_t bytes = static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(image->height);
    segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    void* address = segment.shmid >= 0 ? shmat(segment.shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
    if (address == reinterpret_cast<void*>(-1))
    {
        if (segment.shmid >= 0)
            shmctl(segment.shmid, IPC_RMID, nullptr);
        XDestroyImage(image);
        sharedUsable = false;
        return false;
    }
    segment.shmaddr = image->data = static_cast<char*>(address);
    segment.readOnly = False;
    // A server that cannot reach the segment (another machine, another IPC namespace) answers
    // the attach with an error, which the trap takes.
    const unsigned long mark = NextRequest(display);
    const bool attached = XShmAttach(display, &segment) != 0;
    XSync(display, False);
    // Marked for removal now, the segment goes when both sides have detached, also if we end
    // without detaching.
    shmctl(segment.shmid, IPC_RMID, nullptr);
    if (!attached || ErrorSince(mark))
    {
        shmdt(segment.shmaddr);
        image->data = nullptr;
        XDestroyImage(image);
        segment = XShmSegmentInfo{};
        sharedUsable = false;
        return false;
    }
    shared = image;
    sharedBusy = false;
    return true;
}

bool Presenter::preparePlain(int32_t width, int32_t height)
{
    if (plain != nullptr && plain->width == width && plain->height == height)
        return true;
    dropPlain();
    XImage* image = XCreateImage(display, visual, static_cast<unsigned int>(depth), ZPixmap, 0, nullptr,
                                 static_cast<unsigned int>(width), static_cast<unsigned int>(height), 32, 0);
    if (image == nullptr)
        return false;
    plainPixels.assign(static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(image->height), 0);
    image->data = plainPixels.data();
    plain = image;
    return true;
}

void Presenter::dropShared()
{
    if (shared == nullptr)
        return;
    XShmDetach(display, &segment);
    shmdt(segment.shmaddr);
    // The pixels are the segment's, not Xlib's to free.
    shared->data = nullptr;
    XDestroyImage(shared);
    shared = nullptr;
    segment = XShmSegmentInfo{};
    sharedBusy = false;
}

void Presenter::dropPlain()
{
    if (plain == nullptr)
        return;
    plain->data = nullptr;
    XDestroyImage(plain);
    plain = nullptr;
    plainPixels.clear();
}

} // namespace detail
} // namespace x11
} // namespace os
