/*
 * Exercises the FreeType glyph engine both directly and through the render context of a drawing
 * surface. A face is loaded by name from bytes in memory, settings and size are applied to it, and
 * a glyph is then prepared and its data, bounds and advance read. The settings are also written
 * into a text signature, which has to differ whenever a setting does, because cached glyphs are
 * found by it. The bytes of a face must outlive the engine that reads them. Two tests change state
 * of the whole process, the locale and the working folder, and put it back before they check
 * results.
 */
#include "effect/gui/font_desc.h"
#include "effect/gui/free_type_glyph_engine.h"
#include "effect/gui/render_context.h"
#include "os/locale_text.h"
#include "tests/effect/gui/surface.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

using guitest::kWhite;
using guitest::SelectFont;
using guitest::Surface;
using Tessim::CFontDesc;
using Tessim::FreeTypeGlyphEngine;

// The key of a font selected in mode 2 at size 12. 768x11520 is height by width: 12 pixels in
// FreeType's 64ths, and 15 times that across. The 48 hex digits are six matrix values of eight
// digits each in 16.16 fixed point, so 00010000 is 1. The last three numbers are weight, extra
// advance and horizontal scale.
const char kSignature[] = "libFont.ttf,0,0,2,0:768x11520,2,1,"
                          "000100000000000000000000000100000000000000000000,0.000000,0.000000,1.000000";

TEST(GlyphEngine, SignatureOfTheEditorsDefaultFont)
{
    CFontDesc font("libFont.ttf", 12, 2);
    Surface s(10, 10, kWhite);
    SelectFont(s.context, font, 2, 12);
    EXPECT_STREQ(s.context.fontEngine().fontSignature(), kSignature);
}

