#include "effect/gui/x_button.h"

#include "effect/gui/draw_context.h"
#include "effect/gui/tint_colors.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace Tessim
{

void CXButton::CInfo::construct()
{
    object = new (std::nothrow) CXButton(*this);
}

CXButton::CXButton(const CInfo& record)
    : CControl(record.size, nullptr, 0), points{size.getTopLeft(), size.getBottomRight(), size.getTopRight(),
                                                size.getBottomLeft()}
{
    std::copy(record.windows, record.windows + kWindowCount, windows);
    setVisibilityParameter(record.visibilityParameter);
}

CXButton::CXButton(const CXButton& other)
    : CControl(other),
      pressed(other.pressed), points{other.points[0], other.points[1], other.points[2], other.points[3]}
{
    std::copy(other.windows, other.windows + kWindowCount, windows);
}

void CXButton::draw(CDrawContext* context)
{
    context->setClipRect(size);
    context->setLineWidth(2.0);
    context->setFrameColor(pressed ? TintColor200 : TintColor120);
    context->moveTo(points[0]);
    context->lineTo(points[1]);
    context->moveTo(points[2]);
    context->lineTo(points[3]);
}

int32_t CXButton::onMouseDown(CPoint&, const int32_t& buttons)
{
    if ((buttons & MouseLeft) != 0)
    {
        pressed = true;
        setDirty(true);
    }
    return MouseEventHandled;
}

int32_t CXButton::onMouseUp(CPoint&, const int32_t&)
{
    if (pressed)
    {
        for (CCloseableWindow* window : windows)
        {
            if (window != nullptr)
                window->close();
        }
    }
    pressed = false;
    setDirty(true);
    return MouseEventHandled;
}

bool CXButton::isTypeOf(const char* className) const
{
    if (className != nullptr && std::strcmp(className, "CXButton") == 0)
        return true;
    return CControl::isTypeOf(className);
}

CView* CXButton::newCopy() const
{
    return new (std::nothrow) CXButton(*this);
}

const char* CXButton::getClassName() const
{
    return "CXButton";
}

} // namespace Tessim
