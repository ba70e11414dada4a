#include "effect/gui/bitmap.h"
#include "effect/gui/draw_context.h"
#include "effect/gui/editor_image_archive.h"
#include "effect/gui/render_context.h"
#include "tests/effect/gui/png_writer.h"
#include "tests/effect/gui/surface.h"
#include "tests/effect/gui/test_pictures.h"

#include "effect/framework/resource_archive.h"
#include "effect/resources/editor_bitmaps.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

using guitest::ArchiveWith;
using guitest::Bgra;
using guitest::Bitmap;
using guitest::EncodePng;
using guitest::LoadFromBytes;
using guitest::NewBitmap;
using guitest::PngPicture;
using guitest::Stored;
using Tessim::CBitmap;
using Tessim::CDrawContext;
using Tessim::CPoint;
using Tessim::CRect;

void ExpectEmpty(const CBitmap& bitmap, const std::string& what)
{
    EXPECT_FALSE(bitmap.isLoaded()) << what;
    EXPECT_EQ(bitmap.getWidth(), 0.0) << what;
    EXPECT_EQ(bitmap.getHeight(), 0.0) << what;
    EXPECT_EQ(bitmap.getRows().buf(), nullptr) << what;
    EXPECT_EQ(bitmap.getRows().height(), 0u) << what;
}

PngPicture Picture(uint32_t width, uint32_t height, int colorType, int bitDepth,
                   std::vector<std::vector<uint8_t>> rows)
{
    PngPicture p;
    p.width = width;
    p.height = height;
    p.colorType = colorType;
    p.bitDepth = bitDepth;
    p.rows = std::move(rows);
    return p;
}

TEST(Bitmap, StoresPixelsPremultipliedInBlueGreenRedAlphaOrder)
{
    // (200, 100, 50) at alpha 128, a transparent colour, an opaque white and an opaque grey.
    const std::vector<uint8_t> rgba = {200, 100, 50, 128, 90, 80, 70, 0, 255, 255, 255, 255, 128, 64, 1, 255};
    Bitmap bitmap = NewBitmap();
    ASSERT_TRUE(LoadFromBytes(*bitmap, guitest::EncodeRgba(4, 1, rgba)));
    EXPECT_TRUE(bitmap->isLoaded());
    EXPECT_EQ(bitmap->getWidth(), 4.0);
    EXPECT_EQ(bitmap->getHeight(), 1.0);
    EXPECT_EQ(Stored(*bitmap, 0, 0), (Bgra{25, 50, 100, 128}));
    EXPECT_EQ(Stored(*bitmap, 1, 0), (Bgra{0, 0, 0, 0})) << "transparent is four zero bytes";
    EXPECT_EQ(Stored(*bitmap, 2, 0), (Bgra{255, 255, 255, 255})) << "opaque keeps 255, not 254";
    EXPECT_EQ(Stored(*bitmap, 3, 0), (Bgra{1, 64, 128, 255}));
}