// The key is the same whatever numeric locale the host runs in.
TEST(GlyphEngine, SignatureIgnoresTheHostsLocale)
{
    // Copied into a string because a later setlocale call may overwrite the buffer it returned. If
    // the German locale cannot be set, nothing has changed, so the skip needs no restore.
    const std::string previous = setlocale(LC_ALL, nullptr);
    if (setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "de_DE.UTF-8 is not installed (the test command installs it)";
    CFontDesc font("libFont.ttf", 12, 2);
    Surface s(10, 10, kWhite);
    SelectFont(s.context, font, 2, 12);
    // Taken while the German locale is active, where printf would write 0,000000 with a decimal
    // comma and so break up the comma separated key. The locale is put back before the comparison.
    const std::string signature = s.context.fontEngine().fontSignature();
    setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(signature, kSignature);
}

// Every setter makes a new key, so the glyph cache never hands out glyphs of another setting.
TEST(GlyphEngine, EverySettingChangesTheSignatureAndStamp)
{
    CFontDesc font("libFont.ttf", 12, 2);
    const struct
    {
        const char* what;
        // Lambdas without captures convert to plain function pointers, so each row can carry its
        // own setter call. The third field is the piece of the key that must show the new value: a
        // move by -1 and 0.5 ends the matrix in FFFF0000 and 00008000, and the Unicode map appears
        // as FreeType's numeric tag for it.
        void (*change)(FreeTypeGlyphEngine&);
        const char* part;
    } cases[] = {
        {"flip y", [](FreeTypeGlyphEngine& e) { e.setFlipY(false); }, ":768x11520,2,0,"},
        {"hinting", [](FreeTypeGlyphEngine& e) { e.setHinting(1); }, ":768x11520,1,1,"},
        {"weight", [](FreeTypeGlyphEngine& e) { e.setWeight(0.5); }, ",0.500000,0.000000,1.000000"},
        {"extra advance", [](FreeTypeGlyphEngine& e) { e.setExtraAdvance(-1); },
         ",0.000000,-1.000000,1.000000"},
        {"scale", [](FreeTypeGlyphEngine& e) { e.setHorizontalScale(2); }, ",0.000000,0.000000,2.000000"},
        {"matrix", [](FreeTypeGlyphEngine& e) { e.setGlyphMatrix(agg::trans_affine_translation(-1, 0.5)); },
         ",00010000000000000000000000010000FFFF000000008000,"},
        {"resolution", [](FreeTypeGlyphEngine& e) { e.setResolution(72); }, "libFont.ttf,0,0,2,72:"},
        {"character map", [](FreeTypeGlyphEngine& e) { e.selectCharMap(FT_ENCODING_UNICODE); },
         "libFont.ttf,1970170211,0,"},
    };
    for (const auto& c : cases)
    {
        // A new surface for each row starts again from the default settings, so one row's change
        // cannot hide or cause another's.
        Surface s(10, 10, kWhite);
        SelectFont(s.context, font, 2, 12);
        FreeTypeGlyphEngine& engine = s.context.fontEngine();
        // Read after SelectFont, so that only the setter under test lies between the two stamps.
        const int32_t stamp = engine.changeStamp();
        c.change(engine);
        EXPECT_NE(engine.changeStamp(), stamp) << c.what;
        EXPECT_NE(std::string(engine.fontSignature()).find(c.part), std::string::npos)
            << c.what << ": " << engine.fontSignature();
    }
}

// Formatted to its full length: a long name or a huge value makes a long key, not an overrun.
TEST(GlyphEngine, SignatureOfALongNameAndHugeValuesIsWhole)
{
    uint32_t size = 0;
    std::unique_ptr<uint8_t[]> data = Tessim::LoadEmbeddedFont("libFont.ttf", size);
    const std::string name(1000, 'n');
    FreeTypeGlyphEngine engine;
    ASSERT_TRUE(engine.loadFont(name.c_str(), 2, data.get(), size));
    engine.setWeight(1e300);
    engine.setHorizontalScale(-1e300);
    const std::string signature = engine.fontSignature();
    EXPECT_EQ(signature.compare(0, name.size() + 1, name + ","), 0);
    // With %f, 1e300 takes 301 digits, a point and six decimals, 308 characters. The expected
    // ending is therefore 309 + 9 + 310 = 628 characters long, and the 1000 character name stands
    // at the other end of the key.
    const std::string huge = os::FormatString(",%f,0.000000,-%f", 1e300, 1e300);
    ASSERT_GT(huge.size(), 600u);
    EXPECT_EQ(signature.substr(signature.size() - huge.size()), huge);
}

TEST(GlyphEngine, SizeInModeTwoIsFifteenTimesWider)
{
    CFontDesc font("libFont.ttf", 12, 2);
    Surface s(10, 10, kWhite);
    SelectFont(s.context, font, 2, 12);
    const FreeTypeGlyphEngine& engine = s.context.fontEngine();
    EXPECT_EQ(engine.getHeight(), 768u);
    EXPECT_EQ(engine.getWidth(), 11520u);
    ASSERT_NE(engine.currentFace(), nullptr);
    // 11520 / 64 = 180 pixels per em across against 768 / 64 = 12 down, so mode 2 has 15
    // horizontal steps to a pixel.
    EXPECT_EQ(engine.currentFace()->size->metrics.x_ppem, 180);
    EXPECT_EQ(engine.currentFace()->size->metrics.y_ppem, 12);

    // DejaVu Sans: ascender 1901, descender -483 of a line height of 2384 units.
    EXPECT_NEAR(s.context.fontAscent(), 12.0 * 1901 / 2384, 1e-9);
    // The size covers the whole line height, not the em alone: about 9.57 above the baseline and
    // 2.43 below add up to 12.
    EXPECT_NEAR(s.context.fontDescent(), -12.0 * 483 / 2384, 1e-9);

    // The engine reference stays in use, as selecting another mode works on the same engine. The
    // wide setting must not linger: a width of 0 makes the horizontal size follow the height.
    SelectFont(s.context, font, 1, 12);
    EXPECT_EQ(engine.getWidth(), 0u) << "only mode 2 is wider";
    EXPECT_EQ(engine.currentFace()->size->metrics.x_ppem, 12);
}

TEST(GlyphEngine, AThirtyThirdNameClosesTheFirst)
{
    uint32_t size = 0;
    std::unique_ptr<uint8_t[]> data = Tessim::LoadEmbeddedFont("x5rounded.ttf", size);
    FreeTypeGlyphEngine engine;
    // The <= loads one name more than kMaxFaces, which pushes out the first. The names share the
    // same bytes but count as separate faces.
    for (int i = 0; i <= FreeTypeGlyphEngine::kMaxFaces; ++i)
        ASSERT_TRUE(engine.loadFont(("face" + std::to_string(i)).c_str(), 1, data.get(), size));
    // Faces are known by name: an open one needs no bytes, a closed one cannot be opened without.
    EXPECT_TRUE(engine.loadFont("face1", 1, nullptr, 0));
    EXPECT_TRUE(engine.loadFont("face32", 1, nullptr, 0));
    // Asked last, because the failed load also leaves the engine without a current face.
    EXPECT_FALSE(engine.loadFont("face0", 1, nullptr, 0));
    EXPECT_EQ(engine.currentFace(), nullptr);
    EXPECT_STREQ(engine.fontSignature(), "");
}

// A name the archive does not hold is never a file name: even with "libFont.ttf" and
// "missing.ttf" in the working folder, nothing is opened and nothing is drawn.
TEST(GlyphEngine, UnknownFontOpensNoFileAndDrawsNothing)
{
    uint32_t size = 0;
    std::unique_ptr<uint8_t[]> data = Tessim::LoadEmbeddedFont("libFont.ttf", size);
    // A writable array, since mkdtemp replaces the X characters in place with the name it made.
    char folder[] = "/tmp/glyph-engine-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    for (const char* file : {"libFont.ttf", "missing.ttf"})
    {
        std::ofstream out(std::string(folder) + "/" + file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data.get()), size);
    }
    // The working folder belongs to the whole process, so the old one is kept to return to. From
    // here to the second chdir, results go into variables and are checked after the cleanup.
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(folder), 0);

    Surface s(60, 30, kWhite);
    CFontDesc missing("missing.ttf", 12, 2);
    SelectFont(s.context, missing, 2, 12);
    const bool missingHasFace = s.context.fontEngine().currentFace() != nullptr;
    const double missingWidth = s.context.textWidth("Hello");
    // Opaque black on a white surface, so a drawn glyph would show up in the count of changed
    // pixels.
    s.context.setFillColor(Tessim::RenderContext::Rgba(0, 0, 0, 255));
    s.context.text(5, 5, "Hello");
    const int missingChanges = s.changedFrom(kWhite).count;

    // A copy of a font carries no data: its name alone must not open the file of that name either.
    CFontDesc font("libFont.ttf", 12, 2);
    CFontDesc copy(font);
    SelectFont(s.context, copy, 2, 12);
    const bool copyHasFace = s.context.fontEngine().currentFace() != nullptr;
    s.context.text(5, 5, "Hello");
    const int copyChanges = s.changedFrom(kWhite).count;

    EXPECT_EQ(chdir(previous), 0);
    for (const char* file : {"libFont.ttf", "missing.ttf"})
        std::remove((std::string(folder) + "/" + file).c_str());
    // rmdir removes only an empty folder, so both font files have to be deleted first.
    rmdir(folder);

    EXPECT_FALSE(missingHasFace);
    EXPECT_EQ(missingWidth, 0.0);
    EXPECT_EQ(missingChanges, 0);
    EXPECT_FALSE(copyHasFace);
    EXPECT_EQ(copyChanges, 0);
}

