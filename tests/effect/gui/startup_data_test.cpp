// The module-wide start-up data of the editor: the nine fonts, the preset file types and the
// table of shared pictures, each made on first use and shared by every instance.

#include "effect/gui/editor_bitmap_table.h"
#include "effect/gui/editor_image_archive.h"
#include "effect/gui/preset_file_types.h"
#include "effect/gui/startup_fonts.h"
#include "tests/effect/gui/test_pictures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

using Tessim::CFontDesc;

TEST(StartupData, NineFontsWithTheirFilesSizesAndModes)
{
    // Holds the functions and not the fonts, so setting up the table asks for no font; the loop
    // does that, and i + 1 in its messages is the number in the function's name.
    struct
    {
        CFontDesc& (*font)();
        const char* name;
        double size;
        int mode;
    } fonts[] = {
        {&Tessim::StartupFont1, "libFont.ttf", 12, 2},  {&Tessim::StartupFont2, "libFont.ttf", 18, 2},
        {&Tessim::StartupFont3, "libFont.ttf", 14, 2},  {&Tessim::StartupFont4, "libFont.ttf", 12, 2},
        {&Tessim::StartupFont5, "libFont.ttf", 11, 2},  {&Tessim::StartupFont6, "libFont.ttf", 10, 2},
        {&Tessim::StartupFont7, "x5rounded.ttf", 7, 2}, {&Tessim::StartupFont8, "libFont.ttf", 13, 2},
        {&Tessim::StartupFont9, "libFont.ttf", 12, 1},
    };
    for (size_t i = 0; i < sizeof fonts / sizeof fonts[0]; ++i)
    {
        CFontDesc& font = fonts[i].font();
        EXPECT_STREQ(font.getName(), fonts[i].name) << i + 1;
        EXPECT_EQ(font.getSize(), fonts[i].size) << i + 1;
        EXPECT_EQ(font.getRenderingMode(), fonts[i].mode) << i + 1;
        // Handing a font out adds no reference: the single one counted here is there without the
        // caller having asked for it.
        EXPECT_EQ(font.getNbReference(), 1) << i + 1;
        // Null and 0 to begin with, so the checks below fail if getFontData leaves them alone.
        const uint8_t* data = nullptr;
        uint32_t size = 0;
        font.getFontData(data, size);
        EXPECT_NE(data, nullptr) << i + 1;
        EXPECT_GT(size, 1000u) << i + 1;
        // Every instance of the plug-in gets the same object.
        EXPECT_EQ(&fonts[i].font(), &font) << i + 1;
    }
    // Fonts 1 and 4 agree in file, size and mode but must not be merged into one object, or a
    // change to one would show in the other.
    EXPECT_NE(&Tessim::StartupFont1(), &Tessim::StartupFont4()) << "equal settings, separate fonts";
}

TEST(StartupData, PresetFileTypesAreFxpAndAllFiles)
{
    const Tessim::FileType& preset = Tessim::PresetFileType();
    EXPECT_STREQ(preset.name, "Brusko Preset");
    EXPECT_STREQ(preset.macType, "fxp");
    EXPECT_STREQ(preset.dosType, "fxp");
    const Tessim::FileType& all = Tessim::AllFilesType();
    EXPECT_STREQ(all.name, "All Files");
    EXPECT_STREQ(all.macType, "*");
    EXPECT_STREQ(all.dosType, "*");
    // Both types set just a name, a Mac type and a DOS type. The remaining fields have to be empty
    // strings; EXPECT_STREQ would not accept a null pointer for one.
    for (const Tessim::FileType* type : {&preset, &all})
    {
        EXPECT_STREQ(type->unixType, "");
        EXPECT_STREQ(type->mimeType1, "");
        EXPECT_STREQ(type->mimeType2, "");
    }
    EXPECT_EQ(&Tessim::PresetFileType(), &preset);

    // Every field holds at most 127 characters; a missing text is empty.
    const std::string longText(200, 'd');
    // The arguments are name, Mac type and DOS type, in that order. The 200 characters are cut to
    // 127 and still end in a terminator, without which strlen would read on past the text.
    const Tessim::FileType bounded(longText.c_str(), nullptr, longText.c_str());
    EXPECT_EQ(std::strlen(bounded.name), 127u);
    EXPECT_EQ(std::string(bounded.name), std::string(127, 'd'));
    EXPECT_STREQ(bounded.macType, "");
    EXPECT_EQ(std::strlen(bounded.dosType), 127u);
}

