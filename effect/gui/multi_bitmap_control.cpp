/*
 * Sets the frame height to the view's own; an object that is no view keeps its value.
 */
#include "effect/gui/multi_bitmap_control.h"

#include "effect/gui/view.h"

namespace Tessim
{

void IMultiBitmapControl::autoComputeHeightOfOneImage()
{
    if (const CView* view = dynamic_cast<const CView*>(this))
        heightOfOneImage = view->getViewSize().getHeight();
}

} // namespace Tessim
