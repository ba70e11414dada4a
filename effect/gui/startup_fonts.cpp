#include "effect/gui/startup_fonts.h"

namespace Tessim
{

CFontDesc& StartupFont4()
{
    static CFontDesc font("libFont.ttf", 12.0, 2);
    return font;
}

} // namespace Tessim
