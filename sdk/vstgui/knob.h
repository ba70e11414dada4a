#pragma once
// Knobs of the kit. IMultiBitmapControl describes a filmstrip: a bitmap of equal pictures
// stacked from the top, each as high as the control. CKnob holds what every knob shares: the
// fine-drag zoom factor and the value for a point around its centre (its scale runs clockwise
// over 270 degrees from the lower left to the lower right). CAnimKnob shows its value as one
// picture of its filmstrip background.
//
// Threads: the host's GUI thread.

#include "sdk/vstgui/control.h"

#include <cstdint>

namespace VSTGUI
{

class IMultiBitmapControl
{
public:
    virtual ~IMultiBitmapControl() = default;

    void setHeightOfOneImage(CCoord height) { heightOfOneImage = height; }
    CCoord getHeightOfOneImage() const { return heightOfOneImage; }
    void setNumSubPixmaps(int32_t count) { subPixmaps = count; }
    int32_t getNumSubPixmaps() const { return subPixmaps; }

protected:
    CCoord heightOfOneImage = 0;
    int32_t subPixmaps = 0;
};

class CKnob : public CControl
{
public:
    CKnob(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background, CBitmap* handle,
          const CPoint& offset = CPoint());
    ~CKnob() override;

    void setZoomFactor(float factor) { zoomFactor = factor; }
    float getZoomFactor() const { return zoomFactor; }
    // The value (minimum .. maximum) whose mark on the scale points at where (in the parent's
    // coordinates); points in the gap below the scale give the nearer end.
    float valueFromPoint(const CPoint& where) const;

    bool isTypeOf(const char* type) const override;

protected:
    CBitmap* handle = nullptr;
    CPoint offset;
    float zoomFactor = 1.5f;
};

class CAnimKnob : public CKnob, public IMultiBitmapControl
{
public:
    // The pictures are the background's, each size's height high.
    CAnimKnob(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
              const CPoint& offset = CPoint());

    void setInverseBitmap(bool inverse) { inverseBitmap = inverse; }
    void draw(CDrawContext* context) override;
    bool isTypeOf(const char* type) const override;

protected:
    bool inverseBitmap = false;
};

} // namespace VSTGUI
