#include "effect/gui/bgra_pixel_format.h"
#include "effect/gui/sub_pixel_pixel_format.h"
#include "tests/effect/gui/surface.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using guitest::Bgra;
using Tessim::RenderContext;

agg::rendering_buffer Over(std::vector<Bgra>& pixels, int width)
{
    return agg::rendering_buffer(reinterpret_cast<agg::int8u*>(pixels.data()), width,
                                 static_cast<unsigned>(pixels.size()) / width, width * 4);
}

// The non-premultiplied blend, byte for byte: w = ((c + 1) * a) >> 8, a full weight copies the
// colour, otherwise channels move by ((colour - pixel) * w + (pixel << 8)) >> 8 and the alpha
// becomes w - ((alpha * w + 255) >> 8) + alpha.
TEST(PixelFormat, PlainBlendIsExactForEachColourCoverageAndPixel)
{
    const struct
    {
        RenderContext::Rgba colour;
        agg::int8u cover;
        Bgra before;
        Bgra after;
    } cases[] = {
        {{255, 0, 0, 255}, 255, {3, 2, 1, 4}, {0, 0, 255, 255}},
        {{200, 100, 50, 128}, 255, {30, 20, 10, 40}, {40, 60, 105, 148}},
        {{0, 0, 0, 255}, 127, {255, 255, 255, 255}, {128, 128, 128, 255}},
        {{9, 9, 9, 0}, 255, {3, 2, 1, 4}, {3, 2, 1, 4}},
        {{255, 255, 255, 255}, 0, {3, 2, 1, 4}, {3, 2, 1, 4}},
        {{100, 150, 200, 254}, 255, {0, 0, 0, 0}, {198, 148, 99, 254}},
        {{0, 0, 0, 255}, 64, {50, 100, 200, 0}, {37, 75, 150, 64}},
    };
    for (const auto& c : cases)
    {
        std::vector<Bgra> pixels(3, c.before);
        agg::rendering_buffer buffer = Over(pixels, 3);
        Tessim::PlainBgraPixelFormat format(buffer);
        const agg::int8u covers[] = {c.cover};
        format.blend_solid_hspan(0, 0, 1, c.colour, covers);
        format.blend_hline(1, 0, 1, c.colour, c.cover);
        const RenderContext::Rgba colours[] = {c.colour};
        format.blend_color_hspan(2, 0, 1, colours, nullptr, c.cover);
        for (const Bgra& p : pixels)
            EXPECT_EQ(p, c.after) << "colour a " << int(c.colour.a) << ", coverage " << int(c.cover);
    }
}

// Sub-pixel text writes each third of a pixel into its own channel: a span that starts in the
// middle third leaves red alone, and no span touches alpha.
TEST(PixelFormat, SubPixelSpanBlendsOnlyTheThirdsItCovers)
{
    const Bgra start{10, 20, 30, 40};
    const RenderContext::Rgba colour(200, 100, 50, 255);
    const agg::int8u covers[] = {255, 255, 255};
    const struct
    {
        int x;
        unsigned length;
        Bgra pixel0, pixel1, pixel2;
    } cases[] = {
        // Sub-pixel 4 is pixel 1's green, 5 its blue.
        {4, 2, start, {49, 99, 30, 40}, start},
        // From pixel 1's blue on into pixel 2's red and green.
        {5, 3, start, {49, 20, 30, 40}, {10, 99, 199, 40}},
        {0, 1, {10, 20, 199, 40}, start, start},
    };
    for (const auto& c : cases)
    {
        std::vector<Bgra> pixels(3, start);
        agg::rendering_buffer buffer = Over(pixels, 3);
        Tessim::SubPixelBgraPixelFormat format(buffer);
        format.blend_solid_hspan(c.x, 0, c.length, colour, covers);
        EXPECT_EQ(pixels[0], c.pixel0) << "span at " << c.x;
        EXPECT_EQ(pixels[1], c.pixel1) << "span at " << c.x;
        EXPECT_EQ(pixels[2], c.pixel2) << "span at " << c.x;
    }

    // Partial coverage and alpha share the weight: ((c + 1) * a) >> 8.
    std::vector<Bgra> pixels(1, Bgra{0, 0, 0, 77});
    agg::rendering_buffer buffer = Over(pixels, 1);
    Tessim::SubPixelBgraPixelFormat format(buffer);
    format.blend_hline(0, 0, 1, RenderContext::Rgba(255, 255, 255, 128), 127);
    EXPECT_EQ(pixels[0], (Bgra{0, 0, 63, 77}));
    format.blend_hline(0, 0, 1, RenderContext::Rgba(255, 255, 255, 0), 255);
    EXPECT_EQ(pixels[0], (Bgra{0, 0, 63, 77})) << "a transparent colour draws nothing";
}

} // namespace
