/*
 * Keeps the drawing state of a surface and forwards shapes, text and clipping to a render context,
 * which is either borrowed or made here together with its pixels. The stored clip, line width and
 * font double as a record of what the render context was last told, and their setters skip calls
 * that would change nothing. Changing these on the render context directly therefore makes the two
 * disagree. Shapes take caller coordinates, add the offset and pass surface coordinates on;
 * copyToWindow then shows the finished pixels. The two colour conversions at the end share no
 * state with the class.
 */
#include "effect/gui/draw_context.h"

#include "effect/gui/font_desc.h"
#include "effect/gui/frame.h"
#include "effect/gui/mouse_events.h"
#include "effect/gui/platform_window.h"
#include "effect/gui/render_context.h"
#include "effect/gui/startup_fonts.h"

#include "os/clock.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace Tessim
{

namespace
{

RenderContext::Rgba ToRgba(const CColor& c)
{
    return RenderContext::Rgba(c.red, c.green, c.blue, c.alpha);
}

// A back-buffer side from a clip edge difference: at least 1, and no more than a pixel map holds
// (a non-finite size gives 1).
uint32_t BufferSide(double extent)
{
    // Written as a negated comparison so that NaN, which fails every comparison, also ends here.
    if (!(extent >= 1.0))
        return 1;
    if (extent >= static_cast<double>(PixelMap::kMaxSide))
        return PixelMap::kMaxSide;
    // The fraction is dropped: an extent of 300.7 gives 300.
    return static_cast<uint32_t>(std::trunc(extent));
}

// The points moved by the offset, as x, y pairs.
std::vector<double> Shifted(const CPoint* points, int count, const CPoint& offset)
{
    // count must not be negative, as the cast would turn it into an enormous size; drawLines and
    // drawPolygon turn such counts away before calling.
    std::vector<double> xy(static_cast<size_t>(count) * 2);
    for (int i = 0; i < count; ++i)
    {
        xy[2 * i] = points[i].x + offset.x;
        xy[2 * i + 1] = points[i].y + offset.y;
    }
    return xy;
}

// The box a waiting pointer may stay in: 2 pixels either way, left and top included.
CRect WaitBox(const CPoint& where)
{
    return CRect(where.x - 2.0, where.y - 2.0, where.x + 2.0, where.y + 2.0);
}

} // namespace

CDrawContext::CDrawContext(CFrame* frame, PlatformWindow* window) : window(window), frame(frame)
{
    // The clip must be known before createBackBuffer runs, because that takes the buffer's size
    // from it.
    clipRect = framelessOrFrameSize();
    if (window != nullptr)
    {
        CPoint origin;
        if (window->windowOrigin(origin))
            windowOrigin = origin;
    }
    if (frame != nullptr)
    {
        // Borrowed: ownsRenderContext stays false, so the destructor lets go of these pointers
        // without deleting them.
        renderContext = frame->getRenderContext();
        pixelMap = frame->getPixelMap();
    }
    // Covers both a missing frame and a frame that has no render context yet. If allocation fails
    // here, renderContext stays null and the drawing calls return early.
    if (renderContext == nullptr)
        createBackBuffer();
    initState();
}

// Without a frame the clip is 1000 × 1000, whatever the size of the borrowed surface. pixelMap
// stays null, so copyToWindow does nothing for such a context.
CDrawContext::CDrawContext(RenderContext* borrowed) : renderContext(borrowed)
{
    clipRect = framelessOrFrameSize();
    initState();
}

CDrawContext::~CDrawContext()
{
    releaseRenderContext();
}

CRect CDrawContext::framelessOrFrameSize() const
{
    if (frame != nullptr)
        return frame->getViewSize();
    return CRect(0.0, 0.0, kFramelessSize, kFramelessSize);
}

void CDrawContext::initState()
{
    // Takes the same clock as markFrameTime, so that the first tick difference is measured on one
    // time base.
    tickStamp = window != nullptr ? window->tickCount() : os::TickCount();
    // The render context may have been clipped by an earlier context: start it at the stored
    // clip, so that the two agree and an unchanged setClipRect may skip it.
    if (renderContext != nullptr)
        renderContext->clipBox(clipRect.left, clipRect.top, clipRect.right, clipRect.bottom);
    setFrameColor(ColorWhite);
    lineStyle = 0;
    setLineWidth(1.0);
    setFillColor(ColorBlack);
    setFontColor(ColorWhite);
    // font is still null at this point, so the call goes through to the render context. Size 0
    // uses the font's own size and leaves the shared font object unchanged.
    setFont(&StartupFont4(), 0);
    setDrawMode(DrawModeCopy);
}

void CDrawContext::createBackBuffer()
{
    // Releasing first frees a buffer from an earlier call; the pointers are overwritten below and
    // it would otherwise leak.
    releaseRenderContext();
    const uint32_t width = BufferSide(clipRect.right - clipRect.left);
    const uint32_t height = BufferSide(clipRect.bottom - clipRect.top);
    RenderContext* made = new (std::nothrow) RenderContext;
    if (made == nullptr)
        return;
    PixelMap* buffer = new (std::nothrow) PixelMap;
    // When the pixels cannot be made, the render context is still kept, so calls on it stay
    // possible and pixelMap is null.
    if (buffer != nullptr && !buffer->create(width, height))
    {
        delete buffer;
        buffer = nullptr;
    }
    renderContext = made;
    pixelMap = buffer;
    ownsRenderContext = true;
    // Without pixels the render context stays unattached and draws nothing.
    if (pixelMap != nullptr)
        renderContext->attach(pixelMap->buffer(), width, height, -pixelMap->rowBytes());
}

void CDrawContext::releaseRenderContext()
{
    if (ownsRenderContext)
    {
        // pixelMap may be null when its creation failed; deleting null does nothing.
        delete pixelMap;
        delete renderContext;
    }
    // Cleared for borrowed pointers as well, so a second call, such as the one from the
    // destructor, finds nothing to free.
    ownsRenderContext = false;
    renderContext = nullptr;
    pixelMap = nullptr;
}

void CDrawContext::setRenderContext(RenderContext* newRenderContext)
{
    // Must not be given the render context this object owns, as that one is deleted here before
    // the new pointer is stored. pixelMap becomes null too, so copyToWindow does nothing
    // afterwards.
    releaseRenderContext();
    renderContext = newRenderContext;
}

// Mouse and time

bool CDrawContext::readCursor(CPoint& where)
{
    // where is written only on success, which is how getMouseLocation leaves the caller's point as
    // it was when there is no pointer.
    CPoint screen;
    if (window == nullptr || !window->cursorPosition(screen))
        return false;
    where = CPoint(screen.x - windowOrigin.x, screen.y - windowOrigin.y);
    return true;
}

int32_t CDrawContext::getMouseButtons()
{
    if (window == nullptr)
        return 0;
    // Other bits the window may report are masked off, so callers see only the three buttons and
    // three modifiers.
    return window->mouseButtons() &
           (MouseLeft | MouseMiddle | MouseRight | ModifierShift | ModifierControl | ModifierAlt);
}

void CDrawContext::getMouseLocation(CPoint& where)
{
    readCursor(where);
}

bool CDrawContext::waitDoubleClick()
{
    CPoint start;
    if (!readCursor(start))
        return false;
    const CRect box = WaitBox(start);
    // window needs no test of its own here: readCursor has already failed if it is null. The time
    // runs from the event being handled, not from this call.
    const uint32_t eventTime = window->lastEventTime();
    const uint32_t span = window->doubleClickTime();
    // Unsigned differences, so the clock may wrap in between.
    while (window->tickCount() - eventTime < span)
    {
        CPoint now;
        // The pointer is tested before the press, so a press found after the pointer has left the
        // box does not count.
        if (!readCursor(now) || !box.pointInside(now))
            return false;
        if (window->takeLeftButtonPress())
            return true;
    }
    return false;
}

bool CDrawContext::waitDrag()
{
    if (frame == nullptr)
        return false;
    CPoint start;
    if (!readCursor(start))
        return false;
    const CRect box = WaitBox(start);
    frame->getTicks();
    // The button is tested at the start of each round, so a button already released gives false
    // without any idle work.
    while ((getMouseButtons() & MouseLeft) != 0)
    {
        // Keeps the frame's idle work going while this loop holds the thread.
        frame->doIdleStuff();
        CPoint now;
        if (!readCursor(now))
            return false;
        if (!box.pointInside(now))
            return true;
    }
    return false;
}

void CDrawContext::markFrameTime()
{
    const uint32_t now = window != nullptr ? window->tickCount() : os::TickCount();
    // The difference is unsigned and survives a clock wrap. A gap of 30 ms gives 0.5.
    tickDelta = static_cast<float>(now - tickStamp) / 60.0f;
    tickStamp = now;
}

// Drawing state

void CDrawContext::setFillColor(const CColor& color)
{
    // Without a render context the colour is not stored either, so getFillColor keeps its earlier
    // answer. setFrameColor works the same way, whereas setLineWidth stores its value regardless.
    if (renderContext == nullptr)
        return;
    fillColor = color;
    renderContext->setFillColor(ToRgba(color));
}

void CDrawContext::setFrameColor(const CColor& color)
{
    if (renderContext == nullptr)
        return;
    frameColor = color;
    renderContext->setLineColor(ToRgba(color));
}

void CDrawContext::setLineWidth(double width)
{
    // An exact comparison is enough here, since it only saves a repeated call for the very same
    // value.
    if (width == lineWidth)
        return;
    lineWidth = width;
    if (renderContext != nullptr)
        renderContext->setLineWidth(width);
}

void CDrawContext::setDrawMode(int32_t mode)
{
    drawMode = mode;
    if (renderContext != nullptr)
        renderContext->setBlendMode(mode == DrawModeAdd ? RenderContext::kBlendPlus
                                                        : RenderContext::kBlendAlpha);
}

void CDrawContext::setDrawStyle(int32_t style)
{
    if (renderContext == nullptr)
        return;
    switch (style)
    {
    case DrawStyleStroked:
        // The unwanted part is made fully transparent on the render context only. fillColor and
        // frameColor keep their values, which is what lets a later style bring them back.
        renderContext->setFillColor(RenderContext::Rgba(0, 0, 0, 0));
        renderContext->setLineColor(ToRgba(frameColor));
        break;
    case DrawStyleFilled:
        renderContext->setLineColor(RenderContext::Rgba(0, 0, 0, 0));
        renderContext->setFillColor(ToRgba(fillColor));
        break;
    case DrawStyleFilledAndStroked:
        renderContext->setFillColor(ToRgba(fillColor));
        renderContext->setLineColor(ToRgba(frameColor));
        break;
    default:
        break;
    }
}

void CDrawContext::setFont(CFontDesc* newFont, const int& size)
{
    if (renderContext == nullptr || newFont == nullptr)
        return;
    // A size of 0 reads the font's present size, so a size that another user has written into a
    // shared font is noticed by the comparison below.
    const double effectiveSize = size != 0 ? static_cast<double>(size) : newFont->getSize();
    if (newFont == font && effectiveSize == fontSize)
        return;
    font = newFont;
    if (size != 0)
        font->setSize(effectiveSize);
    fontSize = effectiveSize;
    const uint8_t* data = nullptr;
    uint32_t dataSize = 0;
    font->getFontData(data, dataSize);
    renderContext->SetRenderFont(font->getName(), data, dataSize, font->getRenderingMode(), fontSize, 0.0);
}

CRect& CDrawContext::getClipRect(CRect& out) const
{
    out = clipRect;
    // The inverse of the shift in setClipRect: a stored left edge of 110 under an offset of 10 is
    // answered as 100. Passing the answer back under the same offset changes nothing.
    out.offset(-offset.x, -offset.y);
    return out;
}

void CDrawContext::setClipRect(const CRect& rect)
{
    CRect moved = rect;
    moved.offset(offset.x, offset.y);
    // Compared after the shift, so the same rectangle under another offset counts as a new clip.
    if (moved == clipRect)
        return;
    clipRect = moved;
    if (renderContext != nullptr)
        renderContext->clipBox(clipRect.left, clipRect.top, clipRect.right, clipRect.bottom);
}

void CDrawContext::resetClipRect()
{
    const CRect whole = framelessOrFrameSize();
    setClipRect(whole);
    clipRect = whole;
}

// Drawing

void CDrawContext::moveTo(const CPoint& point)
{
    if (renderContext == nullptr)
        return;
    // The pen is kept in surface coordinates, so a later setOffset does not move a point that was
    // already set.
    penPosition = CPoint(point.x + offset.x, point.y + offset.y);
}

void CDrawContext::lineTo(const CPoint& point)
{
    if (renderContext == nullptr)
        return;
    const CPoint to(point.x + offset.x, point.y + offset.y);
    renderContext->line(penPosition.x, penPosition.y, to.x, to.y);
    // Moving the pen to the end lets further lineTo calls continue the path.
    penPosition = to;
}

void CDrawContext::drawLines(const CPoint* points, const int& count)
{
    if (renderContext == nullptr || points == nullptr || count < 2)
        return;
    // Skips building the point array when nothing would show. The negated test also turns away a
    // NaN width.
    if (renderContext->lineColor().a == 0 || !(renderContext->lineWidth() > 0.0))
        return;
    const std::vector<double> xy = Shifted(points, count, offset);
    renderContext->polyline(xy.data(), count);
}

void CDrawContext::drawPolygon(const CPoint* points, int count, bool filled, bool snapToPixelCentres)
{
    // The unfilled form stays open and ignores snapToPixelCentres; a caller that wants a closed
    // outline has to repeat the first point.
    if (!filled)
    {
        drawLines(points, count);
        return;
    }
    if (renderContext == nullptr || points == nullptr || count < 1)
        return;
    std::vector<double> xy = Shifted(points, count, offset);
    if (snapToPixelCentres)
    {
        // Snapping comes after the offset, so it works on surface pixels: 3.2 and 3.9 both become
        // 3.5, and -0.2 becomes -0.5.
        for (double& v : xy)
            v = std::floor(v) + 0.5;
    }
    renderContext->polygon(xy.data(), count);
}

void CDrawContext::drawRect(const CRect& rect, int32_t style)
{
    if (renderContext == nullptr)
        return;
    // Must come before the shape, which is drawn with the colours the render context holds at that
    // moment.
    setDrawStyle(style);
    renderContext->rectangle(rect.left + offset.x, rect.top + offset.y, rect.right + offset.x,
                             rect.bottom + offset.y);
}

void CDrawContext::drawEllipse(const CRect& rect, int32_t style)
{
    if (renderContext == nullptr)
        return;
    setDrawStyle(style);
    const CPoint centre = rect.getCenter();
    renderContext->ellipse(centre.x + offset.x, centre.y + offset.y, rect.getWidth() / 2.0,
                           rect.getHeight() / 2.0);
}

void CDrawContext::drawArc(const CRect& rect, float startDegrees, float sweepDegrees)
{
    if (renderContext == nullptr)
        return;
    constexpr double kRadiansPerDegree = 0.017453292519943295;
    // The fill is made transparent on the render context and stays so until a later colour or
    // style call.
    setDrawStyle(DrawStyleStroked);
    const CPoint centre = rect.getCenter();
    renderContext->arc(centre.x + offset.x, centre.y + offset.y, rect.getWidth() / 2.0,
                       rect.getHeight() / 2.0, startDegrees * kRadiansPerDegree,
                       sweepDegrees * kRadiansPerDegree);
}

void CDrawContext::drawString(const char* text, const CRect& rect, bool useFontColor, int32_t align)
{
    if (text == nullptr || renderContext == nullptr)
        return;
    CRect saved;
    // Taken in caller coordinates because rect is in them too and setClipRect adds the offset
    // again, both for the clip below and for the restore at the end.
    getClipRect(saved);
    CRect clip(std::max(rect.left, saved.left), std::max(rect.top, saved.top),
               std::min(rect.right, saved.right), std::min(rect.bottom, saved.bottom));
    // Rectangles that do not meet give an inverted intersection: text from 0 to 10 against a clip
    // from 20 to 40 has left 20 and right 10. Setting right to left makes it plainly empty, which
    // the test before drawing relies on.
    if (clip.bottom < clip.top)
        clip.bottom = clip.top;
    if (clip.right < clip.left)
        clip.right = clip.left;
    setClipRect(clip);

    const double y = rect.top + (rect.bottom - rect.top) / 2.0 + offset.y;
    // x is the anchor that the alignment refers to. For a rectangle from 10 to 110 and no offset
    // it is 10, 60 or 110 for left, centre or right; unknown alignments count as left.
    double x = rect.left + offset.x;
    int renderAlign = RenderContext::kAlignLeft;
    if (align == TextAlignCenter)
    {
        x = rect.left + (rect.right - rect.left) / 2.0 + offset.x;
        renderAlign = RenderContext::kAlignCenter;
    }
    else if (align == TextAlignRight)
    {
        x = rect.right + offset.x;
        renderAlign = RenderContext::kAlignRight;
    }
    renderContext->setTextAlignment(renderAlign, RenderContext::kAlignMiddle);

    // Read from the render context and not from fillColor and frameColor, because setDrawStyle may
    // have made one of them transparent there.
    const RenderContext::Rgba savedFill = renderContext->fillColor();
    const RenderContext::Rgba savedLine = renderContext->lineColor();
    if (useFontColor)
    {
        renderContext->setFillColor(ToRgba(fontColor));
        renderContext->setLineColor(ToRgba(fontColor));
    }
    // The render context keeps both corners of its clip box, so an empty clip would still let one
    // pixel through: text that lies wholly outside the clip is not drawn at all.
    if (clip.right > clip.left && clip.bottom > clip.top)
        renderContext->text(x, y, text);
    // Runs whether or not the text was drawn, so the caller's clip survives a text that lay
    // outside it.
    setClipRect(saved);
    if (useFontColor)
    {
        renderContext->setFillColor(savedFill);
        renderContext->setLineColor(savedLine);
    }
}

double CDrawContext::getStringWidth(const char* text)
{
    if (renderContext == nullptr)
        return 0.0;
    return renderContext->textWidth(text);
}

void CDrawContext::fillSurface(const CColor& color)
{
    if (renderContext != nullptr)
        renderContext->clear(ToRgba(color));
}

void CDrawContext::clearSurface()
{
    fillSurface(CColor(0, 0, 0, 0));
}

void CDrawContext::copyToWindow()
{
    if (window == nullptr || pixelMap == nullptr || pixelMap->empty())
        return;
    window->present(pixelMap->buffer(), static_cast<int32_t>(pixelMap->width()),
                    static_cast<int32_t>(pixelMap->height()));
}

// Colour conversions

void HsvToRgb(double hue, double saturation, double value, CColor& out)
{
    if (value <= 0.0)
    {
        out.red = out.green = out.blue = 0;
        return;
    }
    value = std::min(value, 1.0);
    if (saturation <= 0.0)
    {
        // Grey is truncated, while the coloured path below rounds: a value of 0.5 gives 127 here
        // and 128 there.
        const uint8_t grey = static_cast<uint8_t>(std::trunc(value * 255.0));
        out.red = out.green = out.blue = grey;
        return;
    }
    saturation = std::min(saturation, 1.0);
    // Non-finite hues have no sector; they give the value's grey rather than loop for ever.
    if (!std::isfinite(hue))
        hue = 0.0;
    // fmod keeps the sign, so -30 stays -30 and becomes 330 by the addition below. A tiny negative
    // hue can round to exactly 360 there, which the remainder by 6 further down sends back to
    // sector 0.
    hue = std::fmod(hue, 360.0);
    if (hue < 0.0)
        hue += 360.0;
    hue /= 60.0;
    const double sector = std::floor(hue);
    // A hue of 90 at full saturation and value is 1.5: sector 1 and f = 0.5. That gives p = 0 and
    // q = 0.5, so q, v, p become 128, 255, 0.
    const double f = hue - sector;
    const double v = value;
    const double p = v * (1.0 - saturation);
    const double q = v * (1.0 - saturation * f);
    const double t = v * (1.0 - saturation * (1.0 - f));
    // Red, green and blue of each sector; sector 6 (a hue of 360) is sector 0.
    const double sectors[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
    const double* rgb = sectors[static_cast<int>(sector) % 6];
    auto channel = [](double x) { return static_cast<uint8_t>(std::floor(x * 255.0 + 0.5)); };
    out.red = channel(rgb[0]);
    out.green = channel(rgb[1]);
    out.blue = channel(rgb[2]);
}

void RgbToHsv(const CColor& in, double& hue, double& saturation, double& value)
{
    const double maxChannel = std::max({in.red, in.green, in.blue});
    value = maxChannel / 255.0;
    // Black has neither hue nor saturation, and returning here keeps the divisions by value away
    // from zero.
    if (value == 0.0)
    {
        saturation = 0.0;
        hue = 0.0;
        return;
    }
    const double r = in.red / 255.0 / value;
    const double g = in.green / 255.0 / value;
    const double b = in.blue / 255.0 / value;
    const double high = std::max({r, g, b});
    const double low = std::min({r, g, b});
    saturation = high - low;
    // Equal channels have no hue; 0 is given, and the divisions by saturation below are avoided.
    if (saturation == 0.0)
    {
        hue = 0.0;
        return;
    }
    const double r2 = (r - low) / saturation;
    const double g2 = (g - low) / saturation;
    const double b2 = (b - low) / saturation;
    // Compares the whole-number channels, which is exact. On a tie the earlier branch wins without
    // changing the result: 255, 255, 0 gives 60 by either the red or the green formula.
    if (in.red == maxChannel)
        hue = (g2 - b2) * 60.0;
    else if (in.green == maxChannel)
        hue = (b2 - r2) * 60.0 + 120.0;
    else
        hue = (r2 - g2) * 60.0 + 240.0;
    // Only the red branch can go below 0: 255, 0, 255 gives (0 - 1) * 60 = -60, which becomes 300.
    if (hue < 0.0)
        hue += 360.0;
}

} // namespace Tessim
