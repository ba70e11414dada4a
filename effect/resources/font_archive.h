#pragma once
// The editor's fonts embedded in the library: one archive, made at build time, holding DejaVu Sans
// as "libFont.ttf" and DejaVu Sans Condensed as "x5rounded.ttf", unmodified from Debian's
// fonts-dejavu-core. Their licence (fonts/dejavu_fonts_copyright.txt) is installed with the
// plug-ins.

#include <cstddef>
#include <cstdint>

namespace Tovrik
{

extern const uint8_t kFontArchive[];
extern const size_t kFontArchiveSize;

} // namespace Tovrik
