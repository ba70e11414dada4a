/*
 * Measures and paints popup entries: a gradient background, then either a separator or an optional
 * check mark with one or two texts. drawItem paints a whole entry and calls drawItemBackground
 * before it looks at the text. getItemSize and drawItem share the font, the "-" test and the text
 * indent, so a change to one of these must reach both or labels no longer fit their measured size.
 */
#include "effect/gui/option_menu_scheme.h"

#include "effect/gui/draw_context.h"
#include "effect/gui/font_desc.h"
#include "effect/gui/render_context.h"
#include "effect/gui/startup_fonts.h"

#include "os/bounded_copy.h"

#include <algorithm>
#include <cstring>

namespace Tessim
{

namespace
{

constexpr double kItemHeight = 18.0;
// Also the room for the check mark, which drawItem places between 6 and 14 pixels from the left.
constexpr double kTextIndent = 18.0;
// The part of a label after its tab: at most this many characters, in the last 50 pixels.
constexpr size_t kAfterTabLength = 31;
constexpr double kAfterTabWidth = 50.0;

} // namespace

COptionMenuScheme::COptionMenuScheme() : font(&StartupFont3())
{
    // Paired with the forget in the destructor, so the font stays held for the scheme's lifetime.
    font->remember();
}

COptionMenuScheme::~COptionMenuScheme()
{
    font->forget();
}

void COptionMenuScheme::getItemSize(const char* text, CDrawContext* context, CPoint& size)
{
    if (text != nullptr && std::strcmp(text, "-") == 0)
    {
        size = CPoint(6.0, kItemHeight);
        return;
    }
    double width = 0.0;
    if (context != nullptr && text != nullptr)
    {
        // Set before measuring, because the width depends on the context's font. A width of 40
        // gives an item of 58 by 18; without a context the width counts as 0.
        context->setFont(font, 0);
        width = context->getStringWidth(text);
    }
    size = CPoint(width + kTextIndent, kItemHeight);
}

void COptionMenuScheme::drawItemBackground(CDrawContext* context, const CRect& rect, bool selected, int32_t)
{
    RenderContext* render = context != nullptr ? context->getRenderContext() : nullptr;
    if (render == nullptr)
        return;
    CRect moved = rect;
    // The render context is used directly below, so the drawing offset is added by hand: a left
    // edge of 5 with an offset of 100 is painted at 105.
    moved.offset(context->getOffset().x, context->getOffset().y);
    const RenderContext::Rgba left =
        selected ? RenderContext::Rgba(0, 0, 50, 255) : RenderContext::Rgba(40, 50, 90, 255);
    const RenderContext::Rgba right =
        selected ? RenderContext::Rgba(0, 0, 200, 255) : RenderContext::Rgba(150, 150, 200, 255);
    render->noLine();
    // Both points lie on the top edge, so the colour changes from left to right only.
    render->fillLinearGradient(moved.left, moved.top, moved.right, moved.top, left, right);
    render->rectangle(moved.left, moved.top, moved.right, moved.bottom);
    // The context's own colours again, the gradient off.
    context->setFillColor(context->getFillColor());
    context->setFrameColor(context->getFrameColor());
}

void COptionMenuScheme::drawItem(const char* text, int32_t itemId, int32_t state, CDrawContext* context,
                                 const CRect& rect)
{
    if (context == nullptr)
        return;
    const bool selected = (state & kItemSelected) != 0;
    drawItemBackground(context, rect, selected, itemId);
    if (text == nullptr)
        return;
    if (std::strcmp(text, "-") == 0)
    {
        // In a row from 0 to 18 the dark line lies at 8 and the light one at 9, which gives an
        // engraved look.
        const double middle = rect.top + rect.getHeight() / 2.0;
        context->setLineWidth(1.0);
        context->setFrameColor(CColor(0, 0, 0, 150));
        context->moveTo(CPoint(rect.left + 2.0, middle - 1.0));
        context->lineTo(CPoint(rect.right - 2.0, middle - 1.0));
        context->setFrameColor(CColor(255, 255, 255, 150));
        context->moveTo(CPoint(rect.left + 2.0, middle));
        context->lineTo(CPoint(rect.right - 2.0, middle));
        return;
    }
    const CColor& ink = selected ? selectedTextColor : textColor;
    if ((state & kItemChecked) != 0)
    {
        context->setFillColor(ink);
        context->drawEllipse(CRect(rect.left + 6.0, rect.top + 4.0, rect.left + 14.0, rect.top + 12.0),
                             DrawStyleFilled);
    }
    CRect textRect = rect;
    textRect.left += kTextIndent;
    context->setFont(font, 0);
    // Disabled wins over selected for the text, while the check mark above keeps the selected or
    // normal colour.
    context->setFontColor((state & kItemDisabled) != 0 ? disabledTextColor : ink);
    const char* tab = std::strchr(text, '\t');
    if (tab == nullptr)
    {
        context->drawString(text, textRect, true, TextAlignLeft);
        return;
    }
    char before[256];
    // The size includes the terminator: in "Open\tF2" the tab is at 4, so 5 bytes keep "Open". The
    // minimum holds longer labels to the buffer.
    os::CopyBounded(before, std::min(sizeof(before), static_cast<size_t>(tab - text) + 1), text);
    char after[kAfterTabLength + 1];
    os::CopyBounded(after, sizeof(after), tab + 1);
    context->drawString(before, textRect, true, TextAlignLeft);
    // Placed from the right edge, so these parts line up across rows: with the edge at 200 they
    // start at 150.
    context->drawString(after, CRect(rect.right - kAfterTabWidth, rect.top, rect.right, rect.bottom), true,
                        TextAlignLeft);
}

} // namespace Tessim
