#pragma once
// The module-wide fonts of the editor, shared by every instance of the plug-in. Each is made on
// its first use, so that a host that only scans the library unpacks no font, and lives until
// the library is unloaded; its one reference is never given up, and views and draw contexts use
// it without remembering it. Its name is its file's in the embedded font archive; a file missing
// there leaves the font without data (text in it then draws nothing).
//
// Threads: made on whichever thread asks first (the GUI thread), then used there only.

#include "effect/gui/font_desc.h"

namespace Tessim
{

// "libFont.ttf" at 12, 18, 14, 12, 11 and 10 pixels with sub-pixel glyphs.
CFontDesc& StartupFont1();
CFontDesc& StartupFont2();
CFontDesc& StartupFont3();
// The draw context's default font.
CFontDesc& StartupFont4();
CFontDesc& StartupFont5();
CFontDesc& StartupFont6();
// "x5rounded.ttf" at 7 pixels, sub-pixel.
CFontDesc& StartupFont7();
// "libFont.ttf" at 13 pixels, sub-pixel, and at 12 pixels with grey glyphs.
CFontDesc& StartupFont8();
CFontDesc& StartupFont9();

} // namespace Tessim
