#include "effect/gui/startup_fonts.h"

namespace Tessim
{

namespace
{

constexpr const char* kLibFont = "libFont.ttf";
constexpr int kSubPixel = 2;
constexpr int kGrey = 1;

} // namespace

CFontDesc& StartupFont1()
{
    static CFontDesc font(kLibFont, 12.0, kSubPixel);
    return font;
}

CFontDesc& StartupFont2()
{
    static CFontDesc font(kLibFont, 18.0, kSubPixel);
    return font;
}

CFontDesc& StartupFont3()
{
    static CFontDesc font(kLibFont, 14.0, kSubPixel);
    return font;
}

CFontDesc& StartupFont4()
{
    static CFontDesc font(kLibFont, 12.0, kSubPixel);
    return font;
}

CFontDesc& StartupFont5()
{
    static CFontDesc font(kLibFont, 11.0, kSubPixel);
    return font;
}

CFontDesc& StartupFont6()
{
    static CFontDesc font(kLibFont, 10.0, kSubPixel);
    return font;
}

CFontDesc& StartupFont7()
{
    static CFontDesc font("x5rounded.ttf", 7.0, kSubPixel);
    return font;
}

CFontDesc& StartupFont8()
{
    static CFontDesc font(kLibFont, 13.0, kSubPixel);
    return font;
}

CFontDesc& StartupFont9()
{
    static CFontDesc font(kLibFont, 12.0, kGrey);
    return font;
}

} // namespace Tessim
