#include "effect/gui/anim_knob.h"

#include "effect/gui/bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Tessim
{

CAnimKnob::CAnimKnob(const CRect& size, CControlListener* listener, int32_t tag, int32_t subPixmaps,
                     double heightOfOneImage, CBitmap* background, const CPoint& offset)
    : CKnob(size, listener, tag, background, offset)
{
    this->subPixmaps = subPixmaps;
    this->heightOfOneImage = heightOfOneImage;
    if (background != nullptr && heightOfOneImage != 0.0)
        countFrames();
    inset = 0;
}

CAnimKnob::CAnimKnob(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
                     const CPoint& offset)
    : CKnob(size, listener, tag, background, offset)
{
    heightOfOneImage = size.getHeight();
    countFrames();
    inset = 0;
}

void CAnimKnob::countFrames()
{
    if (background == nullptr || heightOfOneImage == 0.0)
    {
        subPixmaps = 0;
        return;
    }
    // A 16-bit count, as the strip's height allows no more frames than that.
    const double frames = std::trunc(background->getHeight() / heightOfOneImage);
    subPixmaps = std::isfinite(frames) ? static_cast<int16_t>(std::clamp(frames, -32768.0, 32767.0)) : 0;
}

void CAnimKnob::setHeightOfOneImage(const double& height)
{
    heightOfOneImage = height;
    if (background != nullptr && height != 0.0)
        countFrames();
}

void CAnimKnob::draw(CDrawContext* context)
{
    CPoint source;
    const float v = std::isfinite(static_cast<float>(value)) ? static_cast<float>(value) : 0.0f;
    // Without frames to choose from, the first one.
    if (v >= 0.0f && heightOfOneImage > 0.0 && subPixmaps >= 2)
    {
        const double h = heightOfOneImage;
        const double last = h * (subPixmaps - 1);
        double y = (inverseBitmap ? 1.0f - v : v) * static_cast<float>(last);
        // Down to the top of the frame the value falls in.
        for (int32_t i = 0; i < subPixmaps; ++i)
        {
            const double frameTop = i * h;
            if (frameTop > y)
            {
                y = std::max(frameTop - h, 0.0);
                break;
            }
        }
        source.y = y;
    }
    if (background != nullptr)
    {
        if (transparency)
            background->drawTransparent(context, size, source);
        else
            background->draw(context, size, source);
    }
    valueToPoint(lastDrawnPoint);
    setDirty(false);
}

bool CAnimKnob::isDirty() const
{
    CPoint point;
    valueToPoint(point);
    if (!dirty && !(point != lastDrawnPoint))
        return false;
    return CKnob::isDirty();
}

bool CAnimKnob::isTypeOf(const char* className) const
{
    if (className != nullptr && std::strcmp(className, "CAnimKnob") == 0)
        return true;
    return CKnob::isTypeOf(className);
}

CView* CAnimKnob::newCopy() const
{
    return new CAnimKnob(*this);
}

const char* CAnimKnob::getClassName() const
{
    return "CAnimKnob";
}

} // namespace Tessim