// Every kind of PNG the libpng transformations serve ends up as 8-bit BGRA.
TEST(Bitmap, DecodesEveryColourTypeDepthAndInterlacing)
{
    PngPicture palette = Picture(2, 1, PNG_COLOR_TYPE_PALETTE, 8, {{0, 1}});
    palette.palette = {{255, 0, 0}, {0, 0, 255}};
    PngPicture paletteAlpha = palette;
    paletteAlpha.paletteAlpha = {0, 128};
    PngPicture palette2Bit = Picture(3, 1, PNG_COLOR_TYPE_PALETTE, 2, {{0x1B}});
    palette2Bit.palette = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}, {100, 110, 120}};
    PngPicture greyKey = Picture(2, 1, PNG_COLOR_TYPE_GRAY, 8, {{7, 200}});
    greyKey.hasTransparentColor = true;
    greyKey.transparentColor.gray = 7;
    PngPicture rgbKey = Picture(2, 1, PNG_COLOR_TYPE_RGB, 8, {{1, 2, 3, 4, 5, 6}});
    rgbKey.hasTransparentColor = true;
    rgbKey.transparentColor.red = 4;
    rgbKey.transparentColor.green = 5;
    rgbKey.transparentColor.blue = 6;

    // Adam7 spreads an 8 × 8 picture over seven passes; each pixel's colour says where it sits.
    std::vector<std::vector<uint8_t>> interlacedRows;
    for (uint8_t y = 0; y < 8; ++y)
    {
        std::vector<uint8_t> row;
        for (uint8_t x = 0; x < 8; ++x)
            row.insert(row.end(), {static_cast<uint8_t>(x * 30), static_cast<uint8_t>(y * 30), 77});
        interlacedRows.push_back(row);
    }
    PngPicture interlaced = Picture(8, 8, PNG_COLOR_TYPE_RGB, 8, interlacedRows);
    interlaced.interlaced = true;

    struct Expected
    {
        int x, y;
        Bgra pixel;
    };
    struct
    {
        const char* name;
        PngPicture picture;
        std::vector<Expected> pixels;
    } cases[] = {
        {"palette without tRNS is opaque", palette, {{0, 0, {0, 0, 255, 255}}, {1, 0, {255, 0, 0, 255}}}},
        {"palette with tRNS keeps its alpha", paletteAlpha, {{0, 0, {0, 0, 0, 0}}, {1, 0, {127, 0, 0, 128}}}},
        {"2-bit palette",
         palette2Bit,
         {{0, 0, {30, 20, 10, 255}}, {1, 0, {60, 50, 40, 255}}, {2, 0, {90, 80, 70, 255}}}},
        {"grey", Picture(2, 1, PNG_COLOR_TYPE_GRAY, 8, {{0, 200}}), {{1, 0, {200, 200, 200, 255}}}},
        {"grey with a transparent level", greyKey, {{0, 0, {0, 0, 0, 0}}, {1, 0, {200, 200, 200, 255}}}},
        {"1-bit grey",
         Picture(8, 1, PNG_COLOR_TYPE_GRAY, 1, {{0xA0}}),
         {{0, 0, {255, 255, 255, 255}}, {1, 0, {0, 0, 0, 255}}, {2, 0, {255, 255, 255, 255}}}},
        {"4-bit grey",
         Picture(2, 1, PNG_COLOR_TYPE_GRAY, 4, {{0x5F}}),
         {{0, 0, {85, 85, 85, 255}}, {1, 0, {255, 255, 255, 255}}}},
        {"grey and alpha",
         Picture(1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {{200, 128}}),
         {{0, 0, {100, 100, 100, 128}}}},
        {"RGB with a transparent colour", rgbKey, {{0, 0, {3, 2, 1, 255}}, {1, 0, {0, 0, 0, 0}}}},
        {"16-bit RGB",
         Picture(1, 1, PNG_COLOR_TYPE_RGB, 16, {{0x12, 0x34, 0xAB, 0xCD, 0xFF, 0x00}}),
         {{0, 0, {0xFF, 0xAB, 0x12, 255}}}},
        {"16-bit grey and alpha",
         Picture(1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 16, {{0xC8, 0x00, 0xFF, 0xFF}}),
         {{0, 0, {200, 200, 200, 255}}}},
        {"interlaced",
         interlaced,
         {{0, 0, {77, 0, 0, 255}},
          {7, 0, {77, 0, 210, 255}},
          {3, 5, {77, 150, 90, 255}},
          {6, 7, {77, 210, 180, 255}},
          {1, 1, {77, 30, 30, 255}}}},
    };
    for (const auto& t : cases)
    {
        const std::vector<uint8_t> png = EncodePng(t.picture);
        ASSERT_FALSE(png.empty()) << t.name;
        Bitmap bitmap = NewBitmap();
        ASSERT_TRUE(LoadFromBytes(*bitmap, png)) << t.name;
        EXPECT_EQ(bitmap->getWidth(), t.picture.width) << t.name;
        EXPECT_EQ(bitmap->getHeight(), t.picture.height) << t.name;
        for (const Expected& e : t.pixels)
            EXPECT_EQ(Stored(*bitmap, e.x, e.y), e.pixel) << t.name << " at " << e.x << ", " << e.y;
    }
}

