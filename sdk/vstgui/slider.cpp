#include "sdk/vstgui/slider.h"

#include "sdk/vstgui/bitmap.h"

#include <cmath>
#include <cstring>

namespace VSTGUI
{

CSlider::CSlider(const CRect& size, CControlListener* listener, int32_t tag, CCoord minPosition,
                 CCoord maxPosition, CBitmap* handle, CBitmap* background, const CPoint& offset,
                 int32_t style)
    : CControl(size, listener, tag, background), handle(handle), offset(offset), style(style)
{
    if (handle != nullptr)
    {
        handle->remember();
        widthOfSlider = handle->getWidth();
        heightOfSlider = handle->getHeight();
    }
    rangeHandle = maxPosition - minPosition;
    if (style & kVertical)
        offsetHandle = CPoint(0, minPosition - size.top);
    else
        offsetHandle = CPoint(minPosition - size.left, 0);
}

CSlider::~CSlider()
{
    if (handle != nullptr)
        handle->forget();
}

CCoord CSlider::handlePosition(float value) const
{
    const float range = getMax() - getMin();
    float share = range > 0.0f ? (value - getMin()) / range : 0.0f;
    share = share < 0.0f ? 0.0f : (share > 1.0f ? 1.0f : share);
    const bool fromFarEnd = (style & kVertical) ? (style & kBottom) != 0 : (style & kRight) != 0;
    if (fromFarEnd)
        share = 1.0f - share;
    return static_cast<CCoord>(std::floor(share * static_cast<float>(rangeHandle)));
}

CRect CSlider::handleRect(float value) const
{
    const CCoord position = handlePosition(value);
    CRect rect(size.left + offsetHandle.x, size.top + offsetHandle.y, 0, 0);
    if (style & kVertical)
        rect.offset(0, position);
    else
        rect.offset(position, 0);
    rect.right = rect.left + widthOfSlider;
    rect.bottom = rect.top + heightOfSlider;
    return rect;
}

void CSlider::draw(CDrawContext* context)
{
    if (getBackground() != nullptr)
        getBackground()->draw(context, size, offset);
    if (handle != nullptr)
        handle->draw(context, handleRect(getValue()));
    setDirty(false);
}

bool CSlider::isDirty() const
{
    return CView::isDirty() || handlePosition(getValue()) != handlePosition(drawnValue());
}

bool CSlider::isTypeOf(const char* type) const
{
    return (type != nullptr && std::strcmp(type, "CSlider") == 0) || CControl::isTypeOf(type);
}

} // namespace VSTGUI
