#include "sdk/vstgui/text_edit.h"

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

std::string Utf8Of(uint32_t code)
{
    std::string out;
    if (code < 0x80)
        out += static_cast<char>(code);
    else if (code < 0x800)
    {
        out += static_cast<char>(0xc0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3f));
    }
    else if (code < 0x10000)
    {
        out += static_cast<char>(0xe0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    }
    else if (code < 0x110000)
    {
        out += static_cast<char>(0xf0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    }
    return out;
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

CMouseEventResult CTextEdit::onMouseDown(CPoint& /*where*/, const CButtonState& buttons)
{
    if (!(buttons & kLButton))
        return kMouseEventNotHandled;
    takeFocus();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

void CTextEdit::insert(uint32_t codePoint)
{
    const std::string bytes = Utf8Of(codePoint);
    if (bytes.empty() || text_.size() + bytes.size() > kMaxTextBytes)
        return;
    text_.insert(caret_, bytes);
    caret_ += bytes.size();
}

int32_t CTextEdit::onKeyDown(VstKeyCode& keyCode)
{
    if (!editing_)
        return -1;
    CFrame* frame = getFrame();
    switch (keyCode.virt)
    {
    case VKEY_RETURN:
    case VKEY_ENTER:
        bWasReturnPressed = true;
        if (frame != nullptr && frame->getFocusView() == this)
            frame->setFocusView(nullptr);
        else
            endEditing();
        return 1;
    case VKEY_ESCAPE:
        text_ = textBefore_;
        caret_ = text_.size();
        bWasReturnPressed = false;
        if (frame != nullptr && frame->getFocusView() == this)
            frame->setFocusView(nullptr);
        else
            endEditing();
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