// Bad data ends the load with false and an empty, unloaded bitmap, whatever it held before.
TEST(Bitmap, RefusesTruncatedCorruptAndOversizedPictures)
{
    std::vector<uint8_t> rgba(16 * 16 * 4, 200);
    const std::vector<uint8_t> good = guitest::EncodeRgba(16, 16, rgba);
    ASSERT_GT(good.size(), 60u);
    std::vector<uint8_t> flipped = good;
    flipped[good.size() - 20] ^= 0x55; // inside the image data: its CRC no longer matches
    std::vector<uint8_t> badSignature = good;
    badSignature[1] = 'Q';

    struct
    {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"cut in the signature", std::vector<uint8_t>(good.begin(), good.begin() + 5)},
        {"cut in the header", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
        {"cut in the image data", std::vector<uint8_t>(good.begin(), good.end() - 30)},
        {"cut before the end chunk", std::vector<uint8_t>(good.begin(), good.end() - 12)},
        {"corrupt image data", flipped},
        {"not a PNG", badSignature},
        {"wider than 16384", guitest::HeaderOnlyPng(16385, 1)},
        {"higher than 16384", guitest::HeaderOnlyPng(1, 20000)},
        {"more than 64 MB of pixels", guitest::TransparentPng(16384, 1025)},
        {"a header with nothing after it", guitest::HeaderOnlyPng(16, 16)},
    };
    for (const auto& t : cases)
    {
        Bitmap bitmap = NewBitmap();
        ASSERT_TRUE(LoadFromBytes(*bitmap, good));
        EXPECT_FALSE(LoadFromBytes(*bitmap, t.bytes)) << t.name;
        ExpectEmpty(*bitmap, t.name);

        // Drawing an empty bitmap draws nothing.
        guitest::Surface s(20, 20, guitest::kWhite);
        CDrawContext context(&s.context);
        bitmap->draw(&context, CRect(0, 0, 16, 16));
        EXPECT_EQ(s.changedFrom(guitest::kWhite).count, 0) << t.name;
    }

    Bitmap large = NewBitmap();
    EXPECT_TRUE(LoadFromBytes(*large, guitest::TransparentPng(16384, 1024)))
        << "64 MB and 16384 a side are allowed";
    EXPECT_EQ(large->getHeight(), 1024.0);
}

TEST(Bitmap, MissingNamesAndSourcesLeaveItEmpty)
{
    const std::vector<uint8_t> png = guitest::EncodeRgba(1, 1, {1, 2, 3, 255});
    ArchiveWith packed({{"known.png", png}, {"empty.png", {}}});
    Tovrik::LoadResourceArchive(packed.blob.data(), static_cast<int32_t>(packed.blob.size()));
    Bitmap constructed(new CBitmap("known.png", false));
    EXPECT_TRUE(constructed->isLoaded()) << "made and loaded at once, its draw context and font included";
    Bitmap bitmap = NewBitmap();
    EXPECT_TRUE(bitmap->loadFromArchive("known.png"));
    EXPECT_FALSE(bitmap->loadFromArchive(nullptr));
    ExpectEmpty(*bitmap, "null name");
    EXPECT_FALSE(bitmap->loadFromArchive("unknown.png"));
    ExpectEmpty(*bitmap, "unknown name");
    EXPECT_FALSE(bitmap->loadFromArchive("empty.png"));
    ExpectEmpty(*bitmap, "empty entry");
    Tovrik::DestroyResourceArchive();
    EXPECT_FALSE(bitmap->loadFromArchive("known.png")) << "without an archive";

    Bitmap named(new CBitmap("known.png", false));
    ExpectEmpty(*named, "constructed without an archive");
}

