#pragma once
// The kit's glyph engine: FreeType renders the embedded fonts into grey coverage, kept in a
// cache per face, pixel size and glyph, and lays texts (UTF-8) out into pen positions with the
// fonts' kerning. Used by the draw context; not part of the kit's interface.
//
// Threads: the host's GUI thread. The FreeType library and the faces are made on first use and
// live as long as the plug-in library.

#include <cstdint>
#include <vector>

namespace VSTGUI
{
namespace detail
{

struct Glyph
{
    int32_t left = 0;  // from the pen to the coverage's first column
    int32_t top = 0;   // from the baseline up to the coverage's first row
    int32_t width = 0; // coverage columns and rows
    int32_t rows = 0;
    std::vector<uint8_t> coverage; // rows * width bytes, top row first
};

struct PlacedGlyph
{
    const Glyph* glyph;
    int32_t x; // pen position in pixels from the start of the text
};

struct TextLayout
{
    std::vector<PlacedGlyph> glyphs;
    int32_t width = 0;  // advance of the whole text in pixels
    int32_t ascent = 0; // the font's ascender and descender, in pixels (descent positive)
    int32_t descent = 0;
};

// Lays text out in the regular or bold face at size pixels; an empty layout (width 0, no
// glyphs) when the face cannot be had. The glyphs stay valid until the next layout.
bool LayOutText(const char* utf8, int32_t size, bool bold, TextLayout& layout);

} // namespace detail
} // namespace VSTGUI
