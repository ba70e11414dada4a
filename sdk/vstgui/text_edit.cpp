#include "sdk/vstgui/text_edit.h"

#include "os/utf16_text.h"
#include "sdk/vstgui/draw_context.h"
#include "sdk/vstgui/frame.h"

#include <cstring>

namespace VSTGUI
{

namespace
{

bool IsContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xc0) == 0x80;
}

// The longest start of text of at most limit bytes that ends at a character boundary.
size_t CutAt(const std::string& text, size_t limit)
{
    if (text.size() <= limit)
        return text.size();
    size_t end = limit;
    while (end > 0 && IsContinuation(text[end]))
        --end;
    return end;
}

} // namespace

CTextEdit::CTextEdit(const CRect& size, CControlListener* listener, int32_t tag, const char* text,
                     CBitmap* background, int32_t style)
    : CParamDisplay(size, background, style)
{
    setListener(listener);
    setTag(tag);
    setText(text);
}

void CTextEdit::setText(const char* text)
{
    std::string value = text != nullptr ? text : "";
    value.resize(CutAt(value, kMaxTextBytes));
    if (value == text_)
        return;
    text_ = value;
    if (caret_ > text_.size())
        caret_ = text_.size();
    setDirty();
}

void CTextEdit::takeFocus()
{
    if (editing_)
        return;
    editing_ = true;
    bWasReturnPressed = false;
    textBefore_ = text_;
    caret_ = text_.size();
    setDirty();
    if (CFrame* frame = getFrame())
        frame->setFocusView(this);
}

void CTextEdit::looseFocus()
{
    endEditing();
}

void CTextEdit::endEditing()
{
    if (!editing_)
        return;
    editing_ = false;
    setDirty();
    remember(); // the listener or a parent may detach or release it
    valueChanged();
    for (CView* receiver = getParentView(); receiver != nullptr; receiver = receiver->getParentView())
        if (receiver->notify(this, kMsgLooseFocus) == kMessageNotified)
            break;
    forget();
}

void CTextEdit::giveUpFocus()
{
    // The frame's focus going ends the editing (looseFocus).
    CFrame* frame = getFrame();
    if (frame != nullptr && frame->getFocusView() == this)
        frame->setFocusView(nullptr);
    else
        endEditing();
}

CMouseEventResult CTextEdit::onMouseDown(CPoint& /*where*/, const CButtonState& buttons)
{
    if (!(buttons & kLButton))
        return kMouseEventNotHandled;
    takeFocus();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

void CTextEdit::insert(uint32_t codePoint)
{
    char bytes[4];
    const auto length = static_cast<size_t>(os::EncodeUtf8(codePoint, bytes));
    if (length == 0 || text_.size() + length > kMaxTextBytes)
        return;
    text_.insert(caret_, bytes, length);
    caret_ += length;
}

int32_t CTextEdit::onKeyDown(VstKeyCode& keyCode)
{
    if (!editing_)
        return -1;
    switch (keyCode.virt)
    {
    case VKEY_RETURN:
    case VKEY_ENTER:
        bWasReturnPressed = true;
        giveUpFocus();
        return 1;
    case VKEY_ESCAPE:
        text_ = textBefore_;
        caret_ = text_.size();
        bWasReturnPressed = false;
        giveUpFocus();
        return 1;
    case VKEY_BACK:
        if (caret_ > 0)
        {
            size_t from = caret_ - 1;
            while (from > 0 && IsContinuation(text_[from]))
                --from;
            text_.erase(from, caret_ - from);
            caret_ = from;
        }
        break;
    case VKEY_DELETE:
        if (caret_ < text_.size())
        {
            size_t to = caret_ + 1;
            while (to < text_.size() && IsContinuation(text_[to]))
                ++to;
            text_.erase(caret_, to - caret_);
        }
        break;
    case VKEY_LEFT:
        if (caret_ > 0)
        {
            --caret_;
            while (caret_ > 0 && IsContinuation(text_[caret_]))
                --caret_;
        }
        break;
    case VKEY_RIGHT:
        if (caret_ < text_.size())
        {
            ++caret_;
            while (caret_ < text_.size() && IsContinuation(text_[caret_]))
                ++caret_;
        }
        break;
    case VKEY_HOME:
        caret_ = 0;
        break;
    case VKEY_END:
        caret_ = text_.size();
        break;
    case 0:
        // Shortcuts of the host stay the host's.
        if ((keyCode.modifier & (MODIFIER_CONTROL | MODIFIER_ALTERNATE)) != 0 || keyCode.character < 0x20 ||
            keyCode.character == 0x7f)
            return -1;
        insert(static_cast<uint32_t>(keyCode.character));
        break;
    default:
        return -1;
    }
    setDirty();
    return 1;
}

int32_t CTextEdit::onKeyUp(VstKeyCode& /*keyCode*/)
{
    return editing_ ? 1 : -1;
}

void CTextEdit::draw(CDrawContext* context)
{
    drawText(context, text_.c_str());
    if (editing_)
    {
        // The caret: a line of the text's colour after the characters before it.
        context->setFont(getFont(), 0, getTxtFace());
        const std::string before = text_.substr(0, caret_);
        const int32_t textWidth = context->getStringWidth(text_.c_str());
        int32_t x = size.left;
        if (getHoriAlign() == kCenterText)
            x += (size.getWidth() - textWidth) / 2;
        else if (getHoriAlign() == kRightText)
            x += size.getWidth() - textWidth;
        x += context->getStringWidth(before.c_str());
        x = x < size.left ? size.left : (x >= size.right ? size.right - 1 : x);
        context->setFillColor(getFontColor());
        context->fillRect(CRect(x, size.top + 2, x + 1, size.bottom - 2));
    }
    setDirty(false);
}

bool CTextEdit::isTypeOf(const char* type) const
{
    return (type != nullptr && std::strcmp(type, "CTextEdit") == 0) || CParamDisplay::isTypeOf(type);
}

} // namespace VSTGUI
