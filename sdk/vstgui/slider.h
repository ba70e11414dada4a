#pragma once
// CSlider: a handle bitmap that travels over the slider's rectangle. The constructor takes the
// handle's first and last position (left and right for a horizontal slider, top and bottom of
// the handle's travel for a vertical one, in the parent's coordinates); with kBottom the minimum
// lies at the far end of the travel. It draws its background bitmap (if any), then the handle,
// and only redraws when the handle lands on another pixel.
//
// Threads: the host's GUI thread.

#include "sdk/vstgui/control.h"

#include <cstdint>

namespace VSTGUI
{

class CSlider : public CControl
{
public:
    CSlider(const CRect& size, CControlListener* listener, int32_t tag, CCoord minPosition,
            CCoord maxPosition, CBitmap* handle, CBitmap* background, const CPoint& offset = CPoint(),
            int32_t style = kLeft | kHorizontal);
    ~CSlider() override;

    void setFreeClick(bool freeClick) { freeClick_ = freeClick; }
    bool getFreeClick() const { return freeClick_; }
    int32_t getStyle() const { return style; }
    // Pixels the handle travels over the whole range.
    CCoord getHandleRange() const { return rangeHandle; }
    // The handle's rectangle for value, in the parent's coordinates.
    CRect handleRect(float value) const;

    void draw(CDrawContext* context) override;
    bool isDirty() const override;
    bool isTypeOf(const char* type) const override;

protected:
    // The handle's distance from the start of its travel for value, in whole pixels.
    CCoord handlePosition(float value) const;

    CBitmap* handle;
    CPoint offset;            // of the background picture
    CPoint offsetHandle;      // where the handle's travel starts, from the slider's corner
    CCoord widthOfSlider = 0; // the handle's size
    CCoord heightOfSlider = 0;
    CCoord rangeHandle = 0;
    int32_t style;

private:
    bool freeClick_ = true;
};

} // namespace VSTGUI
