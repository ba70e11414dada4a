// Pictures by resource number and the draw context: decoding, blending, clipping, offsets,
// text with the embedded fonts.

#include "sdk/vstgui/draw_context.h"
#include "tests/sdk/vstgui/kit_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using namespace kittest;

// A small surface of opaque pixels; 0xRRGGBB reads.
struct Surface
{
    Surface(int32_t w, int32_t h, uint32_t rgb) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4)
    {
        for (size_t i = 0; i < pixels.size(); i += 4)
        {
            pixels[i] = static_cast<uint8_t>(rgb);
            pixels[i + 1] = static_cast<uint8_t>(rgb >> 8);
            pixels[i + 2] = static_cast<uint8_t>(rgb >> 16);
            pixels[i + 3] = 255;
        }
        context = new CDrawContext(pixels.data(), w, h, w * 4);
    }
    ~Surface() { context->forget(); }
    uint32_t at(int32_t x, int32_t y) const
    {
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
        return static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
    }
    // The columns that hold pixels other than rgb, in row range [top, bottom).
    void inkColumns(uint32_t rgb, int32_t top, int32_t bottom, int32_t* first, int32_t* last) const
    {
        *first = width;
        *last = -1;
        for (int32_t y = top; y < bottom; ++y)
            for (int32_t x = 0; x < width; ++x)
                if (at(x, y) != rgb)
                {
                    *first = std::min(*first, x);
                    *last = std::max(*last, x);
                }
    }
    int32_t width, height;
    std::vector<uint8_t> pixels;
    CDrawContext* context;
};

TEST(KitBitmap, DecodesByNumberAndStaysEmptyWithoutAPicture)
{
    TestPictures pictures;
    pictures.add(5, 3, 2, [](int x, int) { return x == 0 ? 0xff102030u : 0x80ff0000u; });
    CBitmap known(5);
    ASSERT_TRUE(known.isLoaded());
    EXPECT_EQ(3, known.getWidth());
    EXPECT_EQ(2, known.getHeight());
    // Premultiplied, blue, green, red, alpha in memory.
    const uint8_t* p = known.pixels();
    EXPECT_EQ((std::vector<uint8_t>{0x30, 0x20, 0x10, 0xff}), std::vector<uint8_t>(p, p + 4));
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0x80, 0x80}), std::vector<uint8_t>(p + 4, p + 8));

    CBitmap missing(6);
    EXPECT_FALSE(missing.isLoaded());
    const uint8_t junk[] = {0x89, 'P', 'N', 'G', 1, 2, 3};
    CBitmap broken(junk, sizeof junk);
    EXPECT_FALSE(broken.isLoaded());
    Surface surface(4, 4, 0x000000);
    missing.draw(surface.context, CRect(0, 0, 4, 4)); // draws nothing, and does not fail
    EXPECT_EQ(0x000000u, surface.at(1, 1));
}

TEST(KitBitmap, BlendsByAlphaInsideItsRectangleAndTheClip)
{
    TestPictures pictures;
    // Two frames of 4 x 2: opaque red above, half-transparent white below.
    pictures.add(7, 4, 4, [](int, int y) { return y < 2 ? 0xffff0000u : 0x80ffffffu; });
    CBitmap strip(7);
    Surface surface(10, 10, 0x000000);
    strip.draw(surface.context, CRect(1, 1, 5, 3));
    EXPECT_EQ(0xff0000u, surface.at(1, 1));
    EXPECT_EQ(0xff0000u, surface.at(4, 2));
    EXPECT_EQ(0x000000u, surface.at(5, 1)) << "nothing right of the rectangle";
    EXPECT_EQ(0x000000u, surface.at(1, 3)) << "nothing below it, though the picture goes on";

    strip.draw(surface.context, CRect(1, 5, 5, 7), CPoint(0, 2)); // the second frame
    EXPECT_EQ(0x808080u, surface.at(2, 5));

    surface.context->setClipRect(CRect(0, 0, 3, 10));
    strip.draw(surface.context, CRect(0, 8, 4, 10));
    EXPECT_EQ(0xff0000u, surface.at(2, 8));
    EXPECT_EQ(0x000000u, surface.at(3, 8)) << "the clip holds";

    // The offset moves drawing coordinates, the clip stays where it was on the surface.
    surface.context->resetClipRect();
    surface.context->setOffset(CPoint(6, 0));
    strip.draw(surface.context, CRect(0, 0, 4, 2));
    EXPECT_EQ(0xff0000u, surface.at(6, 0));
    EXPECT_EQ(0xff0000u, surface.at(9, 1));
}

