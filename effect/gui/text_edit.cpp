#include "effect/gui/text_edit.h"

#include "effect/framework/parameter.h"
#include "effect/gui/draw_context.h"
#include "effect/gui/font_desc.h"
#include "effect/gui/frame.h"
#include "effect/gui/platform_window.h"

#include "os/bounded_copy.h"
#include "os/utf16_text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace Tessim
{

namespace
{

// The open field of the library: opening another closes it.
CTextEdit* openEdit = nullptr;

bool IsContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The start of the character before offset.
size_t PreviousCharacter(const char* text, size_t offset)
{
    while (offset > 0)
    {
        --offset;
        if (!IsContinuationByte(text[offset]))
            break;
    }
    return offset;
}

// The end of the character at offset (which is not the end).
size_t NextCharacter(const char* text, size_t offset)
{
    const char* at = text + offset;
    os::NextCodePoint(at);
    return static_cast<size_t>(at - text);
}

// The width of the first length bytes of text in the context's font.
double PrefixWidth(CDrawContext* context, const char* text, size_t length)
{
    char prefix[CParamDisplay::kTextSize];
    std::memcpy(prefix, text, length);
    prefix[length] = '\0';
    return context->getStringWidth(prefix);
}

} // namespace

CTextEdit::CTextEdit(const CRect& size) : CParamDisplay(size, 0)
{
    setWantsFocus(true);
}

CTextEdit::CTextEdit(const CTextEdit& other)
    : CParamDisplay(other), convert(other.convert), convertWithData(other.convertWithData),
      maxLength(other.maxLength), editFontSize(other.editFontSize)
{
    std::memcpy(text, other.text, sizeof(text));
}

CTextEdit::~CTextEdit()
{
    listener = nullptr;
    confirmed = false;
    closeField();
    if (openEdit == this)
        openEdit = nullptr;
}

size_t CTextEdit::FittingLength(const char* text, size_t length)
{
    const size_t whole = strnlen(text, length + 1);
    if (whole <= length)
        return whole;
    // Back to the start of the character that would be cut.
    while (length > 0 && IsContinuationByte(text[length]))
        --length;
    return length;
}

void CTextEdit::setText(const char* newText)
{
    char cut[kTextSize] = {};
    if (newText != nullptr)
    {
        const size_t length = FittingLength(newText, kTextSize - 1);
        std::memcpy(cut, newText, length);
        cut[length] = '\0';
    }
    if (std::strcmp(cut, text) == 0)
        return;
    std::memcpy(text, cut, sizeof(text));
    setDirty(true);
}

void CTextEdit::getText(char* out, size_t size) const
{
    if (out == nullptr || size == 0)
        return;
    const size_t length = FittingLength(text, size - 1);
    std::memcpy(out, text, length);
    out[length] = '\0';
}

void CTextEdit::setMaxLength(int32_t length)
{
    maxLength = std::max(0, std::min(length, kMaxLength));
}

bool CTextEdit::makesHostGesture() const
{
    return parameter != nullptr && parameter->displayType != kTextParameterType;
}

void CTextEdit::beginEdit()
{
    if (makesHostGesture())
        CParamDisplay::beginEdit();
    else if (frame != nullptr)
        frame->setFocusView(this);
}

void CTextEdit::endEdit()
{
    if (makesHostGesture())
        CParamDisplay::endEdit();
}

// Opening and closing

void CTextEdit::takeFocus()
{
    if (!open)
        openField();
}

void CTextEdit::openField()
{
    if (openEdit != nullptr && openEdit != this)
        openEdit->looseFocus();
    confirmed = false;
    std::memcpy(field, text, sizeof(field));
    anchor = 0;
    caret = std::strlen(field);
    scroll = 0.0;
    open = true;
    openEdit = this;
    // Keys go to the frame's focus view.
    if (frame != nullptr && frame->getFocusView() != this)
        frame->setFocusView(this);
    PlatformWindow* window = frame != nullptr ? frame->getWindow() : nullptr;
    holdsKeyboard = window != nullptr && window->takeKeyboardFocus();
    invalid();
}

void CTextEdit::closeField()
{
    if (!open)
        return;
    open = false;
    if (openEdit == this)
        openEdit = nullptr;
    if (holdsKeyboard)
    {
        holdsKeyboard = false;
        if (PlatformWindow* window = frame != nullptr ? frame->getWindow() : nullptr)
            window->giveBackKeyboardFocus();
    }
    setDirty(true);
}

void CTextEdit::looseFocus()
{
    // Clearing the frame's focus view comes back here: the state is settled before anyone hears.
    if (closing)
        return;
    closing = true;
    if (frame != nullptr && frame->getFocusView() == this)
        frame->setFocusView(nullptr);
    if (open)
    {
        char old[kTextSize];
        std::memcpy(old, text, sizeof(old));
        const bool takeTyped = confirmed;
        closeField();
        if (takeTyped)
        {
            const size_t length = FittingLength(field, static_cast<size_t>(maxLength));
            std::memcpy(text, field, length);
            text[length] = '\0';
            textConfirmed();
        }
        endEdit();
        if (std::strcmp(old, text) != 0 && listener != nullptr)
            listener->valueChanged(this);
    }
    closing = false;
    // No ancestor here takes the message; the editor's views may.
    if (parentView == nullptr)
    {
        if (frame != nullptr)
            frame->notify(this, kMsgLooseFocus);
        return;
    }
    for (CView* ancestor = parentView; ancestor != nullptr; ancestor = ancestor->getParentView())
    {
        if (ancestor->notify(this, kMsgLooseFocus) == 1)
            break;
    }
}

bool CTextEdit::removed(CView* parent)
{
    if (open)
    {
        confirmed = false;
        closeField();
        endEdit();
    }
    return CParamDisplay::removed(parent);
}

// Mouse and keys

int32_t CTextEdit::onMouseDown(CPoint&, const int32_t& buttons)
{
    if ((buttons & MouseLeft) == 0 || (frame != nullptr && frame->getFocusView() == this))
        return MouseEventNotHandled;
    if ((style & DoubleClickStyle) != 0 && (buttons & MouseDoubleClick) == 0)
        return MouseEventNotHandled;
    beginEdit();
    takeFocus();
    return MouseEventHandledNoFurtherEvents;
}

void CTextEdit::mouse(CDrawContext* context, CPoint& where, int32_t buttons)
{
    if (buttons == -1)
        buttons = context != nullptr ? context->getMouseButtons() : 0;
    onMouseDown(where, buttons);
}

int32_t CTextEdit::onKeyDown(VstKeyCode& keyCode)
{
    if (!open)
        return -1;
    const size_t length = std::strlen(field);
    switch (keyCode.virt)
    {
    case VKEY_RETURN:
    case VKEY_ENTER:
        confirmed = true;
        looseFocus();
        return 1;
    case VKEY_ESCAPE:
        confirmed = false;
        looseFocus();
        return 1;
    case VKEY_TAB:
        // The frame moves the focus on, which closes the field unconfirmed.
        return -1;
    case VKEY_BACK:
        if (anchor == caret && caret > 0)
            anchor = PreviousCharacter(field, caret);
        eraseSelection();
        return 1;
    case VKEY_DELETE:
        if (anchor == caret && caret < length)
            anchor = NextCharacter(field, caret);
        eraseSelection();
        return 1;
    case VKEY_LEFT:
        moveCaret(anchor != caret ? getSelectionStart() : PreviousCharacter(field, caret));
        return 1;
    case VKEY_RIGHT:
        moveCaret(anchor != caret ? getSelectionEnd()
                                  : (caret < length ? NextCharacter(field, caret) : caret));
        return 1;
    case VKEY_HOME:
        moveCaret(0);
        return 1;
    case VKEY_END:
        moveCaret(length);
        return 1;
    default:
        break;
    }
    // A shortcut with Control types nothing; neither do control characters.
    const uint32_t character = static_cast<uint32_t>(keyCode.character);
    if (keyCode.virt == 0 && (keyCode.modifier & MODIFIER_CONTROL) == 0 && character >= 0x20 &&
        character != 0x7F)
    {
        char typed[4];
        const int bytes = os::EncodeUtf8(character, typed);
        if (bytes > 0)
            replaceSelection(typed, static_cast<size_t>(bytes));
    }
    // Every other key belongs to the field while it is open.
    return 1;
}

int32_t CTextEdit::onKeyUp(VstKeyCode&)
{
    return open ? 1 : -1;
}

void CTextEdit::replaceSelection(const char* typed, size_t length)
{
    const size_t start = getSelectionStart();
    const size_t end = getSelectionEnd();
    const size_t total = std::strlen(field);
    const size_t after = total - (end - start) + length;
    // The field holds no more than the maximum length: a key that would pass it types nothing.
    if (after > static_cast<size_t>(maxLength))
        return;
    std::memmove(field + start + length, field + end, total - end + 1);
    std::memcpy(field + start, typed, length);
    anchor = caret = start + length;
    fieldChanged();
}

void CTextEdit::eraseSelection()
{
    const size_t start = getSelectionStart();
    const size_t end = getSelectionEnd();
    std::memmove(field + start, field + end, std::strlen(field) - end + 1);
    anchor = caret = start;
    fieldChanged();
}

void CTextEdit::moveCaret(size_t to)
{
    anchor = caret = to;
    fieldChanged();
}

void CTextEdit::fieldChanged()
{
    invalid();
}

// Drawing

void CTextEdit::drawField(CDrawContext* context)
{
    CRect savedClip;
    context->getClipRect(savedClip);
    CRect clip = size;
    clip.bound(savedClip);
    context->setClipRect(clip);

    context->setFillColor(backColor);
    context->drawRect(size, DrawStyleFilled);
    // The context writes a size into the font itself: the displays sharing it keep theirs.
    const double ownSize = font != nullptr ? font->getSize() : 0.0;
    context->setFont(font, editFontSize);

    const double width = context->getStringWidth(field);
    const double caretX = PrefixWidth(context, field, caret);
    const double room = size.getWidth() - 1.0;
    double x = size.left;
    if (width <= room)
    {
        scroll = 0.0;
        if (horiAlign == TextAlignCenter)
            x += (size.getWidth() - width) / 2.0;
        else if (horiAlign == TextAlignRight)
            x += room - width;
    }
    else
    {
        // A text wider than the field moves so that the caret stays in view.
        scroll = std::min(std::max(scroll, caretX - room), caretX);
        x -= scroll;
    }
    const CRect line(x, size.top, x + width + 1.0, size.bottom);
    context->setFontColor(fontColor);
    context->drawString(field, line, true, TextAlignLeft);

    const size_t start = getSelectionStart();
    const size_t end = getSelectionEnd();
    if (start != end)
    {
        const double left = x + PrefixWidth(context, field, start);
        const double right = x + PrefixWidth(context, field, end);
        context->setFillColor(fontColor);
        context->drawRect(CRect(left, size.top + 1, right, size.bottom - 1), DrawStyleFilled);
        char selected[kTextSize];
        std::memcpy(selected, field + start, end - start);
        selected[end - start] = '\0';
        context->setFontColor(backColor);
        context->drawString(selected, CRect(left, size.top, right + 1.0, size.bottom), true, TextAlignLeft);
    }
    else
    {
        // On a pixel's centre, so that the caret is one sharp column.
        const double at = std::floor(std::min(x + caretX, size.right - 1.0)) + 0.5;
        context->setLineWidth(1.0);
        context->setFrameColor(fontColor);
        context->moveTo(CPoint(at, size.top + 2));
        context->lineTo(CPoint(at, size.bottom - 2));
    }
    if (font != nullptr)
        font->setSize(ownSize);
    context->setClipRect(savedClip);
}

void CTextEdit::draw(CDrawContext* context)
{
    if (open)
        drawField(context);
    else
    {
        char shown[kTextSize] = {};
        if (convertWithData != nullptr)
            convertWithData(text, shown, sizeof(shown), userData);
        else if (convert != nullptr)
            convert(text, shown, sizeof(shown));
        else if (stringConvert != nullptr || stringConvertWithData != nullptr)
        {
            // The display's value converter writes into a buffer of kTextSize bytes.
            if (stringConvertWithData != nullptr)
                stringConvertWithData(static_cast<float>(value), shown, userData);
            else
                stringConvert(static_cast<float>(value), shown);
            shown[kTextSize - 1] = '\0';
            setText(shown);
        }
        else
            os::CopyBounded(shown, sizeof(shown), text);
        shown[kTextSize - 1] = '\0';
        drawText(context, shown);
    }
    setDirty(false);
}

void CTextEdit::setViewSize(const CRect& rect, bool invalidate)
{
    CParamDisplay::setViewSize(rect, false);
    if (invalidate)
        setDirty(true);
}

void CTextEdit::update() {}

bool CTextEdit::isTypeOf(const char* className) const
{
    if (className != nullptr && std::strcmp(className, "CTextEdit") == 0)
        return true;
    return CParamDisplay::isTypeOf(className);
}

CView* CTextEdit::newCopy() const
{
    return new (std::nothrow) CTextEdit(*this);
}

const char* CTextEdit::getClassName() const
{
    return "CTextEdit";
}

} // namespace Tessim
