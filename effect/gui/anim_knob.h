#pragma once
// A knob drawn as one frame of a film strip: the background picture holds the frames from the
// minimum (top) to the maximum (bottom), or the other way round when inverted.
//
// A strip without frames (a frame height of 0 or less, or fewer than two frames) shows its first
// frame: no value selects another.
//
// Threads: GUI thread only.

#include "effect/gui/knob.h"
#include "effect/gui/multi_bitmap_control.h"

#include <cstdint>

namespace Tessim
{

class CAnimKnob : public CKnob, public IMultiBitmapControl
{
public:
    // subPixmaps frames of heightOfOneImage; with a background and a frame height other than 0,
    // as many frames as the picture holds.
    CAnimKnob(const CRect& size, CControlListener* listener, int32_t tag, int32_t subPixmaps,
              double heightOfOneImage, CBitmap* background, const CPoint& offset = CPoint());
    // Frames as high as the knob.
    CAnimKnob(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
              const CPoint& offset = CPoint());
    CAnimKnob(const CAnimKnob& other) = default;

    void draw(CDrawContext* context) override;
    // Dirty while the value's handle point differs from the one last drawn, or as a control.
    bool isDirty() const override;
    bool isTypeOf(const char* className) const override;
    CView* newCopy() const override;
    const char* getClassName() const override;

    void setHeightOfOneImage(const double& height) override;
    virtual void setInverseBitmap(bool inverse) { inverseBitmap = inverse; }
    virtual bool getInverseBitmap() const { return inverseBitmap; }

protected:
    // The frame count of the background at the frame height (none without either).
    void countFrames();

    bool inverseBitmap = false;
    CPoint lastDrawnPoint;
};

} // namespace Tessim
