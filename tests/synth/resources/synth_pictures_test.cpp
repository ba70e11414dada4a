/*
 * Checks the synth's picture table against the images found by resource id. One helper fetches and
 * decodes an image, the other looks up its table entry. The first test holds the two together for
 * the whole table, and the others try literal lists of ids that must be absent, frame sizes that
 * must fit their controls, and border pixels that must match the background.
 */
#include "synth/resources/synth_picture_table.h"
#include "synth/resources/synth_pictures.h"
#include "tests/support/png_image.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

using testsupport::PngImage;

// An id that finds nothing passes null data and size 0 to the decoder, so callers check ok before
// they use the dimensions or pixels.
PngImage Decode(int32_t id)
{
    const OSVEL::PictureResource picture = OSVEL::FindPictureResource(id);
    return testsupport::DecodePng(picture.data, picture.size);
}

const OSVEL::SynthPictureSpec* Spec(int32_t id)
{
    // Bound by reference, so the address returned is that of the table's own element and outlives
    // the loop.
    for (const OSVEL::SynthPictureSpec& spec : OSVEL::kSynthPictures)
    {
        if (spec.id == id)
            return &spec;
    }
    return nullptr;
}

TEST(SynthPictures, EveryPictureIsInTheLibraryAtItsSizeAndFrames)
{
    // Starting at 0 with a strict comparison makes ids positive, ascending and free of duplicates.
    int32_t previous = 0;
    for (const OSVEL::SynthPictureSpec& spec : OSVEL::kSynthPictures)
    {
        SCOPED_TRACE(spec.id);
        EXPECT_LT(previous, spec.id);
        previous = spec.id;
        const PngImage image = Decode(spec.id);
        ASSERT_TRUE(image.ok);
        EXPECT_EQ(spec.width, image.width);
        EXPECT_EQ(spec.height, image.height);
        // Tested both ways: an opaque entry must have no alpha channel, and any other entry must
        // have one.
        EXPECT_EQ(!spec.opaque, image.hasAlpha);
        const int frameHeight = spec.height / spec.frames;
        // Frames are stacked vertically. An entry with fewer rows than frames, say 3 rows for 4,
        // divides to 0 and stops here.
        ASSERT_GT(frameHeight, 0);
        EXPECT_EQ(-1, testsupport::FirstRepeatedFrame(image, spec.frames, frameHeight));
    }
}

TEST(SynthPictures, UnusedAndForeignIdsFindNothing)
{
    // Gaps inside the range, the neighbours of its ends 10001 and 10073, then zero and negatives,
    // including a valid id negated.
    for (const int32_t id : {10003, 10069, 10070, 10071, 10072, 10000, 10074, 0, -1, -10001})
    {
        SCOPED_TRACE(id);
        const OSVEL::PictureResource picture = OSVEL::FindPictureResource(id);
        EXPECT_EQ(nullptr, picture.data);
        EXPECT_EQ(0u, picture.size);
        EXPECT_EQ(nullptr, Spec(id));
    }
}

TEST(SynthPictures, FramesAreTheSizeOfTheControlsThatShowThem)
{
    // Control rectangles as the views place them: each frame fills its control.
    const struct
    {
        int32_t id;
        int width, height; // of the control
    } cases[] = {
        {10001, 908, 591}, // the frame (the editor's size comes from it)
        {10002, 18, 18},   {10004, 26, 20},   {10005, 34, 22},   {10006, 34, 22},  {10007, 30, 26},
        {10008, 37, 20},   {10009, 31, 31},   {10010, 34, 22},   {10011, 34, 22},  {10012, 109, 23},
        {10013, 24, 32},   {10014, 37, 20},   {10015, 34, 22},   {10016, 58, 30},  {10017, 34, 22},
        {10018, 58, 30},   {10019, 847, 108}, {10020, 215, 118}, {10021, 41, 41},  {10022, 30, 113},
        {10023, 75, 17},   {10030, 75, 17},   {10031, 18, 18},   {10040, 41, 41},  {10041, 12, 51},
        {10042, 19, 79},   {10043, 18, 79},   {10044, 19, 79},   {10045, 19, 79},  {10046, 19, 79},
        {10047, 37, 20},   {10048, 34, 22},   {10049, 29, 75},   {10050, 32, 24},  {10051, 32, 24},
        {10052, 26, 13},   {10053, 20, 11},   {10054, 19, 12},   {10055, 19, 12},  {10056, 13, 13},
        {10057, 13, 13},   {10058, 11, 10},   {10059, 11, 10},   {10060, 15, 9},   {10061, 15, 10},
        {10062, 16, 19},   {10065, 17, 19},   {10066, 15, 19},   {10068, 140, 13}, {10073, 84, 21},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id);
        const OSVEL::SynthPictureSpec* spec = Spec(c.id);
        ASSERT_NE(nullptr, spec);
        EXPECT_EQ(c.width, spec->width);
        // The table stores the height of the whole strip: 10002 with two frames would need a
        // height of 36 to give 18.
        EXPECT_EQ(c.height, spec->height / spec->frames);
    }
}

TEST(SynthPictures, PicturesOverTheMainBackgroundMeetItWithoutASeam)
{
    // Part B's panels and the central display's pages are drawn over the main background at
    // these places; their outermost pixels must be the background's own.
    const struct
    {
        int32_t id;
        // Top left corner of the picture, in background pixels.
        int x, y;
    } cases[] = {
        {10019, 30, 31},   {10020, 30, 136},  {10032, 377, 208}, {10033, 417, 222},
        {10034, 376, 204}, {10035, 386, 206}, {10036, 383, 217}, {10037, 377, 206},
        {10038, 400, 207}, {10039, 384, 230}, {10067, 399, 206},
    };
    const PngImage background = Decode(10001);
    ASSERT_TRUE(background.ok);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id);
        const PngImage picture = Decode(c.id);
        ASSERT_TRUE(picture.ok);
        const int w = picture.width, h = picture.height;
        // Four strips one pixel thick: top row, bottom row, left column, right column. For 10019
        // at 30, 31 the bottom row is compared with background row 31 + h - 1.
        EXPECT_TRUE(picture.SameRegion(0, 0, background, c.x, c.y, w, 1));
        EXPECT_TRUE(picture.SameRegion(0, h - 1, background, c.x, c.y + h - 1, w, 1));
        EXPECT_TRUE(picture.SameRegion(0, 0, background, c.x, c.y, 1, h));
        EXPECT_TRUE(picture.SameRegion(w - 1, 0, background, c.x + w - 1, c.y, 1, h));
        // ... and they do show something of their own inside.
        EXPECT_FALSE(picture.SameRegion(0, 0, background, c.x, c.y, w, h));
    }
}

} // namespace
