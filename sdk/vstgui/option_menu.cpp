#include "sdk/vstgui/option_menu.h"

#include "sdk/vstgui/draw_context.h"
#include "sdk/vstgui/frame.h"

#include <algorithm>
#include <cstring>

namespace VSTGUI
{

namespace
{

// The list's looks.
constexpr CCoord kItemHeight = 18;
constexpr CCoord kSeparatorHeight = 7;
constexpr CCoord kCheckWidth = 16; // room for the check mark before the text
constexpr CCoord kTextMargin = 10;
constexpr CCoord kBorder = 1;
constexpr CColor kListColor{244, 244, 244, 255};
constexpr CColor kBorderColor{120, 120, 120, 255};
constexpr CColor kTextColor{0, 0, 0, 255};
constexpr CColor kGreyedColor{150, 150, 150, 255};
constexpr CColor kHighlightColor{54, 96, 178, 255};
constexpr CColor kHighlightTextColor{255, 255, 255, 255};

} // namespace

COptionMenu::COptionMenu(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
                         int32_t style)
    : CParamDisplay(size, background, style)
{
    setListener(listener);
    setTag(tag);
}

COptionMenu::~COptionMenu() = default;

bool COptionMenu::addEntry(const char* text, int32_t index)
{
    const std::string entry = text != nullptr ? text : "";
    if (index < 0 || index >= getNbEntries())
        entries_.push_back(entry);
    else
        entries_.insert(entries_.begin() + index, entry);
    setDirty();
    return true;
}

bool COptionMenu::setEntry(int32_t index, const char* text)
{
    if (index < 0 || index >= getNbEntries())
        return false;
    entries_[static_cast<size_t>(index)] = text != nullptr ? text : "";
    setDirty();
    return true;
}

bool COptionMenu::removeEntry(int32_t index)
{
    if (index < 0 || index >= getNbEntries())
        return false;
    entries_.erase(entries_.begin() + index);
    setDirty();
    return true;
}

bool COptionMenu::removeAllEntry()
{
    entries_.clear();
    setDirty();
    return true;
}

const char* COptionMenu::getEntry(int32_t index) const
{
    return index >= 0 && index < getNbEntries() ? entries_[static_cast<size_t>(index)].c_str() : nullptr;
}

int32_t COptionMenu::getCurrent() const
{
    return static_cast<int32_t>(getValue() + 0.5f);
}

bool COptionMenu::setCurrent(int32_t index)
{
    if (index < 0 || index >= getNbEntries())
        return false;
    setValue(static_cast<float>(index));
    return true;
}

void COptionMenu::draw(CDrawContext* context)
{
    const char* entry = getEntry(getCurrent());
    drawText(context, entry != nullptr ? Shown(entry) : "");
    setDirty(false);
}

CMouseEventResult COptionMenu::onMouseDown(CPoint& /*where*/, const CButtonState& buttons)
{
    if (!(buttons & (kLButton | kRButton | kApple)))
        return kMouseEventNotHandled;
    CFrame* frame = getFrame();
    os::x11::PluginWindow* window = frame != nullptr ? frame->getPluginWindow() : nullptr;
    int32_t x = 0;
    int32_t y = 0;
    if (entries_.empty() || window == nullptr || !window->windowOrigin(x, y))
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    layOut();
    CRect at = size;
    localToFrame(at);
    if (popup_ == nullptr)
        popup_.reset(new os::x11::Popup());
    highlighted_ = -1;
    popup_->open(*window, *this, x + at.left, y + at.bottom, popupSize_.x, popupSize_.y);
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

bool COptionMenu::isPopupOpen() const
{
    return popup_ != nullptr && popup_->isOpen();
}

void COptionMenu::layOut()
{
    items_.assign(entries_.size(), Item{});
    // The widths come from the font, measured in a context of no pixels.
    CDrawContext measure(nullptr, 0, 0, 0);
    measure.setFont(getFont(), 0, getTxtFace());
    const int32_t perColumn = itemsPerColumn_ > 0 ? itemsPerColumn_ : getNbEntries();
    CCoord left = kBorder;
    CCoord height = 0;
    for (int32_t first = 0; first < getNbEntries(); first += perColumn)
    {
        const int32_t last = std::min(first + perColumn, getNbEntries());
        CCoord width = 0;
        CCoord top = kBorder;
        for (int32_t i = first; i < last; ++i)
        {
            const std::string& text = entries_[static_cast<size_t>(i)];
            const CCoord itemHeight = IsSeparator(text) ? kSeparatorHeight : kItemHeight;
            items_[static_cast<size_t>(i)] =
                Item{CRect(left, top, left, top + itemHeight), !IsSeparator(text) && !IsGreyed(text)};
            top += itemHeight;
            if (!IsSeparator(text))
                width = std::max(width, measure.getStringWidth(Shown(text)));
        }
        width += kCheckWidth + kTextMargin;
        for (int32_t i = first; i < last; ++i)
            items_[static_cast<size_t>(i)].rect.right = left + width;
        left += width;
        height = std::max(height, top);
    }
    popupSize_ = CPoint(left + kBorder, height + kBorder);
}

bool COptionMenu::getEntryRect(int32_t index, CRect& rect)
{
    layOut();
    if (index < 0 || index >= getNbEntries())
        return false;
    rect = items_[static_cast<size_t>(index)].rect;
    return true;
}

CPoint COptionMenu::getPopupSize()
{
    layOut();
    return popupSize_;
}

int32_t COptionMenu::itemAt(int32_t x, int32_t y) const
{
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].selectable && items_[i].rect.pointInside(CPoint(x, y)))
            return static_cast<int32_t>(i);
    return -1;
}

