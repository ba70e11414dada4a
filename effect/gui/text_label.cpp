#include "effect/gui/text_label.h"

#include <cstring>
#include <new>

namespace Tessim
{

CTextLabel::CTextLabel(const CRect& size, int32_t style) : CParamDisplay(size, style)
{
    setText("");
}

CTextLabel::CTextLabel(const CTextLabel& other) : CParamDisplay(other)
{
    setText(other.text);
}

CTextLabel::~CTextLabel()
{
    freeText();
}

void CTextLabel::freeText()
{
    delete[] text;
    text = nullptr;
}

void CTextLabel::setText(const char* newText)
{
    if (newText == nullptr && text == nullptr)
        return;
    if (newText != nullptr && text != nullptr && std::strcmp(newText, text) == 0)
        return;
    // Copied before the old one goes, so a label may be given its own text.
    char* copy = nullptr;
    if (newText != nullptr)
    {
        const size_t length = std::strlen(newText);
        copy = new (std::nothrow) char[length + 1];
        if (copy != nullptr)
            std::memcpy(copy, newText, length + 1);
    }
    freeText();
    text = copy;
    setDirty(true);
}

void CTextLabel::draw(CDrawContext* context)
{
    drawText(context, text, nullptr);
    setDirty(false);
}

bool CTextLabel::isTypeOf(const char* className) const
{
    if (className != nullptr && std::strcmp(className, "CTextLabel") == 0)
        return true;
    return CParamDisplay::isTypeOf(className);
}

CView* CTextLabel::newCopy() const
{
    return new CTextLabel(*this);
}

const char* CTextLabel::getClassName() const
{
    return "CTextLabel";
}

} // namespace Tessim
