/*
 * Lays UTF-8 text out as grey glyphs with pixel positions. LayOutText hands its request to one
 * engine, made on the first call, which holds the FreeType library, a regular and a bold face, and
 * a cache of rendered glyphs. A layout first sets the face's pixel size, then walks the
 * characters, kerning each against the one before and taking its glyph from the cache or rendering
 * it. The result points into the cache, which is only emptied at the start of a later layout.
 */
#include "sdk/vstgui/text_renderer.h"

#include "os/utf16_text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstddef>
#include <memory>
#include <unordered_map>

namespace VSTGUI
{

// The embedded fonts, compiled in at build time: their bytes, and the number (1 regular,
// 2 bold), offset and size of each.
extern const uint8_t kKitFontData[];
extern const uint32_t kKitFontDataIndex[];
// Counts fonts, not array elements: each font takes three numbers, so the second one starts at
// element 3.
extern const size_t kKitFontDataCount;

namespace detail
{

namespace
{

constexpr uint32_t kRegularFont = 1;
constexpr uint32_t kBoldFont = 2;
// A cache this full is emptied: a few sizes of one alphabet never get there.
constexpr size_t kMaxCachedGlyphs = 4096;

bool FindFont(uint32_t number, const uint8_t** data, size_t* size)
{
    for (size_t i = 0; i < kKitFontDataCount; ++i)
    {
        const uint32_t* row = kKitFontDataIndex + 3 * i;
        if (row[0] == number)
        {
            *data = kKitFontData + row[1];
            *size = row[2];
            return true;
        }
    }
    return false;
}

class GlyphEngine
{
public:
    // A failure here is not reported: the faces stay null and layOut then answers false.
    GlyphEngine()
    {
        if (FT_Init_FreeType(&library_) != 0)
        {
            library_ = nullptr;
            return;
        }
        faces_[0] = OpenFace(kRegularFont);
        faces_[1] = OpenFace(kBoldFont);
    }
    ~GlyphEngine()
    {
        // The faces go first, because closing the library also frees the faces still open in it.
        for (FT_Face face : faces_)
            if (face != nullptr)
                FT_Done_Face(face);
        if (library_ != nullptr)
            FT_Done_FreeType(library_);
    }
    GlyphEngine(const GlyphEngine&) = delete;
    GlyphEngine& operator=(const GlyphEngine&) = delete;

    bool layOut(const char* utf8, int32_t size, bool bold, TextLayout& layout)
    {
        // Cleared before the checks, so a reused layout is empty when the call fails.
        layout.glyphs.clear();
        layout.width = layout.ascent = layout.descent = 0;
        FT_Face face = faces_[bold ? 1 : 0];
        if (face == nullptr || size <= 0 || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0)
            return false;
        // FreeType gives 64ths of a pixel; adding 63 rounds up, so an ascender of 705 (just over
        // 11 pixels) becomes 12. The descender is negative below the baseline, hence the sign
        // change.
        layout.ascent = static_cast<int32_t>((face->size->metrics.ascender + 63) >> 6);
        layout.descent = static_cast<int32_t>((-face->size->metrics.descender + 63) >> 6);
        if (utf8 == nullptr)
            return true;
        // Emptied only here, before this layout holds a pointer into the map. One call may pass
        // the limit; adding entries is harmless, since an unordered_map keeps its elements in
        // place when it grows.
        if (glyphs_.size() > kMaxCachedGlyphs)
            glyphs_.clear();
        FT_Pos pen = 0; // 26.6
        FT_UInt previous = 0;
        const bool kerning = FT_HAS_KERNING(face);
        for (const char* text = utf8; *text != 0;)
        {
            const FT_UInt index = FT_Get_Char_Index(face, os::NextCodePoint(text));
            // Index 0 is the font's missing glyph, which is not kerned on either side.
            if (kerning && previous != 0 && index != 0)
            {
                FT_Vector delta;
                if (FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &delta) == 0)
                    pen += delta.x;
            }
            previous = index;
            const Entry* entry = glyph(face, bold, size, index);
            if (entry == nullptr)
                continue;
            // Only the placed position is rounded; the pen keeps its 64ths, so errors do not add
            // up. Advances of 474 (about 7.4 pixels) give positions 0, 7, 15 and 22.
            layout.glyphs.push_back(PlacedGlyph{&entry->glyph, static_cast<int32_t>((pen + 32) >> 6)});
            pen += entry->advance;
        }
        layout.width = static_cast<int32_t>((pen + 32) >> 6);
        return true;
    }

private:
    struct Entry
    {
        Glyph glyph;
        FT_Pos advance = 0; // 26.6
    };

    FT_Face OpenFace(uint32_t number)
    {
        // FreeType does not copy the font's bytes but reads them while the face is open, so they
        // must outlive it.
        const uint8_t* data = nullptr;
        size_t size = 0;
        FT_Face face = nullptr;
        if (library_ == nullptr || !FindFont(number, &data, &size) ||
            FT_New_Memory_Face(library_, data, static_cast<FT_Long>(size), 0, &face) != 0)
            return nullptr;
        FT_Select_Charmap(face, FT_ENCODING_UNICODE);
        return face;
    }

    const Entry* glyph(FT_Face face, bool bold, int32_t size, FT_UInt index)
    {
        // The index fills the upper half, the size starts at bit 1 and bold is bit 0: size 12 in
        // bold gives a lower half of 25. layOut refuses sizes below 1, so the shifted size fits in
        // 32 bits.
        const uint64_t key =
            static_cast<uint64_t>(index) << 32 | static_cast<uint64_t>(size) << 1 | (bold ? 1u : 0u);
        auto found = glyphs_.find(key);
        if (found != glyphs_.end())
            return &found->second;
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) != 0 ||
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
            return nullptr;
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        Entry entry;
        entry.advance = slot->advance.x;
        entry.glyph.left = slot->bitmap_left;
        entry.glyph.top = slot->bitmap_top;
        entry.glyph.width = static_cast<int32_t>(bitmap.width);
        entry.glyph.rows = static_cast<int32_t>(bitmap.rows);
        entry.glyph.coverage.resize(static_cast<size_t>(bitmap.width) * bitmap.rows);
        for (unsigned row = 0; row < bitmap.rows; ++row)
        {
            // Rows in FreeType's bitmap may be padded, so each is copied alone and stored without
            // gaps. The copy is needed because the next glyph loaded into the face replaces this
            // bitmap.
            const unsigned char* from = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
            std::copy(from, from + bitmap.width, entry.glyph.coverage.begin() + row * bitmap.width);
        }
        return &glyphs_.emplace(key, std::move(entry)).first->second;
    }

    FT_Library library_ = nullptr;
    FT_Face faces_[2] = {};
    std::unordered_map<uint64_t, Entry> glyphs_;
};

GlyphEngine& Engine()
{
    static GlyphEngine engine;
    return engine;
}

} // namespace

bool LayOutText(const char* utf8, int32_t size, bool bold, TextLayout& layout)
{
    return Engine().layOut(utf8, size, bold, layout);
}

} // namespace detail
} // namespace VSTGUI