// After a lost face the glyphs cached for the last font must not be found again.
TEST(GlyphEngine, LosingTheFaceLeavesNoGlyphsOfTheLastFont)
{
    CFontDesc font("libFont.ttf", 12, 2);
    CFontDesc missing("missing.ttf", 12, 2);
    Surface s(60, 30, kWhite);
    SelectFont(s.context, font, 2, 12);
    // Measuring needs the glyphs of "Hello", so this fills the cache that the missing font must
    // not reach afterwards.
    EXPECT_GT(s.context.textWidth("Hello"), 0.0);
    SelectFont(s.context, missing, 2, 12);
    EXPECT_EQ(s.context.textWidth("Hello"), 0.0);
    s.context.text(5, 5, "Hello");
    EXPECT_EQ(s.changedFrom(kWhite).count, 0);
    SelectFont(s.context, font, 2, 12);
    EXPECT_GT(s.context.textWidth("Hello"), 0.0) << "and the font comes back by its name";
}

TEST(GlyphEngine, PreparesEachRenderingAsItsOwnKindOfData)
{
    uint32_t size = 0;
    std::unique_ptr<uint8_t[]> data = Tessim::LoadEmbeddedFont("libFont.ttf", size);
    const struct
    {
        int rendering;
        agg::glyph_data_type type;
        uint32_t width;
    } cases[] = {
        {0, agg::glyph_data_mono, 0},
        {1, agg::glyph_data_gray8, 0},
        {2, agg::glyph_data_gray8, 11520},
        {3, agg::glyph_data_outline, 0},
    };
    // Filled by the row for rendering 1 and read by the row for rendering 2, so those rows must
    // keep their order.
    double greyAdvance = 0;
    int greyWidth = 0;
    for (const auto& c : cases)
    {
        FreeTypeGlyphEngine engine;
        ASSERT_TRUE(engine.loadFont("libFont.ttf", c.rendering, data.get(), size));
        engine.setFlipY(true);
        engine.setHeight(768);
        engine.setWidth(c.width);
        // Height and width are applied to the face before a glyph is prepared, since its outline
        // is scaled to the size in force at that time.
        engine.applySize();
        ASSERT_TRUE(engine.prepareGlyph('H')) << c.rendering;
        EXPECT_EQ(engine.dataType(), c.type) << c.rendering;
        EXPECT_GT(engine.dataSize(), 0u) << c.rendering;
        const agg::rect_i& b = engine.bounds();
        EXPECT_LT(b.x1, b.x2) << c.rendering;
        // Flipped: the capital stands above the baseline, at negative y, about 9 pixels high.
        EXPECT_LE(b.y2, 1) << c.rendering;
        EXPECT_NEAR(b.y2 - b.y1, 9, 1) << c.rendering;
        // The caller owns the buffer and sizes it from dataSize, which describes the glyph
        // prepared last. Hence the order: prepareGlyph, dataSize, writeGlyphTo.
        std::vector<agg::int8u> bytes(engine.dataSize());
        engine.writeGlyphTo(bytes.data());
        if (c.rendering == 1)
        {
            greyAdvance = engine.advanceX();
            greyWidth = b.x2 - b.x1;
        }
        if (c.rendering == 2)
        {
            // Fifteen times the grey advance (unhinted), three times its width plus the spread.
            EXPECT_NEAR(engine.advanceX() / 15, greyAdvance, 1.0);
            // A grey glyph 8 pixels wide would give 8 * 3 + 4 = 28 here, with 22 to 34 accepted.
            EXPECT_NEAR(b.x2 - b.x1, greyWidth * 3 + 4, 6);
        }
        EXPECT_FALSE(engine.prepareGlyph(0x4E2D)) << "no glyph for a character the face lacks";

        // A space has an advance and no pixels: no data to place.
        ASSERT_TRUE(engine.prepareGlyph(' ')) << c.rendering;
        EXPECT_EQ(engine.dataSize(), 0u) << c.rendering;
        EXPECT_GT(engine.advanceX(), 2.0) << c.rendering;
    }
}

