/*
 * Keeps a private copy of the text, already cut to size, so draw needs nothing from the caller's
 * string.
 */
#include "synth/editor/label.h"

#include <cstring>

namespace VSTGUI
{

CLabel::CLabel(const CRect& size, const char* text) : CParamDisplay(size)
{
    setText(text);
}

bool CLabel::setText(const char* text)
{
    char cut[kTextSize] = {};
    if (text != nullptr)
    {
        size_t length = strnlen(text, kTextSize);
        if (length == kTextSize)
        {
            // Too long: cut before the character that would not fit whole.
            length = kTextSize - 1;
            // Bytes of the form 10xxxxxx continue a UTF-8 character. If a two-byte character fills
            // bytes 254 and 255, the length steps back from 255 to 254 and the whole character is
            // left out.
            while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xc0) == 0x80)
                --length;
        }
        std::memcpy(cut, text, length);
    }
    if (std::strcmp(cut, text_) == 0)
        return false;
    std::memcpy(text_, cut, sizeof text_);
    setDirty();
    invalid();
    return true;
}

void CLabel::draw(CDrawContext* context)
{
    drawText(context, text_);
    setDirty(false);
}

CMouseEventResult CLabel::onMouseDown(CPoint& /*where*/, const CButtonState& buttons)
{
    if (!(buttons & kLButton))
        return kMouseEventNotHandled;
    if (getListener() != nullptr)
        valueChanged();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

} // namespace VSTGUI
