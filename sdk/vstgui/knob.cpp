#include "sdk/vstgui/knob.h"

#include "sdk/vstgui/bitmap.h"

#include <cmath>
#include <cstring>

namespace VSTGUI
{

namespace
{

constexpr double kPi = 3.14159265358979323846;
// The scale starts at the lower left (225 degrees counter-clockwise from the right) and runs
// clockwise over three quarters of the circle.
constexpr double kStartAngle = 1.25 * kPi;
constexpr double kRangeAngle = 1.5 * kPi;

} // namespace

CKnob::CKnob(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background, CBitmap* handle,
             const CPoint& offset)
    : CControl(size, listener, tag, background), handle(handle), offset(offset)
{
    if (handle != nullptr)
        handle->remember();
}

CKnob::~CKnob()
{
    if (handle != nullptr)
        handle->forget();
}

float CKnob::valueFromPoint(const CPoint& where) const
{
    const double dx = where.x - (size.left + size.right) / 2.0;
    const double dy = (size.top + size.bottom) / 2.0 - where.y;
    // The clockwise angle from the start of the scale, 0 .. 2 pi.
    double angle = kStartAngle - std::atan2(dy, dx);
    angle = std::fmod(angle + 4.0 * kPi, 2.0 * kPi);
    double share = angle / kRangeAngle;
    if (share > 1.0)
        share = angle < (kRangeAngle + 2.0 * kPi) / 2.0 ? 1.0 : 0.0;
    return static_cast<float>(getMin() + share * (getMax() - getMin()));
}

bool CKnob::isTypeOf(const char* type) const
{
    return (type != nullptr && std::strcmp(type, "CKnob") == 0) || CControl::isTypeOf(type);
}

CAnimKnob::CAnimKnob(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
                     const CPoint& offset)
    : CKnob(size, listener, tag, background, nullptr, offset)
{
    heightOfOneImage = size.getHeight();
    subPixmaps =
        background != nullptr && heightOfOneImage > 0 ? background->getHeight() / heightOfOneImage : 0;
}

void CAnimKnob::draw(CDrawContext* context)
{
    if (getBackground() != nullptr && subPixmaps > 0)
    {
        const float range = getMax() - getMin();
        float share = range > 0.0f ? (getValue() - getMin()) / range : 0.0f;
        if (inverseBitmap)
            share = 1.0f - share;
        int32_t frame = static_cast<int32_t>(share * static_cast<float>(subPixmaps - 1) + 0.5f);
        frame = frame < 0 ? 0 : (frame >= subPixmaps ? subPixmaps - 1 : frame);
        getBackground()->draw(context, size, CPoint(offset.x, offset.y + frame * heightOfOneImage));
    }
    setDirty(false);
}

bool CAnimKnob::isTypeOf(const char* type) const
{
    return (type != nullptr && std::strcmp(type, "CAnimKnob") == 0) || CKnob::isTypeOf(type);
}

} // namespace VSTGUI
