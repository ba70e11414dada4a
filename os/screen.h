#pragma once
// The size of the desktop.

#include <cstdint>

namespace os
{

// The size of the whole X11 screen (all monitors together); false and 0 x 0 without a display.
bool VirtualScreenSize(int32_t& width, int32_t& height);

} // namespace os
