#include "tools/picture_generator/text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <vector>

namespace pictures
{

namespace
{

FT_Face Face(void* face)
{
    return static_cast<FT_Face>(face);
}

// UTF-8 into code points; a broken sequence becomes U+FFFD.
std::vector<uint32_t> CodePoints(const std::string& text)
{
    std::vector<uint32_t> points;
    for (size_t i = 0; i < text.size();)
    {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80         ? 1
                           : (lead >> 5) == 6  ? 2
                           : (lead >> 4) == 14 ? 3
                           : (lead >> 3) == 30 ? 4
                                               : 0;
        if (length == 0 || i + length > text.size())
        {
            points.push_back(0xFFFD);
            ++i;
            continue;
        }
        uint32_t point = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k)
            point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        points.push_back(point);
        i += length;
    }
    return points;
}

constexpr FT_Int32 kLoadFlags = FT_LOAD_TARGET_LIGHT;

} // namespace

Font::Font(const std::string& path) : path_(path)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return;
    library_ = library;
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &face) == 0)
        face_ = face;
}

Font::~Font()
{
    if (face_ != nullptr)
        FT_Done_Face(Face(face_));
    if (library_ != nullptr)
        FT_Done_FreeType(static_cast<FT_Library>(library_));
}

void Font::SetSize(double px) const
{
    FT_Set_Char_Size(Face(face_), 0, static_cast<FT_F26Dot6>(std::lround(px * 64)), 72, 72);
}

double Font::Width(const std::string& text, double px, double tracking) const
{
    if (face_ == nullptr)
        return 0;
    SetSize(px);
    double width = 0;
    const std::vector<uint32_t> points = CodePoints(text);
    for (uint32_t point : points)
    {
        if (FT_Load_Char(Face(face_), point, kLoadFlags) == 0)
            width += std::round(Face(face_)->glyph->advance.x / 64.0);
    }
    if (!points.empty())
        width += tracking * static_cast<double>(points.size() - 1);
    return width;
}

double Font::CapHeight(double px) const
{
    if (face_ == nullptr)
        return 0;
    SetSize(px);
    if (FT_Load_Char(Face(face_), 'H', kLoadFlags) != 0)
        return px * 0.7;
    return Face(face_)->glyph->metrics.horiBearingY / 64.0;
}

void Font::Draw(Canvas& canvas, const std::string& text, double px, double x, double y, Color c,
                double tracking) const
{
    if (face_ == nullptr)
        return;
    SetSize(px);
    FT_Face face = Face(face_);
    double pen = std::round(x);
    const int baseline = static_cast<int>(std::lround(y));
    for (uint32_t point : CodePoints(text))
    {
        if (FT_Load_Char(face, point, kLoadFlags | FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot glyph = face->glyph;
        const FT_Bitmap& bitmap = glyph->bitmap;
        const int left = static_cast<int>(pen) + glyph->bitmap_left;
        const int top = baseline - glyph->bitmap_top;
        for (unsigned row = 0; row < bitmap.rows; ++row)
        {
            const uint8_t* covers = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
            canvas.BlendCoverage(left, top + static_cast<int>(row), static_cast<int>(bitmap.width), covers,
                                 c);
        }
        pen += std::round(glyph->advance.x / 64.0) + tracking;
    }
}

void DrawCaption(Canvas& canvas, const Font& font, const std::string& text, double px, const Rect& box,
                 Color c, Align align, double tracking)
{
    const double width = font.Width(text, px, tracking);
    double x = box.left;
    if (align == Align::Centre)
        x = box.CentreX() - width / 2;
    else if (align == Align::Right)
        x = box.right - width;
    const double baseline = box.CentreY() + font.CapHeight(px) / 2;
    font.Draw(canvas, text, px, x, baseline, c, tracking);
}

} // namespace pictures
