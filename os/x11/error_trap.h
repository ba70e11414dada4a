#pragma once
// The X error handler of the library (inside the layer). Xlib keeps one error handler for the
// whole process, and its default ends the process: an error caused by a window the host has
// just destroyed would end the host. While our connection is open, ours takes the errors of our
// connection (recorded for the layer to act on) and hands every other connection's errors to
// the handler that was installed before it.

#include <X11/Xlib.h>

#include <cstddef>
#include <cstdint>

namespace os
{
namespace x11
{
namespace detail
{

struct TrappedError
{
    unsigned long serial;
    unsigned long resource;
    unsigned char code;
    unsigned char request;
};

// Our connection opens: its errors are taken from now on. The handler goes in front of the one
// that is current, unless it is still in the chain from an earlier connection (see
// ReleaseErrors): putting it in front again would make two handlers call each other.
void TrapErrors(Display* display);

// Our connection closes: the handler forgets it and is taken out of the chain only when it is
// still the current one. Otherwise a later handler may call it, so the library stays loaded.
void ReleaseErrors();

// Every error taken so far is numbered from 0; only the newest are kept.
uint32_t TrappedErrorCount();
// The error numbered index, when it is still kept.
bool TrappedErrorAt(uint32_t index, TrappedError& error);
// True when an error of a request at or after serial has been taken (after an XSync).
bool ErrorSince(unsigned long serial);

} // namespace detail
} // namespace x11
} // namespace os
