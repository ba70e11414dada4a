#pragma once
// The glyph engine behind a render context's text: faces opened with FreeType from font files in
// memory, glyphs prepared in one of four renderings (0 mono bitmaps, 1 grey coverage, 2 sub-pixel
// coverage at three samples a pixel, 3 outlines) and serialised into AGG's scanline storages or
// integer paths, which AGG's font cache manager keeps per font configuration. The configuration
// is named by the glyph cache signature; every change of it bumps the change stamp, which is how
// the cache manager knows to look its glyphs up under another signature.
//
// Faces are known by name only and at most 32 are open; opening a 33rd closes the oldest. A face
// reads the bytes it was opened from for as long as it is open, so they must outlive it (the
// start-up fonts live for the whole run). A name without bytes opens nothing: a font missing from
// the archive leaves the engine without a face, and no file is ever opened by that name.
//
// Threads: one engine per render context, GUI thread only.

#include <ft2build.h>
#include FT_FREETYPE_H

#include "agg_basics.h"
#include "agg_conv_contour.h"
#include "agg_conv_curve.h"
#include "agg_font_cache_manager.h"
#include "agg_path_storage.h"
#include "agg_path_storage_integer.h"
#include "agg_rasterizer_scanline_aa.h"
#include "agg_renderer_scanline.h"
#include "agg_scanline_bin.h"
#include "agg_scanline_storage_aa.h"
#include "agg_scanline_storage_bin.h"
#include "agg_scanline_u.h"
#include "agg_trans_affine.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Tessim
{

class FreeTypeGlyphEngine
{
public:
    // What AGG's font cache manager reads the serialised glyphs back with.
    typedef agg::serialized_scanlines_adaptor_aa<agg::int8u> gray8_adaptor_type;
    typedef agg::serialized_scanlines_adaptor_bin mono_adaptor_type;
    typedef agg::serialized_integer_path_adaptor<agg::int32, 6> path_adaptor_type;

    static constexpr int kMaxFaces = 32;
    // Mode 2 renders at this many times the horizontal resolution of its three sub-pixels.
    static constexpr double kSubPixelOversampling = 5.0;

    FreeTypeGlyphEngine();
    ~FreeTypeGlyphEngine();
    FreeTypeGlyphEngine(const FreeTypeGlyphEngine&) = delete;
    FreeTypeGlyphEngine& operator=(const FreeTypeGlyphEngine&) = delete;

    // Makes the face called name current, opening it from data when it is not open yet. False,
    // with no current face, when there are no bytes to open it from or FreeType refuses them.
    bool loadFont(const char* name, int rendering, const uint8_t* data, uint32_t dataSize);

    // Glyph size in 26.6 fixed point, written by the render context and taken by applySize; a
    // width of 0 is the height.
    void setHeight(uint32_t height) { this->height = height; }
    void setWidth(uint32_t width) { this->width = width; }
    uint32_t getHeight() const { return height; }
    uint32_t getWidth() const { return width; }
    // Gives the current face the size: pixel sizes, or a character size at the resolution when one
    // is set.
    void applySize();
    void setResolution(int dpi);

    // 0 none, 1 FreeType's hinter, 2 FreeType's automatic hinter.
    void setHinting(int hinting);
    void setFlipY(bool flip);
    bool getFlipY() const { return flipY; }
    void setGlyphMatrix(const agg::trans_affine& matrix);
    // Outline emboldening in pixels; 0.0625 or less (either way) is none.
    void setWeight(double weight);
    // Added to every horizontal advance, in pixels.
    void setExtraAdvance(double advance);
    // Outlines are narrowed by 1 / scale.
    void setHorizontalScale(double scale);
    bool selectCharMap(FT_Encoding encoding);

    // The current face's ascender and descender at the current height; 0 without a face.
    double ascender() const;
    double descender() const;
    FT_Face currentFace() const { return face; }
    int32_t lastError() const { return error; }

    const char* fontSignature() const { return signature.c_str(); }
    int32_t changeStamp() const { return stamp; }

    // Prepares the glyph of a character; false without a face, for a character the face has no
    // glyph for, or when FreeType fails. Then the results below describe it.
    bool prepareGlyph(unsigned code);
    unsigned glyphIndex() const { return preparedIndex; }
    unsigned dataSize() const { return preparedSize; }
    agg::glyph_data_type dataType() const { return preparedType; }
    const agg::rect_i& bounds() const { return preparedBounds; }
    double advanceX() const { return preparedAdvanceX; }
    double advanceY() const { return preparedAdvanceY; }
    // Serialises the prepared glyph into dataSize() bytes at data; nothing for null data.
    void writeGlyphTo(agg::int8u* data) const;

    // Adds the face's kerning of two glyph indices to x and y; false (nothing added) without a
    // face that has kerning or with a zero index.
    bool addKerning(unsigned first, unsigned second, double* x, double* y);

    // The names AGG's font cache manager calls.
    int change_stamp() const { return changeStamp(); }
    const char* font_signature() const { return fontSignature(); }
    bool prepare_glyph(unsigned code) { return prepareGlyph(code); }
    unsigned glyph_index() const { return glyphIndex(); }
    unsigned data_size() const { return dataSize(); }
    agg::glyph_data_type data_type() const { return dataType(); }
    double advance_x() const { return advanceX(); }
    double advance_y() const { return advanceY(); }
    void write_glyph_to(agg::int8u* data) const { writeGlyphTo(data); }
    bool add_kerning(unsigned first, unsigned second, double* x, double* y)
    {
        return addKerning(first, second, x, y);
    }

private:
    struct OpenFace
    {
        std::string name;
        FT_Face face;
    };

    void updateSignature();
    void closeFace(size_t index);
    bool prepareCoverage(bool subPixel);
    void spreadOverSubPixels();

    int32_t stamp = 0;
    int32_t error = 0;
    std::string name;
    std::string signature;
    uint32_t faceIndex = 0;
    FT_Encoding charMap = FT_ENCODING_NONE;
    uint32_t height = 0;
    uint32_t width = 0;
    int32_t hinting = 2;
    bool flipY = false;
    bool libraryInitialised = false;
    FT_Library library = nullptr;
    std::vector<OpenFace> faces;
    FT_Face face = nullptr;
    int32_t resolution = 0;
    int32_t rendering = 2;

    unsigned preparedIndex = 0;
    unsigned preparedSize = 0;
    agg::glyph_data_type preparedType = agg::glyph_data_invalid;
    agg::rect_i preparedBounds{1, 1, 0, 0};
    double preparedAdvanceX = 0.0;
    double preparedAdvanceY = 0.0;

    agg::trans_affine glyphMatrix;
    double weight = 0.0;
    double extraAdvance = 0.0;
    double horizontalScale = 1.0;
    // Energy of a sub-pixel's coverage kept in place and given to its first and second
    // neighbours on each side, as floor(weight * coverage) for every coverage.
    uint8_t primary[256];
    uint8_t secondary[256];
    uint8_t tertiary[256];

    agg::path_storage path;
    agg::conv_curve<agg::path_storage> curves;
    agg::conv_contour<agg::conv_curve<agg::path_storage>> contour;
    agg::path_storage_integer<agg::int32, 6> integerPath;
    agg::rasterizer_scanline_aa<> rasterizer;
    agg::scanline_u8 scanlineAA;
    agg::scanline_u8 spreadLine;
    agg::scanline_bin scanlineBin;
    agg::scanline_storage_aa8 scanlinesAA;
    agg::scanline_storage_aa8 spreadScanlines;
    agg::scanline_storage_bin scanlinesBin;
    std::vector<uint8_t> spreadCovers;
};

} // namespace Tessim
