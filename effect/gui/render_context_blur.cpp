// The render context's blur, in a file of its own: GCC 12 takes the stack blur's reuse of its work
// array (AGG frees the old block, then allocates and uses a new one) for a use after free, and
// the warning is switched off for this file only (see CMakeLists.txt).

#include "effect/gui/render_context.h"

#include "agg_blur.h"

#include <algorithm>
#include <cmath>

namespace Tessim
{

namespace
{

// round(r), within what the stack blur does: 0 (that direction left as it is) to 254.
unsigned BlurRadius(double r)
{
    if (!(r > 0.0))
        return 0;
    if (r >= 254.0)
        return 254;
    return static_cast<unsigned>(static_cast<int>(r + 0.5));
}

} // namespace

void RenderContext::blur(int x1, int y1, int x2, int y2, double rx, double ry)
{
    if (!hasPixels() || !std::isfinite(rx) || !std::isfinite(ry))
        return;
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, static_cast<int>(buffer.width()) - 1);
    y2 = std::min(y2, static_cast<int>(buffer.height()) - 1);
    if (!(x1 < x2 && y1 < y2))
        return;
    // A view of just the rectangle; with rows running upwards in memory it starts at its last row.
    agg::rendering_buffer view(plainFormat.pix_ptr(x1, buffer.stride() < 0 ? y2 : y1),
                               static_cast<unsigned>(x2 - x1 + 1), static_cast<unsigned>(y2 - y1 + 1),
                               buffer.stride());
    PlainBgraPixelFormat pixels(view);
    agg::stack_blur_rgba32(pixels, BlurRadius(rx), BlurRadius(ry));
}

} // namespace Tessim
