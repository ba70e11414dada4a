/*
 * Smooths the limiter's gain block by block and draws it as a bar that grows leftwards from 0 on a
 * decibel scale. setLimiterGain updates the smoothed gain, barFraction turns it into a length from
 * 0 to 1, and drawContents places the scale and bar in the row reserved after the third dial.
 */
#include "effect/editor/limiter_window.h"

#include "effect/gui/draw_context.h"
#include "effect/gui/render_context.h"
#include "effect/gui/tint_colors.h"

#include <cmath>
#include <cstring>
#include <new>

namespace Tessim
{

void CLimiterWindow::CInfo::construct()
{
    object = new (std::nothrow) CLimiterWindow(*this);
}

CLimiterWindow::CLimiterWindow(const CInfo& info) : Tessim_AttachedWindow(info), record(info)
{
    setColor(CColor(63, 63, 60, 255));
    setSquareSize(10.0);

    Tessim_MiniDial::CInfo dial = columnRecord(115.0, 5.0, 4.0, 55.0);
    for (int32_t slot = 0; slot < kSlotCount; ++slot)
    {
        // The dials follow their parameters; the window does not.
        if (addSlotDial(slot, dial, info.parameters[slot], info.frame, false) != nullptr && slot == 2)
        {
            // The meter takes the next row and a little more.
            meter = dial.size;
            dial.size.offset(0.0, 20.0);
        }
    }
}

void CLimiterWindow::setLimiterGain(float x)
{
    // The gain covers a share k of the distance to the new value, with separate shares for going
    // up and down. If k were 0.25, a gain of 1.0 with a new value of 0.6 would go to 0.9.
    const float k = x > gain ? rise : fall;
    // The tiny offset keeps a gain that decays towards 0 out of the denormals.
    gain = static_cast<float>(static_cast<double>(gain + (x - gain) * k) + 1e-19);
}

float CLimiterWindow::barFraction() const
{
    // A gain of 1 gives 0. A gain of 0.5 is about -6 dB and fills 6 / kScaleDecibels of the bar.
    const float v = std::fabs(20.0f * std::log10(gain) * (1.0f / kScaleDecibels));
    // Written as a negated test so that NaN, the logarithm of a negative gain, also gives an empty
    // bar. A gain of 0 gives infinity, which the next line caps at 1.
    if (!(v > 0.0f))
        return 0.0f;
    return v > 1.0f ? 1.0f : v;
}

void CLimiterWindow::drawContents(CDrawContext* context)
{
    drawDials(context);
    RenderContext* render = context->getRenderContext();
    if (render == nullptr)
        return;
    const CPoint& shift = context->getOffset();

    const float x1 = static_cast<float>(meter.left + 2.0);
    const float x2 = x1 + kScaleWidth;
    const float w = x2 - x1;
    const double y1 = meter.top + 2.0;
    const double y2 = meter.top + 7.0;

    context->setFrameColor(TintColor120);
    render->noFill();
    render->rectangle(x1 + shift.x, y1 + shift.y, x2 + shift.x, y2 + shift.y);

    // The labels in the window's font and tint, whatever the dials left.
    setWindowFont(context);
    context->setFontColor(TintColor200);
    struct Label
    {
        const char* text;
        double left;
        double right;
    };
    // Each box is centred on its mark, and 0 is at the right: -6 sits at three quarters of the
    // width.
    const Label labels[] = {
        {"-6", x1 + 0.75 * w - 10.0, x1 + 0.75 * w + 10.0},
        {"-12", x1 + 0.5 * w - 10.0, x1 + 0.5 * w + 10.0},
        {"-18", x1 + 0.25 * w - 10.0, x1 + 0.25 * w + 10.0},
        {"-24", x1 - 15.0, x1 + 15.0},
        {"0", x2 - 15.0, x2 + 15.0},
    };
    for (const Label& label : labels)
        context->drawString(label.text, CRect(label.left, y2 + 2.0, label.right, y2 + 10.0), true,
                            TextAlignCenter);
    context->drawString("GR", CRect(x2 + 11.0, y2 - 2.0, x2 + 71.0, y2 + 6.0), true, TextAlignLeft);

    const float v = barFraction();
    // The outline was drawn without a fill, so the bar sets its own: the window's colour at a
    // fixed opacity.
    CColor fill = getColor();
    fill.alpha = static_cast<uint8_t>(kDrawnOpacity);
    context->setFillColor(fill);
    render->setLineColor(
        RenderContext::Rgba(TintColor120.red, TintColor120.green, TintColor120.blue, TintColor120.alpha));
    // The right edge stays at 0 dB and the left one moves. The 1.4 inset makes the bar 2.2 pixels
    // high inside the 5-pixel outline.
    render->rectangle(x2 - v * w + shift.x, y1 + 1.4 + shift.y, x2 + shift.x, y2 - 1.4 + shift.y);
}

CView* CLimiterWindow::newCopy() const
{
    CLimiterWindow* copy = CopyWindow(*this, record);
    // The record does not hold the smoothed gain, so it is carried over; otherwise the copy's
    // meter would start afresh.
    if (copy != nullptr)
        copy->gain = gain;
    return copy;
}

bool CLimiterWindow::isTypeOf(const char* className) const
{
    if (className != nullptr && std::strcmp(className, "CLimiterWindow") == 0)
        return true;
    return Tessim_AttachedWindow::isTypeOf(className);
}

const char* CLimiterWindow::getClassName() const
{
    return "CLimiterWindow";
}

} // namespace Tessim