TEST(Bitmap, ResourcesAreFoundByNameInTheEditorImageArchiveNotByNumber)
{
    ArchiveWith packed({{"Background.png", guitest::EncodeRgba(2, 1, {1, 2, 3, 255, 4, 5, 6, 255})}});
    Tessim::SetEditorImageArchive(packed.blob.data(), static_cast<int32_t>(packed.blob.size()));
    Bitmap byName(new CBitmap(Tessim::CResourceId("Background.png")));
    EXPECT_TRUE(byName->isLoaded());
    EXPECT_EQ(Stored(*byName, 1, 0), (Bgra{6, 5, 4, 255}));
    EXPECT_FALSE(byName->loadFromResource(Tessim::CResourceId(10001)));
    ExpectEmpty(*byName, "a number");
    const int32_t processWide = Tovrik::GetResourceCount();
    EXPECT_FALSE(byName->loadFromResource(Tessim::CResourceId("Missing.png")));
    EXPECT_TRUE(byName->loadFromResource(Tessim::CResourceId("Background.png")));
    EXPECT_EQ(Tovrik::GetResourceCount(), processWide) << "the process-wide archive is left alone";

    // Back to the editor's own pictures, linked into the library.
    Tessim::SetEditorImageArchive(nullptr, 0);
    for (const Tovrik::EditorBitmapSpec& spec : Tovrik::kEditorBitmaps)
    {
        EXPECT_TRUE(byName->loadFromResource(Tessim::CResourceId(spec.name))) << spec.name;
        EXPECT_EQ(byName->getWidth(), spec.width) << spec.name;
        EXPECT_EQ(byName->getHeight(), spec.height) << spec.name;
    }
}

struct TemporaryFile
{
    explicit TemporaryFile(const std::vector<uint8_t>& bytes)
    {
        char pattern[] = "/tmp/bitmap_test_XXXXXX";
        const int fd = mkstemp(pattern);
        path = pattern;
        if (fd >= 0)
        {
            const ssize_t written = write(fd, bytes.data(), bytes.size());
            (void)written;
            close(fd);
        }
    }
    ~TemporaryFile() { std::remove(path.c_str()); }
    std::string path;
};

TEST(Bitmap, LoadsFromFilesAndRefusesMissingOrBrokenOnes)
{
    const std::vector<uint8_t> png = guitest::EncodeRgba(3, 2, std::vector<uint8_t>(24, 255));
    TemporaryFile file(png);
    Bitmap fromFile(new CBitmap(file.path.c_str(), true));
    EXPECT_TRUE(fromFile->isLoaded());
    EXPECT_EQ(fromFile->getWidth(), 3.0);
    EXPECT_EQ(fromFile->getHeight(), 2.0);

    TemporaryFile truncated(std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2));
    EXPECT_FALSE(fromFile->loadFromFile(truncated.path.c_str()));
    ExpectEmpty(*fromFile, "truncated file");
    EXPECT_FALSE(fromFile->loadFromFile("/nonexistent/picture.png"));
    EXPECT_FALSE(fromFile->loadFromFile(nullptr));
    EXPECT_TRUE(fromFile->loadFromFile(file.path.c_str())) << "loads again after failures";
}

// A picture whose every row has its own colour: red = 6 × row, green = column.
Bitmap Stripes(int width, int height)
{
    std::vector<uint8_t> rgba;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rgba.insert(rgba.end(), {static_cast<uint8_t>(6 * y), static_cast<uint8_t>(x), 0, 255});
    Bitmap bitmap = NewBitmap();
    LoadFromBytes(*bitmap,
                  guitest::EncodeRgba(static_cast<uint32_t>(width), static_cast<uint32_t>(height), rgba));
    return bitmap;
}

