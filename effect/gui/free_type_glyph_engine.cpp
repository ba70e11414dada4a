/*
 * Turns characters of fonts held in memory into glyph data for AGG: one-bit scanlines, grey
 * coverage, coverage spread over sub-pixels, or plain outlines. loadFont picks the face and the
 * rendering mode, the setters shape what follows, and prepareGlyph leaves bounds, size, type and
 * advance in the prepared fields, with the pixels or path in a storage that writeGlyphTo then
 * serialises. Each prepareGlyph overwrites the result of the one before, so a glyph has to be
 * written out first. Every setting that changes a glyph's look goes into the signature, the key
 * for cached glyphs.
 */
#include "effect/gui/free_type_glyph_engine.h"

#include "os/locale_text.h"

#include FT_OUTLINE_H

#include <cmath>
#include <limits>

namespace Tessim
{

namespace
{

// The sub-pixel spread: a sub-pixel keeps this share of its coverage and gives the other two
// shares to its first and second neighbour on each side.
constexpr double kPrimaryWeight = 0.44;
// Given twice, once to the neighbour on either side, as is the tertiary share. All five add up to
// 1.10, which the constructor scales back to 1.
constexpr double kSecondaryWeight = 0.22;
constexpr double kTertiaryWeight = 0.11;

// trunc(v * 65536), the way a matrix entry is written into the signature; a value outside 32 bits
// is written as the nearest one that fits, a non-finite one as 0.
int32_t ToFixed16(double v)
{
    // 1.0 becomes 65536, which the signature shows as 00010000.
    const double scaled = std::trunc(v * 65536.0);
    if (!std::isfinite(scaled))
        return 0;
    // The limits are tested before the cast, because converting a double that does not fit into an
    // int32_t is undefined.
    if (scaled >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (scaled <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(scaled);
}

int32_t ToFixed26_6(double v)
{
    // 26.6 holds 64 steps to the unit: 1.51 is 96.64 steps, and with the half added it is cut to
    // 97.
    return static_cast<int32_t>(std::trunc(v * 64.0 + 0.5));
}

// FreeType's outline walk into an AGG path: y turned down when flipping, then the glyph matrix,
// then the horizontal scale. Contours are closed explicitly, which the contour converter needs.
template <class Path> struct OutlineSink
{
    Path& path;
    const agg::trans_affine& matrix;
    bool flipY;
    double xScale;
    // Set by the first MoveTo. It tells whether there is an open contour to close, both at the
    // next MoveTo and at the end of the walk.
    bool started;

    void point(const FT_Vector* v, double& x, double& y) const
    {
        // FreeType hands over 26.6 coordinates, so 96 is 1.5. The order below matters: the flip
        // comes before the matrix, so the matrix works on flipped points, and the scale comes
        // last, so it stretches the finished shape along x whatever the matrix does.
        x = static_cast<double>(v->x) / 64.0;
        y = static_cast<double>(v->y) / 64.0;
        if (flipY)
            y = -y;
        matrix.transform(&x, &y);
        x *= xScale;
    }
};

// Double paths take the coordinates as they are; integer paths store them in 26.6.
inline double PathValue(agg::path_storage&, double v)
{
    return v;
}

// The path's type selects the overload, which lets the same four callbacks fill both kinds of
// path.
inline agg::int32 PathValue(agg::path_storage_integer<agg::int32, 6>&, double v)
{
    return ToFixed26_6(v);
}

template <class Path> int MoveTo(const FT_Vector* to, void* user)
{
    auto* sink = static_cast<OutlineSink<Path>*>(user);
    double x, y;
    sink->point(to, x, y);
    // FreeType reports no end of a contour, so the start of the next one closes the last.
    if (sink->started)
        sink->path.close_polygon();
    sink->started = true;
    sink->path.move_to(PathValue(sink->path, x), PathValue(sink->path, y));
    // Any other value would make FreeType stop the walk and report an error.
    return 0;
}

template <class Path> int LineTo(const FT_Vector* to, void* user)
{
    auto* sink = static_cast<OutlineSink<Path>*>(user);
    double x, y;
    sink->point(to, x, y);
    sink->path.line_to(PathValue(sink->path, x), PathValue(sink->path, y));
    return 0;
}

template <class Path> int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user)
{
    auto* sink = static_cast<OutlineSink<Path>*>(user);
    double cx, cy, x, y;
    sink->point(control, cx, cy);
    sink->point(to, x, y);
    sink->path.curve3(PathValue(sink->path, cx), PathValue(sink->path, cy), PathValue(sink->path, x),
                      PathValue(sink->path, y));
    // The curve is stored as a curve; flattening is left to whoever reads the path.
    return 0;
}

template <class Path>
int CubicTo(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user)
{
    auto* sink = static_cast<OutlineSink<Path>*>(user);
    double c1x, c1y, c2x, c2y, x, y;
    sink->point(control1, c1x, c1y);
    sink->point(control2, c2x, c2y);
    sink->point(to, x, y);
    sink->path.curve4(PathValue(sink->path, c1x), PathValue(sink->path, c1y), PathValue(sink->path, c2x),
                      PathValue(sink->path, c2y), PathValue(sink->path, x), PathValue(sink->path, y));
    return 0;
}

template <class Path>
bool DecomposeOutline(FT_Outline& outline, Path& path, const agg::trans_affine& matrix, bool flipY,
                      double xScale)
{
    // Zeroed first, so that shift and delta are 0 and FreeType passes the coordinates on
    // unchanged.
    FT_Outline_Funcs funcs = {};
    funcs.move_to = &MoveTo<Path>;
    funcs.line_to = &LineTo<Path>;
    funcs.conic_to = &ConicTo<Path>;
    funcs.cubic_to = &CubicTo<Path>;
    OutlineSink<Path> sink{path, matrix, flipY, xScale, false};
    // The path is emptied before the walk, so a failed walk leaves a partial outline of this glyph
    // and nothing of an earlier one.
    path.remove_all();
    if (FT_Outline_Decompose(&outline, &funcs, &sink) != 0)
        return false;
    // The last contour has no MoveTo after it. An outline without contours leaves the path empty
    // and still counts as success.
    if (sink.started)
        path.close_polygon();
    return true;
}

// The bounds and serialised size of a glyph's scanlines. A glyph without pixels (a space) has no
// data at all: serialised, its header would hold the extremes AGG starts its bounds from, which
// overflow when the glyph is placed.
template <class Storage> void DescribeScanlines(const Storage& storage, agg::rect_i& bounds, unsigned& size)
{
    if (storage.min_x() > storage.max_x())
    {
        bounds = agg::rect_i(0, 0, 0, 0);
        size = 0;
        return;
    }
    // The storage's maxima are the last pixels covered, while the bounds end one past them: pixels
    // 3 to 7 give 3 to 8, a width of 5.
    bounds = agg::rect_i(storage.min_x(), storage.min_y(), storage.max_x() + 1, storage.max_y() + 1);
    size = storage.byte_size();
}

} // namespace

// The converters form a chain by reference: contour reads curves, and curves reads path. Filling
// path is therefore enough, and the rasterizer pulls from whichever end it is given.
FreeTypeGlyphEngine::FreeTypeGlyphEngine() : curves(path), contour(curves)
{
    // A higher scale makes AGG cut curves into finer line segments.
    curves.approximation_scale(4.0);
    // Makes the five shares sum to 1. Each table entry is rounded down, so the shares never add up
    // to more than the coverage: 128 gives 51, 25 and 12, and 51 + 2 * 25 + 2 * 12 is 125.
    const double norm = 1.0 / (kPrimaryWeight + kSecondaryWeight * 2 + kTertiaryWeight * 2);
    for (unsigned c = 0; c < 256; ++c)
    {
        primary[c] = static_cast<uint8_t>(std::floor(kPrimaryWeight * norm * c));
        secondary[c] = static_cast<uint8_t>(std::floor(kSecondaryWeight * norm * c));
        tertiary[c] = static_cast<uint8_t>(std::floor(kTertiaryWeight * norm * c));
    }
    faces.reserve(kMaxFaces);
    error = FT_Init_FreeType(&library);
    // When this is false, loadFont refuses every font, so no face is ever opened.
    libraryInitialised = error == 0;
}

FreeTypeGlyphEngine::~FreeTypeGlyphEngine()
{
    // Faces go before the library, which would free them itself and leave these pointers dangling.
    for (OpenFace& open : faces)
        FT_Done_Face(open.face);
    if (libraryInitialised)
        FT_Done_FreeType(library);
}

// Makes the named font current, reusing its face when one is open under that name; the data is
// then ignored. FreeType reads a memory face in place, so the bytes must stay valid until that
// face is closed. A new face has no size yet: applySize has to run before its glyphs are loaded.
bool FreeTypeGlyphEngine::loadFont(const char* fontName, int glyphRendering, const uint8_t* data,
                                   uint32_t dataSize)
{
    if (!libraryInitialised)
        return false;
    // An error left by an earlier call must not make a reused face look like a failure.
    error = 0;
    bool found = false;
    if (fontName != nullptr)
    {
        for (const OpenFace& open : faces)
        {
            if (open.name == fontName)
            {
                face = open.face;
                found = true;
                break;
            }
        }
    }
    if (!found)
    {
        // Only bytes open a face: a name alone would be a path, and a font missing from the archive
        // must not open whatever file of that name lies in the host's working folder.
        FT_Face opened = nullptr;
        if (fontName == nullptr || data == nullptr || dataSize == 0)
            error = FT_Err_Cannot_Open_Resource;
        else
        {
            // The face opened first makes room, however recently it was used. This happens before
            // the new one is tried, so the old face is gone even if the opening fails.
            if (faces.size() >= static_cast<size_t>(kMaxFaces))
                closeFace(0);
            error = FT_New_Memory_Face(library, data, static_cast<FT_Long>(dataSize), 0, &opened);
        }
        if (error == 0)
        {
            faces.push_back(OpenFace{fontName, opened});
            face = opened;
        }
        else
            face = nullptr;
    }
    name = face != nullptr ? fontName : "";
    // A failed load keeps the former rendering mode.
    if (error == 0)
        rendering = glyphRendering;
    // Also when the face is lost: the glyphs cached under the last font's signature must not be
    // found for a font that is not there.
    updateSignature();
    return error == 0;
}

void FreeTypeGlyphEngine::closeFace(size_t index)
{
    // The current face may be the one being closed. Its pointer is cleared first, so that nothing
    // reaches a freed face.
    if (faces[index].face == face)
        face = nullptr;
    FT_Done_Face(faces[index].face);
    faces.erase(faces.begin() + static_cast<std::ptrdiff_t>(index));
}

void FreeTypeGlyphEngine::applySize()
{
    if (face == nullptr)
        return;
    // Width and height are 26.6 values. With a resolution they are points: 768 is 12 points, which
    // is 24 pixels at 144 dpi. Without one they are pixels, and the shift drops the fraction: 768
    // gives 12.
    if (resolution != 0)
        error = FT_Set_Char_Size(face, width, height, static_cast<FT_UInt>(resolution),
                                 static_cast<FT_UInt>(resolution));
    else
        error = FT_Set_Pixel_Sizes(face, width >> 6, height >> 6);
    updateSignature();
}

void FreeTypeGlyphEngine::setResolution(int dpi)
{
    resolution = dpi;
    applySize();
}

void FreeTypeGlyphEngine::setHinting(int value)
{
    hinting = value;
    // Without a face the value is only stored; the next loadFont builds its signature from all
    // current settings. The setters below work the same way.
    if (face != nullptr)
        updateSignature();
}

void FreeTypeGlyphEngine::setFlipY(bool flip)
{
    flipY = flip;
    if (face != nullptr)
        updateSignature();
}

void FreeTypeGlyphEngine::setGlyphMatrix(const agg::trans_affine& matrix)
{
    glyphMatrix = matrix;
    if (face != nullptr)
        updateSignature();
}

void FreeTypeGlyphEngine::setWeight(double value)
{
    weight = value;
    if (face != nullptr)
        updateSignature();
}

void FreeTypeGlyphEngine::setExtraAdvance(double advance)
{
    extraAdvance = advance;
    if (face != nullptr)
        updateSignature();
}

void FreeTypeGlyphEngine::setHorizontalScale(double scale)
{
    // A divisor for the outline in prepareCoverage: 2 halves the width. Modes 0 and 3 do not use
    // it.
    horizontalScale = scale;
    if (face != nullptr)
        updateSignature();
}

bool FreeTypeGlyphEngine::selectCharMap(FT_Encoding encoding)
{
    if (face == nullptr)
        return false;
    error = FT_Select_Charmap(face, encoding);
    if (error != 0)
        return false;
    // Kept only once the face has accepted the encoding, so the signature never names a refused
    // one.
    charMap = encoding;
    updateSignature();
    return true;
}

double FreeTypeGlyphEngine::ascender() const
{
    if (face == nullptr || face->height == 0)
        return 0.0;
    // Both face values are in font units, so their ratio applies to any size. It is taken against
    // the face's line height: an ascender of 900 on a line height of 1200, with height at 1024 (16
    // pixels), gives 12. The test above keeps a line height of 0 from dividing.
    return face->ascender * (height / 64.0) / face->height;
}

double FreeTypeGlyphEngine::descender() const
{
    if (face == nullptr || face->height == 0)
        return 0.0;
    // FreeType counts up from the baseline, so the result is negative for a font that reaches
    // below it.
    return face->descender * (height / 64.0) / face->height;
}

void FreeTypeGlyphEngine::updateSignature()
{
    if (face == nullptr)
        signature.clear();
    else
    {
        // Formatted to its full length and in the "C" locale: a long name or a huge value makes
        // a long key, never an overrun one, and the key is the same whatever locale the host runs.
        signature =
            os::FormatString("%s,%u,%d,%d,%d:%dx%d,%d,%d", name.c_str(), static_cast<unsigned>(charMap),
                             static_cast<int>(faceIndex), rendering, resolution, static_cast<int>(height),
                             static_cast<int>(width), hinting, flipY ? 1 : 0);
        double m[6];
        glyphMatrix.store_to(m);
        // The matrix goes in as fixed-point hex, eight digits an entry, so the six need no
        // separators.
        signature +=
            os::FormatString(",%08X%08X%08X%08X%08X%08X", static_cast<unsigned>(ToFixed16(m[0])),
                             static_cast<unsigned>(ToFixed16(m[1])), static_cast<unsigned>(ToFixed16(m[2])),
                             static_cast<unsigned>(ToFixed16(m[3])), static_cast<unsigned>(ToFixed16(m[4])),
                             static_cast<unsigned>(ToFixed16(m[5])));
        signature += os::FormatString(",%f,%f,%f", weight, extraAdvance, horizontalScale);
    }
    // Moves on with each call, also when the text is cleared or comes out the same, so comparing
    // stamps is enough to notice a possible change.
    ++stamp;
}

// Loads one character and fills the prepared fields by rendering mode. After false those fields
// may still hold an earlier glyph or be half updated, so they count only after true.
bool FreeTypeGlyphEngine::prepareGlyph(unsigned code)
{
    if (face == nullptr)
        return false;
    preparedIndex = FT_Get_Char_Index(face, code);
    // Index 0 is the face's "missing" box: a character without a glyph draws nothing.
    if (preparedIndex == 0)
        return false;
    // Hinting 1 takes FreeType's default, 2 forces its auto-hinter, and any other value loads the
    // outline unhinted.
    FT_Int32 flags = FT_LOAD_NO_HINTING;
    if (hinting == 1)
        flags = FT_LOAD_DEFAULT;
    else if (hinting == 2)
        flags = FT_LOAD_FORCE_AUTOHINT;
    error = FT_Load_Glyph(face, preparedIndex, flags);
    if (error != 0)
        return false;
    // The slot belongs to the face and is overwritten by the next load, so all that is needed from
    // it is copied or converted within this call.
    FT_GlyphSlot slot = face->glyph;

    if (rendering == 0)
    {
        error = FT_Render_Glyph(slot, FT_RENDER_MODE_MONO);
        if (error != 0 || slot->bitmap.pixel_mode != FT_PIXEL_MODE_MONO)
            return false;
        const FT_Bitmap& bitmap = slot->bitmap;
        const int x = slot->bitmap_left;
        const int rows = static_cast<int>(bitmap.rows);
        const int columns = static_cast<int>(bitmap.width);
        // The bytes from one row to the next, without the sign that tells their direction.
        const int pitch = bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch;
        scanlineBin.reset(x, x + columns);
        scanlinesBin.prepare();
        for (int row = 0; row < rows; ++row)
        {
            // A negative pitch means the rows run upwards in memory.
            const uint8_t* bits = bitmap.buffer + (bitmap.pitch < 0 ? rows - 1 - row : row) * pitch;
            scanlineBin.reset_spans();
            for (int j = 0; j < columns; ++j)
            {
                // Eight pixels a byte, the leftmost in the highest bit: column 10 is byte 1, mask
                // 0x20.
                if (bits[j >> 3] & (0x80 >> (j & 7)))
                    scanlineBin.add_cell(x + j, agg::cover_full);
            }
            // Blank rows are left out, so they do not widen the stored bounds.
            if (scanlineBin.num_spans() != 0)
            {
                // bitmap_top is the distance from the baseline up to the top edge. With 10, row 0
                // lies at y -10 when flipped, and at 9, the lower edge of that pixel, when y
                // points up.
                scanlineBin.finalize(flipY ? row - slot->bitmap_top : slot->bitmap_top - row - 1);
                scanlinesBin.render(scanlineBin);
            }
        }
        DescribeScanlines(scanlinesBin, preparedBounds, preparedSize);
        preparedType = agg::glyph_data_mono;
        preparedAdvanceX = slot->advance.x / 64.0;
        preparedAdvanceY = slot->advance.y / 64.0;
        return true;
    }

    // The modes below work on curves, which a glyph that comes as a bitmap does not have.
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
        return false;
    if (rendering == 1 || rendering == 2)
        return prepareCoverage(rendering == 2);
    if (rendering == 3)
    {
        if (!DecomposeOutline(slot->outline, integerPath, glyphMatrix, flipY, 1.0))
            return false;
        const agg::rect_d box = integerPath.bounding_rect();
        // Rounded outwards so that no part of the outline is cut off: 1.2 to 5.1 becomes 1 to 6.
        preparedBounds =
            agg::rect_i(static_cast<int>(std::floor(box.x1)), static_cast<int>(std::floor(box.y1)),
                        static_cast<int>(std::ceil(box.x2)), static_cast<int>(std::ceil(box.y2)));
        preparedSize = integerPath.byte_size();
        preparedType = agg::glyph_data_outline;
        preparedAdvanceX = slot->advance.x / 64.0;
        preparedAdvanceY = slot->advance.y / 64.0;
        // Only the linear part of the matrix is applied: an advance is a distance, so a
        // translation must not change it.
        glyphMatrix.transform_2x2(&preparedAdvanceX, &preparedAdvanceY);
        return true;
    }
    return false;
}

bool FreeTypeGlyphEngine::prepareCoverage(bool subPixel)
{
    FT_GlyphSlot slot = face->glyph;
    // Mode 2 was hinted at 15 times the horizontal resolution; scaled back by the oversampling it
    // is three samples a pixel.
    const double xScale = 1.0 / (horizontalScale * (subPixel ? kSubPixelOversampling : 1.0));
    if (!DecomposeOutline(slot->outline, path, glyphMatrix, flipY, xScale))
        return false;

    // Mode 2 has three samples to a pixel, so the contour offset is given in samples: a weight of
    // 0.1 becomes 0.3.
    double contourWidth = weight * (subPixel ? 3.0 : 1.0);
    const bool reverseFill = (slot->outline.flags & FT_OUTLINE_REVERSE_FILL) != 0;
    // The sign decides whether the contour converter thickens or thins, and that depends on the
    // direction the outline runs. The reverse-fill flag and the flip each turn this direction
    // round, so the width is negated when both or neither apply and kept when just one does.
    if (reverseFill == flipY)
        contourWidth = -contourWidth;
    rasterizer.reset();
    // Overlapping contours of the same direction stay filled, where an even-odd rule would punch
    // holes.
    rasterizer.filling_rule(agg::fill_non_zero);
    // Up to a sixteenth the contour step is skipped and the plain outline drawn. The test uses the
    // weight itself, before the factor of three.
    if (std::fabs(weight) <= 0.0625)
        rasterizer.add_path(curves);
    else
    {
        contour.width(contourWidth);
        rasterizer.add_path(contour);
    }
    scanlinesAA.prepare();
    agg::render_scanlines(rasterizer, scanlineAA, scanlinesAA);
    if (subPixel)
        spreadOverSubPixels();

    // Has to match the choice in writeGlyphTo, or the size reported here would belong to other
    // data.
    const agg::scanline_storage_aa8& coverage = subPixel ? spreadScanlines : scanlinesAA;
    DescribeScanlines(coverage, preparedBounds, preparedSize);
    preparedType = agg::glyph_data_gray8;
    // Mode 2 takes the unhinted advance, in 16.16, and leaves it at the enlarged horizontal
    // resolution. The outline was scaled back by the oversampling but this value is not, so the
    // extra advance is enlarged to match.
    preparedAdvanceX = subPixel
                           ? slot->linearHoriAdvance / 65536.0 + extraAdvance * 3.0 * kSubPixelOversampling
                           : slot->advance.x / 64.0 + extraAdvance;
    preparedAdvanceY = slot->advance.y / 64.0;
    glyphMatrix.transform_2x2(&preparedAdvanceX, &preparedAdvanceY);
    return true;
}

// Filters scanlinesAA into spreadScanlines, row by row, and leaves the source as it is.
void FreeTypeGlyphEngine::spreadOverSubPixels()
{
    spreadScanlines.prepare();
    // With no scanlines the spread storage stays empty, and the glyph is then described as having
    // no data.
    if (!scanlinesAA.rewind_scanlines())
        return;
    scanlineAA.reset(scanlinesAA.min_x(), scanlinesAA.max_x());
    // The spread reaches two cells past either end, so the line buffer must be that much wider
    // than the source.
    spreadLine.reset(scanlinesAA.min_x() - 2, scanlinesAA.max_x() + 2);
    while (scanlinesAA.sweep_scanline(scanlineAA))
    {
        const unsigned spanCount = scanlineAA.num_spans();
        agg::scanline_u8::const_iterator span = scanlineAA.begin();
        // Finds the row's first and last covered cells over all its spans. The spans come in
        // rising x, so the last one visited sets the end.
        const int first = span->x;
        int last = first;
        for (unsigned i = 0; i < spanCount; ++i, ++span)
            last = span->x + span->len - 1;
        // Two more sub-pixels on each side receive the spread; the sums stay within 8 bits, as
        // the three shares of a full coverage add up to less than 255.
        spreadCovers.assign(static_cast<size_t>(last - first + 5), 0);
        span = scanlineAA.begin();
        for (unsigned i = 0; i < spanCount; ++i, ++span)
        {
            for (int k = 0; k < span->len; ++k)
            {
                const uint8_t c = span->covers[k];
                // Index 0 stands for first - 2. For a row from 10 to 14 the buffer has 9 cells,
                // for x 8 to 16; cell 10 is index 2, and its spread starts at index 0, still
                // inside.
                uint8_t* at = &spreadCovers[static_cast<size_t>(span->x + k - first + 2)];
                // Shares are added, not stored, because neighbouring cells and nearby spans
                // overlap here.
                at[-2] = static_cast<uint8_t>(at[-2] + tertiary[c]);
                at[-1] = static_cast<uint8_t>(at[-1] + secondary[c]);
                at[0] = static_cast<uint8_t>(at[0] + primary[c]);
                at[1] = static_cast<uint8_t>(at[1] + secondary[c]);
                at[2] = static_cast<uint8_t>(at[2] + tertiary[c]);
            }
        }
        spreadLine.reset_spans();
        // The whole row goes out as one run; gaps between spans that no share reached are kept as
        // zero coverage.
        spreadLine.add_cells(first - 2, static_cast<unsigned>(spreadCovers.size()), spreadCovers.data());
        spreadLine.finalize(scanlineAA.y());
        spreadScanlines.render(spreadLine);
    }
}

// Writes the glyph last prepared; the buffer must hold preparedSize bytes. A glyph without pixels
// writes nothing. The current rendering mode picks the grey storage, so the mode must not change
// between prepareGlyph and this call.
void FreeTypeGlyphEngine::writeGlyphTo(agg::int8u* data) const
{
    if (data == nullptr || preparedSize == 0)
        return;
    switch (preparedType)
    {
    case agg::glyph_data_mono:
        scanlinesBin.serialize(data);
        break;
    case agg::glyph_data_gray8:
        (rendering == 2 ? spreadScanlines : scanlinesAA).serialize(data);
        break;
    case agg::glyph_data_outline:
        integerPath.serialize(data);
        break;
    default:
        break;
    }
}

// Takes glyph indices, not character codes; 0 is the missing glyph and has no kerning. The offset
// is added to what x and y already hold, and on false both stay unchanged.
bool FreeTypeGlyphEngine::addKerning(unsigned first, unsigned second, double* x, double* y)
{
    if (face == nullptr || !FT_HAS_KERNING(face) || first == 0 || second == 0)
        return false;
    FT_Vector delta;
    // The default mode gives the distance scaled to the current size and fitted to the pixel grid,
    // in 26.6.
    error = FT_Get_Kerning(face, first, second, FT_KERNING_DEFAULT, &delta);
    if (error != 0)
        return false;
    double dx = delta.x / 64.0;
    double dy = delta.y / 64.0;
    if (rendering >= 2)
        glyphMatrix.transform_2x2(&dx, &dy);
    *x += dx;
    *y += dy;
    return true;
}

} // namespace Tessim
