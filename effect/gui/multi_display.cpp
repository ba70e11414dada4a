#include "effect/gui/multi_display.h"

namespace Tessim
{

void SetFrameReady(CMultiDisplay& display, bool ready)
{
    display.frameReady.store(ready, std::memory_order_release);
}

} // namespace Tessim