TEST(Bitmap, DrawBlendsTheSourceRectangleWithItsLastCornerIncluded)
{
    Bitmap bitmap = Stripes(8, 40);
    guitest::Surface s(20, 20, guitest::kWhite, true);
    CDrawContext context(&s.context);
    context.setOffset(CPoint(3, 2));
    // Height 10 from source row 20: rows 20 to 29 (29.5 truncated); width 4 from column 1:
    // columns 1 to 5.
    bitmap->draw(&context, CRect(0, 0, 4, 10), CPoint(1, 20));
    for (int y = 0; y < 10; ++y)
        EXPECT_EQ(s.at(3, 2 + y), (Bgra{0, 1, static_cast<uint8_t>(6 * (20 + y)), 255})) << "row " << y;
    EXPECT_EQ(s.at(3, 12), guitest::kWhite) << "row 30 is not drawn";
    EXPECT_EQ(s.at(7, 2), (Bgra{0, 5, 120, 255})) << "column 1 + 4 is";
    EXPECT_EQ(s.at(8, 2), guitest::kWhite);
    EXPECT_EQ(s.at(2, 2), guitest::kWhite);

    // A rectangle given right to left draws the same through the absolute sizes.
    guitest::Surface reversed(20, 20, guitest::kWhite, true);
    CDrawContext reversedContext(&reversed.context);
    reversedContext.setOffset(CPoint(3, 2));
    bitmap->draw(&reversedContext, CRect(0, 0, -4, -10), CPoint(1, 20));
    EXPECT_TRUE(reversed.pixels == s.pixels);
}

TEST(Bitmap, DrawAlphaBlendsAtTheGivenAlphaWithTheSizesAsGiven)
{
    Bitmap bitmap = Stripes(4, 4);
    guitest::Surface s(10, 10, guitest::kBlack);
    CDrawContext context(&s.context);
    bitmap->drawAlpha(&context, CRect(0, 0, 2, 2), CPoint(0, 2), 127);
    // Opaque source at global alpha 127: weight 128, k = 255 - (128 × 255 >> 8) = 128.
    const Bgra p = s.at(0, 0);
    EXPECT_EQ(p.r, (0 * 128 + 128 * 12) >> 8);
    EXPECT_EQ(p.a, 255);
    EXPECT_EQ(s.at(0, 2), guitest::kBlack) << "height 2 - 0.5 from row 2: rows 2 and 3 only";

    guitest::Surface untouched(10, 10, guitest::kBlack);
    CDrawContext untouchedContext(&untouched.context);
    bitmap->drawAlpha(&untouchedContext, CRect(0, 0, -2, -2), CPoint(0, 0), 255);
    EXPECT_EQ(untouched.changedFrom(guitest::kBlack).count, 0) << "no absolute values: nothing to draw";
}

TEST(Bitmap, ItsDrawContextBorrowsItsOwnRenderContext)
{
    Bitmap target = Stripes(6, 6);
    EXPECT_EQ(target->getDrawContext().getRenderContext(), &target->getRenderContext());
    EXPECT_EQ(target->getDrawContext().getPixelMap(), nullptr) << "no back buffer of its own";
    EXPECT_EQ(target->getRenderContext().attachedBuffer().pixels, target->getRows().buf());

    std::vector<uint8_t> blue(4 * 4, 0);
    for (size_t i = 0; i < blue.size(); i += 4)
        blue[i + 2] = 255, blue[i + 3] = 255;
    Bitmap source = NewBitmap();
    ASSERT_TRUE(LoadFromBytes(*source, guitest::EncodeRgba(2, 2, blue)));
    target->drawFrom(source.get(), CRect(3, 3, 5, 5), CPoint());
    EXPECT_EQ(Stored(*target, 3, 3), (Bgra{255, 0, 0, 255}));
    EXPECT_EQ(Stored(*target, 4, 4), (Bgra{255, 0, 0, 255}));
    EXPECT_EQ(Stored(*target, 2, 2), (Bgra{0, 2, 12, 255}));
}

