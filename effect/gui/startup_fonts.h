#pragma once
// The module-wide fonts of the editor, shared by every instance of the plug-in. Each is made on
// its first use, so that a host that only scans the library unpacks no font, and lives until
// the library is unloaded; its one reference is never given up, and views and draw contexts use
// it without remembering it.
//
// Threads: made on whichever thread asks first (the GUI thread), then used there only.

#include "effect/gui/font_desc.h"

namespace Tessim
{

// "libFont.ttf" at 12 pixels, sub-pixel glyphs: the draw context's default font.
CFontDesc& StartupFont4();

} // namespace Tessim
