#include "effect/editor/attached_window.h"

#include "effect/framework/parameter.h"
#include "effect/framework/parameter_change_listener.h"
#include "effect/gui/animation_clock.h"
#include "effect/gui/curve_functions.h"
#include "effect/gui/draw_context.h"
#include "effect/gui/render_context.h"
#include "effect/gui/startup_fonts.h"
#include "effect/gui/tint_colors.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace Tessim
{

namespace
{

RenderContext::Rgba ToRgba(const CColor& c)
{
    return RenderContext::Rgba(c.red, c.green, c.blue, c.alpha);
}

// Each edge on the centre of the pixel it lies in. Unlike snapToPixelCenters this keeps an edge
// that is on a centre already, so the drawn panel of a window at rest is its (snapped) tab or
// open rectangle itself, not one pixel beside it.
CRect OnPixelCentres(const CRect& rect)
{
    return CRect(std::floor(rect.left) + 0.5, std::floor(rect.top) + 0.5, std::floor(rect.right) + 0.5,
                 std::floor(rect.bottom) + 0.5);
}

std::unique_ptr<char[]> CopyText(const char* text)
{
    if (text == nullptr)
        return nullptr;
    const size_t length = std::strlen(text);
    std::unique_ptr<char[]> copy(new (std::nothrow) char[length + 1]);
    if (copy != nullptr)
        std::memcpy(copy.get(), text, length + 1);
    return copy;
}

} // namespace

void Tessim_AttachedWindow::CInfo::construct()
{
    object = new (std::nothrow) Tessim_AttachedWindow(*this);
}

Tessim_AttachedWindow::Tessim_AttachedWindow(const CInfo& record)
    : CControl(record.size, nullptr, 0), windowIndex(record.windowIndex), squareSize(record.squareSize),
      side(record.side), openRect(record.size), closedRect(record.closedRect)
{
    setVisibilityParameter(record.visibilityParameter);
    setCaption(record.caption);
    openRect.snapToPixelCenters();
    closedRect.snapToPixelCenters();
    CRect whole = openRect;
    whole.unite(closedRect);
    size = whole;
    updateToggleSquare();
    currentRect = closedRect;
    updateMouseableArea();
    setDirty(true);
    selector = record.selector;
    if (selector != nullptr)
        listenTo(selector);
}

Tessim_AttachedWindow::~Tessim_AttachedWindow()
{
    releaseDials();
    leaveParameters();
}

void Tessim_AttachedWindow::releaseDials()
{
    capturedChild = nullptr;
    for (Tessim_MiniDial* dial : dials)
        dial->forget();
    dials.clear();
    slotDials.clear();
}

void Tessim_AttachedWindow::leaveParameters()
{
    for (Tovrik::CParameter* followed : listened)
    {
        // The control's own links are left by the control's part below.
        if (followed != visibilityParameter && followed != activeParameter)
            Tovrik::ParameterChangeListener::detach(this, followed);
    }
    listened.clear();
    CControl::leaveParameters();
}

void Tessim_AttachedWindow::listenTo(Tovrik::CParameter* followed)
{
    if (followed == nullptr)
        return;
    // One registration per parameter: a detach takes every entry of the window at once.
    const bool listening = std::find(listened.begin(), listened.end(), followed) != listened.end();
    if (!listening)
        listened.push_back(followed);
    if (listening || followed == visibilityParameter || followed == activeParameter)
        parameterChanged(followed);
    else
        Tovrik::ParameterChangeListener::attach(this, followed);
}

void Tessim_AttachedWindow::refreshFromParameters()
{
    CControl::refreshFromParameters();
    for (Tovrik::CParameter* followed : listened)
        parameterChanged(followed);
}

void Tessim_AttachedWindow::parameterChanged(Tovrik::CParameter* changed)
{
    if (changed != nullptr && changed == selector)
    {
        if (SelectorIndex(selector->value) != windowIndex)
            close();
        return;
    }
    CControl::parameterChanged(changed);
}

int32_t Tessim_AttachedWindow::SelectorIndex(float value)
{
    const float index = std::floor(value + 0.1f);
    if (!(index > -2147483648.0f))
        return INT32_MIN;
    if (!(index < 2147483647.0f))
        return INT32_MAX;
    return static_cast<int32_t>(index);
}

bool Tessim_AttachedWindow::Inside(const CRect& rect, const CPoint& where)
{
    return where.x >= rect.left && where.x < rect.right && where.y >= rect.top && where.y < rect.bottom;
}

Tessim_MiniDial* Tessim_AttachedWindow::getDial(int32_t index) const
{
    return index >= 0 && index < getDialCount() ? dials[static_cast<size_t>(index)] : nullptr;
}

Tessim_MiniDial* Tessim_AttachedWindow::getSlotDial(int32_t slot) const
{
    return slot >= 0 && static_cast<size_t>(slot) < slotDials.size() ? slotDials[static_cast<size_t>(slot)]
                                                                     : nullptr;
}

Tovrik::CParameter* Tessim_AttachedWindow::slotParameter(int32_t slot) const
{
    return slot >= 0 && static_cast<size_t>(slot) < slotParameters.size()
               ? slotParameters[static_cast<size_t>(slot)]
               : nullptr;
}

// Open and close

void Tessim_AttachedWindow::setOpen(bool flag)
{
    updateToggleSquare();
    open = flag;
    if (flag && selector != nullptr)
    {
        float index = static_cast<float>(windowIndex);
        index = std::min(index, static_cast<float>(selector->max));
        index = std::max(index, static_cast<float>(selector->min));
        selector->value = index;
        Tovrik::ParameterBroadcastChange(selector, this);
    }
    updateMouseableArea();
    setDirty(true);
}

void Tessim_AttachedWindow::close()
{
    updateToggleSquare();
    open = false;
    updateMouseableArea();
    setDirty(true);
}

void Tessim_AttachedWindow::setSquareSize(double newSize)
{
    squareSize = newSize;
    updateToggleSquare();
    setDirty(true);
}

void Tessim_AttachedWindow::setColor(const CColor& color)
{
    windowColor = color;
    updateToggleSquare();
    setDirty(true);
}

void Tessim_AttachedWindow::setSide(int32_t newSide)
{
    side = newSide;
    updateToggleSquare();
    setDirty(true);
}

void Tessim_AttachedWindow::setOpacity(int32_t newOpacity)
{
    opacity = newOpacity;
    updateToggleSquare();
    setDirty(true);
}

void Tessim_AttachedWindow::setCaption(const char* text)
{
    caption = CopyText(text);
}

void Tessim_AttachedWindow::updateToggleSquare()
{
    const double s = squareSize + 4.0;
    CRect square = s > 0.0 ? CRect(0.0, 0.0, s, s) : CRect(s, s, 0.0, 0.0);
    if (side == 0 || side == 2)
        square.offset(closedRect.right - s - 2.0 - square.left, closedRect.top - square.top);
    else
        square.offset(closedRect.left - square.left, closedRect.top - square.top);
    toggleSquare = square;
}

void Tessim_AttachedWindow::updateMouseableArea()
{
    mouseableArea = open ? openRect : closedRect;
}

bool Tessim_AttachedWindow::hitTest(const CPoint& where, const int32_t&)
{
    return Inside(open ? openRect : closedRect, where);
}

// The mouse

int32_t Tessim_AttachedWindow::onMouseDown(CPoint& where, const int32_t& buttons)
{
    // A press that comes while a dial still has the mouse (another button) ends that drag first:
    // its gesture gets its end whatever follows.
    if (capturedChild != nullptr)
    {
        Tessim_MiniDial* held = capturedChild;
        capturedChild = nullptr;
        CPoint at = where;
        held->onMouseUp(at, buttons);
    }
    if ((buttons & MouseLeft) != 0 && open && Inside(openRect, where))
    {
        for (Tessim_MiniDial* dial : dials)
        {
            if (!Inside(dial->getViewSize(), where))
                continue;
            CPoint at = where;
            const int32_t answer = dial->onMouseDown(at, buttons);
            if (answer == MouseEventHandled)
            {
                capturedChild = dial;
                return MouseEventHandled;
            }
            if (answer == MouseEventHandledNoFurtherEvents)
                return answer;
            break;
        }
    }
    if ((buttons & MouseLeft) != 0 && Inside(closedRect, where))
    {
        setOpen(!open);
        setDirty(true);
    }
    return MouseEventNotHandled;
}

int32_t Tessim_AttachedWindow::onMouseUp(CPoint& where, const int32_t& buttons)
{
    if (capturedChild != nullptr)
    {
        Tessim_MiniDial* held = capturedChild;
        capturedChild = nullptr;
        held->onMouseUp(where, buttons);
    }
    return MouseEventHandled;
}

int32_t Tessim_AttachedWindow::onMouseMoved(CPoint& where, const int32_t& buttons)
{
    if (capturedChild != nullptr)
        return capturedChild->onMouseMoved(where, buttons);
    if (hitTest(where, buttons))
    {
        updateValueDisplay();
        return MouseEventHandled;
    }
    return MouseEventNotImplemented;
}

bool Tessim_AttachedWindow::removed(CView* parent)
{
    if (capturedChild != nullptr)
    {
        Tessim_MiniDial* held = capturedChild;
        capturedChild = nullptr;
        CPoint at;
        held->onMouseUp(at, 0);
    }
    return CControl::removed(parent);
}

// Child dials

Tessim_MiniDial* Tessim_AttachedWindow::addDialRow(Tessim_MiniDial::CInfo& record,
                                                   Tovrik::CParameter* parameter, CFrame* dialFrame)
{
    if (parameter == nullptr)
        return nullptr;
    record.dialParameter = parameter;
    record.object = nullptr;
    record.construct();
    auto* dial = static_cast<Tessim_MiniDial*>(record.object);
    record.object = nullptr;
    record.size.offset(0.0, kRowHeight);
    if (dial == nullptr)
        return nullptr;
    if (dialFrame != nullptr)
        dial->setFrame(dialFrame);
    dials.push_back(dial);
    return dial;
}

Tessim_MiniDial::CInfo Tessim_AttachedWindow::columnRecord(double width, double left, double top,
                                                           double indicatorX) const
{
    Tessim_MiniDial::CInfo record;
    record.size = CRect(openRect.left + left, openRect.top + top, openRect.left + left + width,
                        openRect.top + top + 12.0);
    record.indicatorPosition = CPoint(indicatorX, 0.0);
    record.stepped = false;
    return record;
}

Tessim_MiniDial* Tessim_AttachedWindow::addSlotDial(int32_t slot, Tessim_MiniDial::CInfo& record,
                                                    Tovrik::CParameter* parameter, CFrame* dialFrame,
                                                    bool listen)
{
    if (slot < 0 || parameter == nullptr)
        return nullptr;
    const size_t at = static_cast<size_t>(slot);
    if (slotParameters.size() <= at)
    {
        slotParameters.resize(at + 1, nullptr);
        slotDials.resize(at + 1, nullptr);
    }
    slotParameters[at] = parameter;
    if (listen)
        listenTo(parameter);
    slotDials[at] = addDialRow(record, parameter, dialFrame);
    return slotDials[at];
}

void Tessim_AttachedWindow::drawDials(CDrawContext* context)
{
    for (Tessim_MiniDial* dial : dials)
    {
        dial->applyPendingChanges();
        dial->draw(context);
    }
}

// Drawing

void Tessim_AttachedWindow::setWindowFont(CDrawContext* context) const
{
    CFontDesc& font = StartupFont4();
    const double sharedSize = font.getSize();
    context->setFont(&font, static_cast<int>(squareSize));
    font.setSize(sharedSize);
}

void Tessim_AttachedWindow::draw(CDrawContext* context)
{
    if (context == nullptr)
        return;
    // Changes that came off the GUI thread since the frame's last idle pass.
    applyPendingChanges();

    context->setLineWidth(1.0);
    const CRect& target = open ? openRect : closedRect;
    ApproachRect(currentRect, target, AnimationStep(lastTick, AnimationTicks(context)));

    // Nothing of the window outside the animated rectangle (nor outside what the frame draws).
    CRect drawn = OnPixelCentres(currentRect);
    CRect clip;
    context->getClipRect(clip);
    clip.bound(drawn);
    context->setClipRect(clip);

    opacity = kDrawnOpacity;
    updateToggleSquare();
    setDirty(true);
    windowColor.alpha = static_cast<uint8_t>(std::min(opacity, 255));

    RenderContext* render = context->getRenderContext();
    const CPoint& shift = context->getOffset();
    // The panel blurs what lies under it while it is open or on its way; a window at rest in its
    // tab blurs nothing. The render context keeps the blur inside the back buffer.
    if (render != nullptr && currentRect != closedRect && clip.getWidth() > 0.0 && clip.getHeight() > 0.0)
        render->blur(static_cast<int>(clip.left + shift.x), static_cast<int>(clip.top + shift.y),
                     static_cast<int>(clip.right + shift.x), static_cast<int>(clip.bottom + shift.y),
                     kBlurRadius, kBlurRadius);

    context->setFillColor(windowColor);
    windowColor.alpha = static_cast<uint8_t>(std::min(opacity + kContentsOpacityBoost, 255));
    context->setFrameColor(TintColor200);
    context->setFontColor(TintColor200);

    if (render != nullptr)
    {
        render->setFillColor(ToRgba(context->getFillColor()));
        render->setLineColor(ToRgba(context->getFrameColor()));
        render->rectangle(drawn.left + shift.x, drawn.top + shift.y, drawn.right + shift.x,
                          drawn.bottom + shift.y);
    }

    setWindowFont(context);
    if (caption != nullptr)
        context->drawString(caption.get(),
                            CRect(currentRect.left, closedRect.top, currentRect.right, closedRect.bottom),
                            true, TextAlignCenter);
    drawArrow(context);

    if (open || currentRect != target)
        drawContents(context);
}

void Tessim_AttachedWindow::drawArrow(CDrawContext* context)
{
    double d = open ? 1.0 : -1.0;
    if (side == 2 || side == 3)
        d = -d;
    const CPoint c = toggleSquare.getCenter();
    const CPoint points[3] = {CPoint(c.x + 3.0, c.y - 4.0 * d), CPoint(c.x, c.y + 4.0 * d),
                              CPoint(c.x + 6.0, c.y + 4.0 * d)};
    CColor fill = windowColor;
    fill.alpha = static_cast<uint8_t>(kDrawnOpacity);
    context->setFillColor(fill);
    context->setFrameColor(TintColor200);
    context->drawPolygon(points, 3, true, true);
}

void Tessim_AttachedWindow::drawContents(CDrawContext*) {}

// Copies

void Tessim_AttachedWindow::copyStateFrom(const Tessim_AttachedWindow& other)
{
    opacity = other.opacity;
    squareSize = other.squareSize;
    windowColor = other.windowColor;
    side = other.side;
    open = other.open;
    setCaption(other.caption.get());
    openRect = other.openRect;
    closedRect = other.closedRect;
    size = other.size;
    toggleSquare = other.toggleSquare;
    currentRect = other.currentRect;
    lastTick = other.lastTick;
    updateMouseableArea();
    setDirty(true);
}

CView* Tessim_AttachedWindow::newCopy() const
{
    CInfo record;
    record.size = openRect;
    record.caption = nullptr;
    record.squareSize = squareSize;
    record.side = side;
    record.closedRect = closedRect;
    record.selector = selector;
    record.windowIndex = windowIndex;
    auto* copy = new (std::nothrow) Tessim_AttachedWindow(record);
    if (copy != nullptr)
        copy->copyStateFrom(*this);
    return copy;
}

bool Tessim_AttachedWindow::isTypeOf(const char* className) const
{
    if (className != nullptr && std::strcmp(className, "Tessim_AttachedWindow") == 0)
        return true;
    return CControl::isTypeOf(className);
}

const char* Tessim_AttachedWindow::getClassName() const
{
    return "Tessim_AttachedWindow";
}

} // namespace Tessim