TEST(KitDrawContext, FillsAndFramesWithOffsetAndClip)
{
    Surface surface(12, 12, 0x000000);
    CDrawContext& c = *surface.context;
    c.setFillColor(MakeCColor(0, 255, 0));
    c.setOffset(CPoint(2, 2));
    c.fillRect(CRect(0, 0, 3, 3));
    EXPECT_EQ(0x00ff00u, surface.at(2, 2));
    EXPECT_EQ(0x00ff00u, surface.at(4, 4));
    EXPECT_EQ(0x000000u, surface.at(5, 5));
    c.setOffset(CPoint());
    c.setFillColor(MakeCColor(255, 255, 255, 128));
    c.fillRect(CRect(6, 0, 7, 1));
    EXPECT_EQ(0x808080u, surface.at(6, 0)) << "a translucent fill blends";

    c.setFrameColor(MakeCColor(0, 0, 255));
    c.setClipRect(CRect(0, 6, 9, 12));
    c.drawRect(CRect(6, 6, 11, 11));
    EXPECT_EQ(0x0000ffu, surface.at(6, 6));
    EXPECT_EQ(0x0000ffu, surface.at(6, 10));
    EXPECT_EQ(0x000000u, surface.at(7, 7)) << "only the edge";
    EXPECT_EQ(0x000000u, surface.at(10, 6)) << "cut by the clip";
}

TEST(KitDrawContext, TextLiesInItsRectangleAsAligned)
{
    Surface surface(200, 40, 0x000000);
    CDrawContext& c = *surface.context;
    c.setFont(kNormalFont);
    c.setFontColor(kWhiteCColor);
    const int32_t width = c.getStringWidth("Marvane");
    ASSERT_GT(width, 20);
    c.setFont(kNormalFont, 0, kBoldFace);
    EXPECT_GT(c.getStringWidth("Marvane"), width) << "bold is wider";
    c.setFont(kNormalFontSmaller);
    EXPECT_LT(c.getStringWidth("Marvane"), width) << "10 pixels narrower than 12";
    c.setFont(kNormalFont);

    struct Case
    {
        CHoriTxtAlign align;
        int32_t firstAtMost, lastAtLeast;
    };
    // Ink of "Marvane" in the rectangle (20, 5, 180, 25).
    const Case cases[] = {
        {kLeftText, 22, 20 + width - 4},
        {kCenterText, 100 - width / 2 + 2, 100 + width / 2 - 3},
        {kRightText, 180 - width + 2, 177},
    };
    for (const Case& k : cases)
    {
        std::fill(surface.pixels.begin(), surface.pixels.end(), 0);
        c.drawString("Marvane", CRect(20, 5, 180, 25), false, k.align);
        int32_t first, last;
        surface.inkColumns(0x000000, 0, 40, &first, &last);
        EXPECT_LE(first, k.firstAtMost) << k.align;
        EXPECT_GE(last, k.lastAtLeast) << k.align;
        EXPECT_GE(first, 20) << k.align;
        EXPECT_LT(last, 180) << k.align;
        int32_t above, belowLast;
        surface.inkColumns(0x000000, 0, 5, &above, &belowLast);
        EXPECT_EQ(-1, belowLast) << "nothing above the rectangle";
        surface.inkColumns(0x000000, 25, 40, &above, &belowLast);
        EXPECT_EQ(-1, belowLast) << "nothing below it";
    }
    // A text longer than its rectangle is cut there.
    std::fill(surface.pixels.begin(), surface.pixels.end(), 0);
    c.drawString("a long text that does not fit", CRect(10, 5, 40, 25), false, kLeftText);
    int32_t first, last;
    surface.inkColumns(0x000000, 0, 40, &first, &last);
    EXPECT_LT(last, 40);
    // Characters beyond ASCII, and a malformed sequence, draw without harm.
    c.drawString("Grüße \xff\xfe", CRect(0, 5, 200, 25), false, kLeftText);
}

TEST(KitDrawContext, LinesAreDrawnInTheFrameColour)
{
    Surface surface(20, 20, 0x000000);
    surface.context->setFrameColor(MakeCColor(255, 0, 0));
    surface.context->setLineWidth(2);
    surface.context->moveTo(CPoint(2, 10));
    surface.context->lineTo(CPoint(17, 10));
    EXPECT_EQ(0xffu, surface.at(10, 10) >> 16);
    EXPECT_EQ(0x000000u, surface.at(10, 3));
}

} // namespace
