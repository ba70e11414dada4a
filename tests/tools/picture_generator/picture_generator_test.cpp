#include "tests/support/png_image.h"
#include "tools/picture_generator/canvas.h"
#include "tools/picture_generator/effect_pictures.h"
#include "tools/picture_generator/png_file.h"
#include "tools/picture_generator/synth_pictures.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using pictures::Canvas;
using pictures::Rgb;

std::vector<std::vector<uint8_t>> Encoded(const std::vector<pictures::Picture>& list)
{
    std::vector<std::vector<uint8_t>> files;
    for (const pictures::Picture& picture : list)
    {
        std::vector<uint8_t> png;
        std::string error;
        EXPECT_TRUE(pictures::EncodePng(picture.canvas, !picture.opaque, png, error))
            << picture.name << error;
        files.push_back(png);
    }
    return files;
}

TEST(PictureGenerator, DrawsTheSameBytesEveryTime)
{
    const pictures::Font regular(EFFECT_FONT), bold(EFFECT_BOLD_FONT);
    const pictures::Font synthRegular(SYNTH_FONT), synthBold(SYNTH_BOLD_FONT);
    ASSERT_TRUE(regular.Ok() && bold.Ok() && synthRegular.Ok() && synthBold.Ok());
    EXPECT_EQ(Encoded(pictures::EffectPictures({regular, bold})),
              Encoded(pictures::EffectPictures({regular, bold})));
    EXPECT_EQ(Encoded(pictures::SynthPictures({synthRegular, synthBold})),
              Encoded(pictures::SynthPictures({synthRegular, synthBold})));
}

TEST(PictureGenerator, StoresStraightColoursBesideTheirAlpha)
{
    // Pixels are drawn premultiplied; the file must hold the colour itself, or every soft edge
    // would darken when the editor premultiplies it again.
    Canvas canvas(3, 1);
    canvas.FillRect({0, 0, 1, 1}, Rgb(200, 100, 50, 128));
    canvas.FillRect({1, 0, 2, 1}, Rgb(10, 250, 30));
    std::vector<uint8_t> png;
    std::string error;
    ASSERT_TRUE(pictures::EncodePng(canvas, true, png, error));
    const testsupport::PngImage image = testsupport::DecodePng(png.data(), png.size());
    ASSERT_TRUE(image.ok);
    ASSERT_TRUE(image.hasAlpha);
    const struct
    {
        int x;
        int r, g, b, a;
    } cases[] = {{0, 200, 100, 50, 128}, {1, 10, 250, 30, 255}, {2, 0, 0, 0, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.x);
        const uint8_t* p = image.At(c.x, 0);
        EXPECT_NEAR(c.r, p[0], 1);
        EXPECT_NEAR(c.g, p[1], 1);
        EXPECT_NEAR(c.b, p[2], 1);
        EXPECT_EQ(c.a, p[3]);
    }

    ASSERT_TRUE(pictures::EncodePng(canvas, false, png, error));
    EXPECT_FALSE(testsupport::DecodePng(png.data(), png.size()).hasAlpha);
}

} // namespace
