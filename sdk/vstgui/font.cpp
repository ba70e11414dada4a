#include "sdk/vstgui/font.h"

namespace VSTGUI
{

CFontDesc::CFontDesc(const char* name, int32_t size, int32_t style)
    : name_(name != nullptr ? name : ""), size_(size), style_(style)
{
}

namespace
{

// Never forgotten: the kit's fonts outlive every view that points to them.
CFontDesc gNormalFont("Arial", 12);
CFontDesc gNormalFontSmall("Arial", 11);
CFontDesc gNormalFontSmaller("Arial", 10);

} // namespace

const CFontRef kNormalFont = &gNormalFont;
const CFontRef kNormalFontSmall = &gNormalFontSmall;
const CFontRef kNormalFontSmaller = &gNormalFontSmaller;

} // namespace VSTGUI
