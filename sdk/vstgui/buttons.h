#pragma once
// Two-picture buttons of the kit: a background of two pictures stacked (off above, on below),
// each half the bitmap's height. COnOffButton switches between them with a left click and tells
// its listener; CMovieButton shows picture 1 whenever its value is not 0 and leaves the mouse to
// the classes built on it. Both redraw only when the picture they show changes.
//
// Threads: the host's GUI thread.

#include "sdk/vstgui/control.h"

#include <cstdint>

namespace VSTGUI
{

class CMovieButton : public CControl
{
public:
    CMovieButton(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
                 const CPoint& offset = CPoint());

    CCoord getHeightOfOneImage() const { return heightOfOneImage; }
    void draw(CDrawContext* context) override;
    bool isDirty() const override;
    bool isTypeOf(const char* type) const override;

protected:
    // The picture (0 or 1) shown for value.
    virtual int32_t pictureFor(float value) const { return value != 0.0f ? 1 : 0; }
    void drawPicture(CDrawContext* context, int32_t picture);

    CPoint offset;
    CCoord heightOfOneImage = 0;
};

class COnOffButton : public CControl
{
public:
    COnOffButton(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background);

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    bool isDirty() const override;
    bool isTypeOf(const char* type) const override;
};

} // namespace VSTGUI
