#include "effect/gui/multi_display.h"

namespace Tessim
{

void SetFrameReady(CMultiDisplay& display, bool ready)
{
    display.frameReady = ready;
}

} // namespace Tessim
