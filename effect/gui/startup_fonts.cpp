/*
 * Creates the editor's shared fonts on demand from one table, through a template that holds one
 * static font per table number.
 */
#include "effect/gui/startup_fonts.h"

namespace Tessim
{

namespace
{

// One row of the table: the arguments of a CFontDesc.
struct FontSpec
{
    const char* file;
    double size;
    int renderingMode; // 2 sub-pixel, 1 grey
};

constexpr FontSpec kFonts[] = {
    {"libFont.ttf", 12.0, 2},  {"libFont.ttf", 18.0, 2}, {"libFont.ttf", 14.0, 2},
    {"libFont.ttf", 12.0, 2},  {"libFont.ttf", 11.0, 2}, {"libFont.ttf", 10.0, 2},
    {"x5rounded.ttf", 7.0, 2}, {"libFont.ttf", 13.0, 2}, {"libFont.ttf", 12.0, 1},
};

// Font number n of the table, made on its first use.
template <int n> CFontDesc& StartupFont()
{
    static CFontDesc font(kFonts[n - 1].file, kFonts[n - 1].size, kFonts[n - 1].renderingMode);
    return font;
}

} // namespace

CFontDesc& StartupFont1()
{
    return StartupFont<1>();
}
CFontDesc& StartupFont2()
{
    return StartupFont<2>();
}
CFontDesc& StartupFont3()
{
    return StartupFont<3>();
}
CFontDesc& StartupFont4()
{
    return StartupFont<4>();
}
CFontDesc& StartupFont5()
{
    return StartupFont<5>();
}
CFontDesc& StartupFont6()
{
    return StartupFont<6>();
}
CFontDesc& StartupFont7()
{
    return StartupFont<7>();
}
CFontDesc& StartupFont8()
{
    return StartupFont<8>();
}
CFontDesc& StartupFont9()
{
    return StartupFont<9>();
}

} // namespace Tessim