// The back buffer keeps its rows bottom-up and the bitmap top first: the copy keeps the picture
// the right way up, clipped to both.
TEST(Bitmap, CopyFromTakesPixelsOutOfADrawContextTheRightWayUp)
{
    CDrawContext* context = new CDrawContext(nullptr, nullptr);
    context->clearSurface();
    context->setFillColor(Tessim::ColorRed);
    context->drawRect(CRect(10, 10, 12, 11), Tessim::DrawStyleFilled);
    context->setFillColor(Tessim::ColorBlue);
    context->drawRect(CRect(10, 11, 12, 12), Tessim::DrawStyleFilled);

    Bitmap bitmap = Stripes(4, 4);
    bitmap->copyFrom(context, CRect(10, 10, 12, 12), CPoint(1, 1));
    EXPECT_EQ(Stored(*bitmap, 1, 1), (Bgra{0, 0, 255, 255})) << "red on top";
    EXPECT_EQ(Stored(*bitmap, 2, 2), (Bgra{255, 0, 0, 255})) << "blue below";
    EXPECT_EQ(Stored(*bitmap, 3, 1), (Bgra{0, 3, 6, 255})) << "beyond the rectangle";

    // Clipped by the bitmap's right edge: columns 9 and 10 of the buffer reach columns 2 and 3.
    bitmap->copyFrom(context, CRect(9, 10, 14, 12), CPoint(2, 2));
    EXPECT_EQ(Stored(*bitmap, 2, 2), (Bgra{0, 0, 0, 0}));
    EXPECT_EQ(Stored(*bitmap, 3, 2), (Bgra{0, 0, 255, 255}));
    EXPECT_EQ(Stored(*bitmap, 3, 3), (Bgra{255, 0, 0, 255}));
    // A destination above and left of the bitmap moves the source's corner instead.
    bitmap->copyFrom(context, CRect(10, 10, 12, 12), CPoint(-1, -1));
    EXPECT_EQ(Stored(*bitmap, 0, 0), (Bgra{255, 0, 0, 255}));
    EXPECT_EQ(Stored(*bitmap, 1, 0), (Bgra{0, 1, 0, 255})) << "only one column was left to copy";
    context->forget();
}

TEST(Bitmap, UnloadEmptiesItAndAnotherLoadFillsItAgain)
{
    Bitmap bitmap = Stripes(5, 3);
    ASSERT_TRUE(bitmap->isLoaded());
    EXPECT_EQ(bitmap->unload(), 0);
    ExpectEmpty(*bitmap, "unloaded");
    EXPECT_TRUE(LoadFromBytes(*bitmap, guitest::EncodeRgba(1, 1, {9, 9, 9, 255})));
    EXPECT_EQ(Stored(*bitmap, 0, 0), (Bgra{9, 9, 9, 255}));
}

// An off-screen picture: made empty and transparent, drawn into through its own context, kept
// premultiplied like a loaded one, and refused (empty) at sizes a picture may not have.
TEST(Bitmap, CreateMakesATransparentPictureToDrawInto)
{
    Bitmap bitmap = Stripes(5, 3);
    ASSERT_TRUE(bitmap->create(6, 4));
    EXPECT_TRUE(bitmap->isLoaded());
    EXPECT_EQ(bitmap->getWidth(), 6.0);
    EXPECT_EQ(bitmap->getHeight(), 4.0);
    EXPECT_EQ(Stored(*bitmap, 0, 0), (Bgra{0, 0, 0, 0})) << "the stripes are gone";
    CDrawContext& context = bitmap->getDrawContext();
    context.setFillColor(Tessim::CColor(255, 0, 0, 128));
    context.drawRect(CRect(1, 1, 3, 3), Tessim::DrawStyleFilled);
    const Bgra drawn = Stored(*bitmap, 2, 2);
    EXPECT_EQ(drawn.a, 128);
    EXPECT_NEAR(drawn.r, 128, 1) << "premultiplied";
    EXPECT_EQ(Stored(*bitmap, 4, 2), (Bgra{0, 0, 0, 0}));

    const struct
    {
        uint32_t width, height;
    } refused[] = {{0, 4}, {4, 0}, {CBitmap::kMaxSide + 1, 1}, {CBitmap::kMaxSide, CBitmap::kMaxSide}};
    for (const auto& size : refused)
    {
        EXPECT_FALSE(bitmap->create(size.width, size.height)) << size.width << " x " << size.height;
        ExpectEmpty(*bitmap, "refused size");
    }
}

} // namespace