TEST(GlyphEngine, KerningOnlyWhereTheFaceHasIt)
{
    // The font bytes first: the engine's faces read them until it goes.
    std::ifstream in(DEJAVU_SANS_MONO_FONT, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<uint8_t> mono((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    uint32_t size = 0;
    std::unique_ptr<uint8_t[]> data = Tessim::LoadEmbeddedFont("libFont.ttf", size);
    FreeTypeGlyphEngine engine;
    // Kerning is added to the values passed in. Starting from 1 and 2 rather than 0 shows both an
    // untouched pair and a true addition.
    double x = 1, y = 2;
    EXPECT_FALSE(engine.addKerning(36, 57, &x, &y)) << "no face";

    ASSERT_TRUE(engine.loadFont("mono", 1, mono.data(), static_cast<uint32_t>(mono.size())));
    engine.setHeight(768);
    engine.applySize();
    const FT_UInt t = FT_Get_Char_Index(engine.currentFace(), 'T');
    const FT_UInt o = FT_Get_Char_Index(engine.currentFace(), 'o');
    EXPECT_FALSE(engine.addKerning(t, o, &x, &y)) << "a face without kerning";
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 2);

    ASSERT_TRUE(engine.loadFont("libFont.ttf", 1, data.get(), size));
    // The height of 768 was set before this face was loaded and carries over, but it has to be
    // applied to the new face.
    engine.applySize();
    // Glyph indices belong to one face, so T and o are looked up again instead of reusing those of
    // the mono font.
    const FT_UInt sansT = FT_Get_Char_Index(engine.currentFace(), 'T');
    const FT_UInt sansO = FT_Get_Char_Index(engine.currentFace(), 'o');
    // Index 0 is FreeType's missing glyph, so there is no pair to kern and x stays 1. The real
    // pair then adds -1 to x, giving 0, and leaves y alone.
    EXPECT_FALSE(engine.addKerning(0, sansO, &x, &y));
    EXPECT_TRUE(engine.addKerning(sansT, sansO, &x, &y));
    EXPECT_EQ(x, 0) << "T and o move a pixel together at 12 pixels";
    EXPECT_EQ(y, 2);
}

} // namespace
