#include "effect/framework/resource_archive.h"
#include "effect/resources/editor_bitmaps.h"
#include "tests/support/png_image.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace
{

using testsupport::PngImage;

class EditorBitmaps : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(Tovrik::ResourceArchive::kReadDone,
                  archive_.Read(Tovrik::kEditorBitmapArchive,
                                static_cast<int32_t>(Tovrik::kEditorBitmapArchiveSize)));
    }

    PngImage Decode(const char* name) const
    {
        int32_t size = 0;
        const void* data = archive_.Find(name, &size);
        return testsupport::DecodePng(data, static_cast<size_t>(size));
    }

    static const Tovrik::EditorBitmapSpec& Spec(const std::string& name)
    {
        for (const Tovrik::EditorBitmapSpec& spec : Tovrik::kEditorBitmaps)
        {
            if (name == spec.name)
                return spec;
        }
        ADD_FAILURE() << "no picture " << name;
        return Tovrik::kEditorBitmaps[0];
    }

    Tovrik::ResourceArchive archive_;
};

TEST_F(EditorBitmaps, TheArchiveHoldsEveryPictureAtItsSizeAndFrames)
{
    ASSERT_EQ(static_cast<int32_t>(std::size(Tovrik::kEditorBitmaps)), archive_.GetEntryCount());
    for (const Tovrik::EditorBitmapSpec& spec : Tovrik::kEditorBitmaps)
    {
        SCOPED_TRACE(spec.name);
        const PngImage image = Decode(spec.name);
        ASSERT_TRUE(image.ok);
        EXPECT_EQ(spec.width, image.width);
        EXPECT_EQ(spec.height, image.height);
        ASSERT_EQ(0, spec.height % spec.frames);
        EXPECT_EQ(-1, testsupport::FirstRepeatedFrame(image, spec.frames, spec.height / spec.frames));
    }
    // The editor shows the background as it is: no part of the window may be see-through.
    EXPECT_FALSE(Decode("Background.png").hasAlpha);
}

TEST_F(EditorBitmaps, DialsHave128SquareFrames)
{
    for (const char* name : {"dial87px.png", "dial54px_small.png"})
    {
        SCOPED_TRACE(name);
        const Tovrik::EditorBitmapSpec& spec = Spec(name);
        EXPECT_EQ(128, spec.frames);
        EXPECT_EQ(spec.width, spec.height / spec.frames);
    }
    EXPECT_EQ(87, Spec("dial87px.png").width);
    EXPECT_EQ(54, Spec("dial54px_small.png").width);
}

TEST_F(EditorBitmaps, TheLinkButtonCoversItsSensitiveArea)
{
    // Placed at (224, 300), one frame of the button must reach over (233, 316)-(299, 344), and
    // show something at the area's centre in both states.
    const PngImage image = Decode("linkBtn.png");
    ASSERT_TRUE(image.ok);
    const int frame = image.height / 2;
    EXPECT_GE(224 + image.width, 299);
    EXPECT_GE(300 + frame, 344);
    const int cx = (233 + 299) / 2 - 224, cy = (316 + 344) / 2 - 300;
    EXPECT_EQ(255, image.Alpha(cx, cy));
    EXPECT_EQ(255, image.Alpha(cx, frame + cy));
}

TEST_F(EditorBitmaps, ThePresetArrowsFitBetweenTheNameAndTheBrowsersEnd)
{
    // The browser lays its arrows out from x 203: left, right 1 pixel after it, down 1 pixel
    // over the right one; they have to end by x 241, each frame 18 high.
    const PngImage left = Decode("ArrowLeftBig.png");
    const PngImage right = Decode("ArrowRightBig.png");
    const PngImage down = Decode("ArrowDownBig.png");
    for (const PngImage* arrow : {&left, &right, &down})
    {
        ASSERT_TRUE(arrow->ok);
        EXPECT_LE(arrow->width, 12);
        EXPECT_EQ(36, arrow->height);
    }
    const int leftEdge = 203;
    const int rightEdge = leftEdge + left.width + 1;
    const int downEdge = rightEdge + left.width - 1;
    EXPECT_LE(downEdge + down.width, 241);
}

TEST_F(EditorBitmaps, SmallPicturesHaveTheSizesTheLayoutGivesThem)
{
    const struct
    {
        const char* name;
        int width, frameHeight;
    } cases[] = {
        {"ledOn.png", 12, 12},
        {"ledOff.png", 12, 12},
        // About 40 x 20: between the resonance knobs, from (262, 370).
        {"HorizontalDip.png", 40, 20},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const PngImage image = Decode(c.name);
        ASSERT_TRUE(image.ok);
        EXPECT_EQ(c.width, image.width);
        EXPECT_EQ(c.frameHeight, image.height / Spec(c.name).frames);
    }
    EXPECT_FALSE(Decode("ledOn.png").SameRegion(0, 0, Decode("ledOff.png"), 0, 0, 12, 12));
}

} // namespace
