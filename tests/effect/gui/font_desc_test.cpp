/*
 * Checks the fonts embedded under the editor's names and the CFontDesc objects that load them. The
 * archive tests compare the loaded bytes with the installed files, open them with FreeType and
 * make sure that loading a font leaves the process-wide picture archive in place. The CFontDesc
 * tests follow the name, size, style, rendering mode and font data through construction, copying,
 * assignment and freeing, since these do not all travel together.
 */
#include "effect/gui/font_desc.h"

#include "effect/framework/resource_archive.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace
{

using Tessim::CFontDesc;

// Binary mode keeps the bytes as they are. A file that can't be opened gives an empty vector and
// no error, which the caller notices as a size that differs from the embedded font's.
std::vector<uint8_t> ReadFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The archive holds the Debian fonts unmodified, under the names the editor asks for.
TEST(FontArchive, HoldsTheDejaVuFontsUnderTheEditorsNames)
{
    const struct
    {
        const char* name;
        const char* file;
        // Both fonts report the family "DejaVu Sans", so the style name is what shows that the two
        // names were not swapped.
        const char* style;
    } fonts[] = {
        {"libFont.ttf", DEJAVU_SANS_FONT, "Book"},
        {"x5rounded.ttf", DEJAVU_SANS_CONDENSED_FONT, "Condensed"},
    };
    FT_Library library;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    for (const auto& font : fonts)
    {
        uint32_t size = 0;
        std::unique_ptr<uint8_t[]> data = Tessim::LoadEmbeddedFont(font.name, size);
        ASSERT_NE(data, nullptr) << font.name;
        const std::vector<uint8_t> installed = ReadFile(font.file);
        // Has to stop the test on a mismatch: the comparison below reads as many bytes from `data`
        // as the installed file has.
        ASSERT_EQ(size, installed.size()) << font.name;
        EXPECT_TRUE(std::equal(installed.begin(), installed.end(), data.get())) << font.name;

        FT_Face face;
        // FreeType does not copy the memory a face is opened on, so `data` must stay alive until
        // FT_Done_Face, which runs before the end of this pass releases it.
        ASSERT_EQ(FT_New_Memory_Face(library, data.get(), size, 0, &face), 0);
        EXPECT_STREQ(face->family_name, "DejaVu Sans");
        EXPECT_STREQ(face->style_name, font.style);
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);

    // Starts at 1 so that the 0 expected below can only come from the failed lookup clearing it.
    uint32_t size = 1;
    EXPECT_EQ(Tessim::LoadEmbeddedFont("Arial.ttf", size), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(Tessim::LoadEmbeddedFont(nullptr, size), nullptr);
}

// The editor loads its picture archive and then its pictures; a font made in between (the
// start-up fonts are made on first use) must not take the lookups elsewhere.
TEST(FontArchive, LoadingAFontLeavesTheProcessWideArchiveAlone)
{
    Tovrik::ResourceArchive pictures;
    const char bytes[] = "picture";
    // The size includes the terminating zero, 8 bytes in all, and the lookup at the end must
    // report the same 8.
    pictures.AddChunk("Background.png", bytes, sizeof(bytes));
    void* blob = nullptr;
    const int32_t blobSize = pictures.Build(&blob);
    Tovrik::LoadResourceArchive(blob, blobSize);
    uint32_t size = 0;
    EXPECT_NE(Tessim::LoadEmbeddedFont("libFont.ttf", size), nullptr);
    const Tessim::CFontDesc font("x5rounded.ttf", 7, 2);
    int32_t found = 0;
    EXPECT_NE(Tovrik::FindResource("Background.png", &found), nullptr);
    EXPECT_EQ(found, static_cast<int32_t>(sizeof(bytes)));
    // The archive belongs to the whole process, so it is taken down here and does not stay loaded
    // for the tests that follow.
    Tovrik::DestroyResourceArchive();
}

TEST(FontDesc, CarriesItsOwnCopyOfTheFontFile)
{
    CFontDesc font("libFont.ttf", 12, 2);
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    font.getFontData(data, size);
    EXPECT_NE(data, nullptr);
    EXPECT_GT(size, 0u);
    EXPECT_STREQ(font.getName(), "libFont.ttf");
    EXPECT_EQ(font.getSize(), 12);
    EXPECT_EQ(font.getRenderingMode(), 2);

    CFontDesc other("libFont.ttf", 12, 2);
    const uint8_t* otherData = nullptr;
    other.getFontData(otherData, size);
    EXPECT_NE(otherData, data) << "every font holds its own copy";

    font.freeFontData();
    // `data` and `size` still hold the values of earlier calls, so this also shows that both are
    // overwritten when there is no data.
    font.getFontData(data, size);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0u);

    // An unknown name does not make construction fail; the object merely has no data, and callers
    // learn that from the null pointer.
    CFontDesc missing("missing.ttf", 10, 1);
    missing.getFontData(data, size);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0u);
}

TEST(FontDesc, CopiesTakeNameSizeAndStyleButNoData)
{
    CFontDesc font("x5rounded.ttf", 7, 2);
    font.setStyle(3);
    CFontDesc copy(font);
    EXPECT_STREQ(copy.getName(), "x5rounded.ttf");
    // Compares the pointers, not the text: the copy has its own string and does not depend on the
    // lifetime of the font it was made from.
    EXPECT_NE(copy.getName(), font.getName());
    EXPECT_EQ(copy.getSize(), 7);
    EXPECT_EQ(copy.getStyle(), 3);
    EXPECT_EQ(copy.getRenderingMode(), 0);
    const uint8_t* data = nullptr;
    uint32_t size = 1;
    copy.getFontData(data, size);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_TRUE(copy == font);

    CFontDesc assigned("libFont.ttf", 20, 1);
    assigned = font;
    EXPECT_TRUE(assigned == font);
    EXPECT_EQ(assigned.getRenderingMode(), 1) << "assignment keeps its own rendering mode";
    assigned.getFontData(data, size);
    EXPECT_NE(data, nullptr) << "and its own data";
}

TEST(FontDesc, EqualityComparesNameSizeAndStyle)
{
    CFontDesc a("libFont.ttf", 12, 2);
    CFontDesc b("libFont.ttf", 12, 1);
    EXPECT_TRUE(a == b) << "the rendering mode is not compared";
    b.setStyle(1);
    EXPECT_TRUE(a != b) << "same name and size, other style";
    // Each difference is undone before the next is made, so that every inequality has a single
    // cause. The 12.5 would be missed if sizes were compared as whole numbers.
    b.setStyle(0);
    b.setSize(12.5);
    EXPECT_TRUE(a != b);
    b.setSize(12);
    b.setName("x5rounded.ttf");
    EXPECT_TRUE(a != b);
    b.setName(nullptr);
    EXPECT_EQ(b.getName(), nullptr);
    EXPECT_TRUE(a != b);
    a.setName(nullptr);
    EXPECT_TRUE(a == b);
}

} // namespace
