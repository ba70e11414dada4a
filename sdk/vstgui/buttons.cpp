#include "sdk/vstgui/buttons.h"

#include "sdk/vstgui/bitmap.h"

#include <cstring>

namespace VSTGUI
{

CMovieButton::CMovieButton(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
                           const CPoint& offset)
    : CControl(size, listener, tag, background), offset(offset),
      heightOfOneImage(background != nullptr ? background->getHeight() / 2 : 0)
{
}

void CMovieButton::drawPicture(CDrawContext* context, int32_t picture)
{
    if (getBackground() != nullptr)
        getBackground()->draw(context, size, CPoint(offset.x, offset.y + picture * heightOfOneImage));
    setDirty(false);
}

void CMovieButton::draw(CDrawContext* context)
{
    drawPicture(context, pictureFor(getValue()));
}

bool CMovieButton::isDirty() const
{
    return CView::isDirty() || pictureFor(getValue()) != pictureFor(drawnValue());
}

bool CMovieButton::isTypeOf(const char* type) const
{
    return (type != nullptr && std::strcmp(type, "CMovieButton") == 0) || CControl::isTypeOf(type);
}

COnOffButton::COnOffButton(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background)
    : CControl(size, listener, tag, background)
{
}

void COnOffButton::draw(CDrawContext* context)
{
    if (getBackground() != nullptr)
        getBackground()->draw(context, size,
                              CPoint(0, getValue() != 0.0f ? getBackground()->getHeight() / 2 : 0));
    setDirty(false);
}

CMouseEventResult COnOffButton::onMouseDown(CPoint& /*where*/, const CButtonState& buttons)
{
    if (!(buttons & kLButton))
        return kMouseEventNotHandled;
    beginEdit();
    setValue(getValue() != 0.0f ? getMin() : getMax());
    valueChanged();
    endEdit();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

bool COnOffButton::isDirty() const
{
    return CView::isDirty() || (getValue() != 0.0f) != (drawnValue() != 0.0f);
}

bool COnOffButton::isTypeOf(const char* type) const
{
    return (type != nullptr && std::strcmp(type, "COnOffButton") == 0) || CControl::isTypeOf(type);
}

} // namespace VSTGUI