TEST(StartupData, ElevenNamedPicturesLoadedFromTheArchiveOnFirstUse)
{
    // The order has to match the table's, since the index ties together a name, its entry and,
    // further down, the width of its test picture.
    const char* names[] = {"Background.png",   "dial87px.png",      "dial54px_small.png",  "ledOn.png",
                           "ledOff.png",       "linkBtn.png",       "HorizontalDip.png",   "ArrowDownBig.png",
                           "ArrowLeftBig.png", "ArrowRightBig.png", "MixDialFilmstrip.png"};
    Tessim::EditorBitmapEntry* table = Tessim::EditorBitmapTable();
    // Ends the test at once if the count differs, because the loops below use it to index names.
    ASSERT_EQ(Tessim::kEditorBitmapCount, 11);
    for (int i = 0; i < Tessim::kEditorBitmapCount; ++i)
    {
        EXPECT_STREQ(table[i].name, names[i]) << i;
        // The table is shared by the whole process and a loaded picture stays loaded, so this
        // holds only while nothing run earlier has asked for one of these names.
        EXPECT_FALSE(table[i].bitmap.isLoaded()) << names[i] << " stays empty until asked for";
    }
    // One entry past the count: eleven pictures and a twelfth entry whose null name lets a walk
    // stop without knowing the count.
    EXPECT_EQ(table[Tessim::kEditorBitmapCount].name, nullptr) << "the end marker";
    EXPECT_EQ(Tessim::EditorBitmapTable(), table);

    // A test archive with a picture of each name, of width 1 + its index.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> entries;
    // Stops one short, so MixDialFilmstrip.png is a known name without a picture. The others get
    // widths 1 to 10, so a width tells which picture was loaded; each is one row high and needs 4
    // bytes per column.
    for (int i = 0; i < Tessim::kEditorBitmapCount - 1; ++i)
        entries.push_back(
            {names[i], guitest::EncodeRgba(static_cast<uint32_t>(1 + i), 1,
                                           std::vector<uint8_t>(4 * static_cast<size_t>(1 + i), 255))});
    guitest::ArchiveWith packed(entries);
    Tessim::SetEditorImageArchive(packed.blob.data(), static_cast<int32_t>(packed.blob.size()));

    for (int i = 0; i < Tessim::kEditorBitmapCount - 1; ++i)
    {
        Tessim::CBitmap* bitmap = Tessim::FindEditorBitmap(names[i]);
        // The pointer leads into the table itself, so callers share the entry and must not delete
        // it.
        ASSERT_EQ(bitmap, &table[i].bitmap) << names[i];
        EXPECT_TRUE(bitmap->isLoaded()) << names[i];
        EXPECT_EQ(bitmap->getWidth(), 1 + i) << names[i];
    }
    // Not in this archive: empty, and tried again next time.
    Tessim::CBitmap* missing = Tessim::FindEditorBitmap("MixDialFilmstrip.png");
    // The two kinds of miss differ: a name in the table gives its bitmap, still empty, while an
    // unknown or null name gives a null pointer. A caller has to allow for both.
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(missing->isLoaded());
    EXPECT_EQ(Tessim::FindEditorBitmap("unknown.png"), nullptr);
    EXPECT_EQ(Tessim::FindEditorBitmap(nullptr), nullptr);

    // Loaded once: another archive changes nothing already loaded, and gives the one missing.
    guitest::ArchiveWith other(
        {{"dial87px.png", guitest::EncodeRgba(7, 1, std::vector<uint8_t>(28, 255))},
         {"MixDialFilmstrip.png", guitest::EncodeRgba(3, 2, std::vector<uint8_t>(24, 255))}});
    Tessim::SetEditorImageArchive(other.blob.data(), static_cast<int32_t>(other.blob.size()));
    // Its index is 1, so the first archive gave it width 2; a width of 7 would mean it had been
    // loaded again from the second.
    EXPECT_EQ(Tessim::FindEditorBitmap("dial87px.png")->getWidth(), 2);
    EXPECT_TRUE(Tessim::FindEditorBitmap("MixDialFilmstrip.png")->isLoaded());
    EXPECT_EQ(Tessim::FindEditorBitmap("MixDialFilmstrip.png")->getHeight(), 2);
    // Unsets the archive while packed and other still exist, so that later look-ups do not go to
    // the bytes of these locals.
    Tessim::SetEditorImageArchive(nullptr, 0);
}

} // namespace