void COptionMenu::moveHighlight(int32_t step)
{
    const int32_t count = static_cast<int32_t>(items_.size());
    int32_t at = highlighted_ >= 0 ? highlighted_ : (step > 0 ? -1 : count);
    for (int32_t tries = 0; tries < count; ++tries)
    {
        at += step;
        if (at < 0 || at >= count)
            return;
        if (items_[static_cast<size_t>(at)].selectable)
        {
            highlighted_ = at;
            return;
        }
    }
}

void COptionMenu::onPopupPaint(os::x11::Popup& popup, int32_t level)
{
    const int32_t width = std::max<int32_t>(popupSize_.x, 1);
    const int32_t height = std::max<int32_t>(popupSize_.y, 1);
    popupPixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    CDrawContext context(popupPixels_.data(), width, height, width * 4);
    context.setFillColor(kListColor);
    context.fillRect(CRect(0, 0, width, height));
    context.setFrameColor(kBorderColor);
    context.drawRect(CRect(0, 0, width, height));
    context.setFont(getFont(), 0, getTxtFace());
    const bool checks = (getStyle() & kCheckStyle) != 0;
    for (size_t i = 0; i < items_.size(); ++i)
    {
        const std::string& text = entries_[i];
        const CRect& rect = items_[i].rect;
        if (IsSeparator(text))
        {
            context.setFillColor(kBorderColor);
            const CCoord middle = (rect.top + rect.bottom) / 2;
            context.fillRect(CRect(rect.left + 4, middle, rect.right - 4, middle + 1));
            continue;
        }
        const bool highlighted = static_cast<int32_t>(i) == highlighted_;
        if (highlighted)
        {
            context.setFillColor(kHighlightColor);
            context.fillRect(rect);
        }
        const CColor color = IsGreyed(text) ? kGreyedColor : highlighted ? kHighlightTextColor : kTextColor;
        if (checks && static_cast<int32_t>(i) == getCurrent())
        {
            context.setFrameColor(color);
            context.setLineWidth(2);
            const CCoord middle = (rect.top + rect.bottom) / 2;
            context.moveTo(CPoint(rect.left + 4, middle));
            context.lineTo(CPoint(rect.left + 7, middle + 3));
            context.lineTo(CPoint(rect.left + 12, middle - 4));
        }
        context.setFontColor(color);
        CRect textRect = rect;
        textRect.left += kCheckWidth;
        context.drawString(Shown(text), textRect, false, kLeftText);
    }
    popup.present(level, os::x11::PixelRows{popupPixels_.data(), width * 4, width, height});
}

void COptionMenu::onPopupPointer(os::x11::Popup& popup, const os::x11::PopupPointerEvent& event)
{
    const int32_t item = event.level == 0 ? itemAt(event.x, event.y) : -1;
    if (item != highlighted_ && (event.type == os::x11::PopupPointerEvent::Moved || item >= 0))
    {
        highlighted_ = item;
        popup.invalidate(0);
    }
    // The release of the press that opened the list lies outside it and chooses nothing.
    if (event.type == os::x11::PopupPointerEvent::Released && item >= 0)
        popup.finish(item);
}

bool COptionMenu::onPopupKey(os::x11::Popup& popup, const os::x11::KeyEvent& event)
{
    switch (event.virtualKey)
    {
    case os::x11::kKeyUp:
        moveHighlight(-1);
        break;
    case os::x11::kKeyDown:
        moveHighlight(1);
        break;
    case os::x11::kKeyReturn:
    case os::x11::kKeyEnter:
        if (highlighted_ >= 0)
            popup.finish(highlighted_);
        return true;
    default:
        return false;
    }
    popup.invalidate(0);
    return true;
}

void COptionMenu::onPopupClosed(os::x11::Popup& /*popup*/, int32_t result)
{
    if (result < 0 || result >= getNbEntries())
        return;
    const float previous = getValue();
    remember(); // the listener may release the menu
    setValue(static_cast<float>(result));
    valueChanged();
    choiceTaken(getValue() != previous);
    forget();
}

void COptionMenu::choiceTaken(bool /*changed*/) {}

bool COptionMenu::isTypeOf(const char* type) const
{
    return (type != nullptr && std::strcmp(type, "COptionMenu") == 0) || CParamDisplay::isTypeOf(type);
}

} // namespace VSTGUI
