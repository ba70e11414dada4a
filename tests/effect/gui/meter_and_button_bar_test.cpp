/*
 * Checks a two-bar level meter and a strip of buttons, both built from a filled-in record, added
 * to a frame and bound to a parameter. The meter gets levels directly or packed into one parameter
 * value, turns them into a decibel scale and draws bars, with levels and peaks that fall from call
 * to call. The button bar turns a click into a value and a parameter change, and shows one image
 * of its strip, fading between images if asked to. Both fixtures draw into a context and read
 * pixels back, and the tests move the window's clock by hand wherever time matters.
 */
#include "effect/gui/tessim_button_bar.h"
#include "effect/gui/tessim_vu_bitmap.h"
#include "tests/effect/gui/control_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace
{

using guitest::Bgra;
using guitest::ControlFrame;
using guitest::Drawing;
using Tessim::CPoint;
using Tessim::CRect;
using Tessim::Tessim_ButtonBar;
using Tessim::Tessim_VUBitmap;

// A meter 96 pixels high at (10, 10): the left bar green, the right one blue from x = 40.
struct MeterFixture
{
    MeterFixture()
        : parameter(guitest::Parameter(4, 0.0f, 100000.0f)),
          left(guitest::SolidBitmap(20, 96, 0, 255, 0, 255)),
          right(guitest::SolidBitmap(20, 96, 0, 0, 255, 255))
    {
        // The record must be complete before construct is called, which builds the control from it
        // and leaves it in the object field.
        Tessim_VUBitmap::CInfo record;
        record.size = CRect(10, 10, 60, 106);
        record.parameter = parameter.get();
        record.leftBitmap = left.get();
        record.rightBitmap = right.get();
        record.rightOffset = CPoint(30, 0);
        record.construct();
        meter = f.add(static_cast<Tessim_VUBitmap*>(record.object));
    }
    // The top row of each bar drawn within the meter (96 when nothing is), and the meter's
    // pixels are checked for the colours its bars are drawn in and nothing else.
    void drawnTops(int& leftTop, int& rightTop)
    {
        Drawing d(f);
        meter->draw(d.context);
        leftTop = rightTop = 96;
        // Scanning from the bottom up lets the last match win, which is the topmost row of the
        // bar. Column 15 lies in the left bar (10 to 30) and column 45 in the right one (40 to
        // 60).
        for (int y = 95; y >= 0; --y)
        {
            if (d.at(15, 10 + y) == guitest::kGreen)
                leftTop = y;
            if (d.at(45, 10 + y) == guitest::kBlue)
                rightTop = y;
        }
    }

    // The frame is declared after the parameter and the bitmaps, so it is destroyed before them
    // and the meter does not outlive what it draws.
    std::unique_ptr<Tovrik::CParameter> parameter;
    guitest::Bitmap left, right;
    ControlFrame f;
    Tessim_VUBitmap* meter = nullptr;
};

TEST(LevelMeter, LevelsReadInDecibelsAbove90AndAnythingWithoutOneIsTheFloor)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The scale is 20 log10(level) + 90, held between 0 and 96: level 0.5 gives -6.02 + 90 =
    // 83.98, and level 100 gives 130, cut to 96. For 0 dB the bar is (int)(96 (90/96)^2) = 84
    // rows, so its top is row 12. Infinity counts as no level and reads as the floor, not as the
    // top.
    const struct
    {
        const char* name;
        float level;
        float scale;
        int drawnTop; // 96 - (int)(96 (scale / 96)^2)
    } cases[] = {
        {"0 dB", 1.0f, 90.0f, 12},
        {"-6 dB", 0.5f, 83.97940f, 23},
        {"-100 dB shows nothing", 0.00001f, 0.0f, 96},
        {"+40 dB stops at the top", 100.0f, 96.0f, 0},
        {"silence", 0.0f, 0.0f, 96},
        {"a negative level", -0.5f, 0.0f, 96},
        {"NaN", nan, 0.0f, 96},
        {"infinity", inf, 0.0f, 96},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh meter for each case, because a level falls one unit per call and would carry
        // over into the next case.
        MeterFixture t;
        t.meter->setLevel(c.level, c.level);
        EXPECT_NEAR(c.scale, t.meter->getLeftLevel(), 1e-4);
        EXPECT_NEAR(c.scale, t.meter->getRightLevel(), 1e-4);
        int leftTop = 0, rightTop = 0;
        t.drawnTops(leftTop, rightTop);
        EXPECT_EQ(c.drawnTop, leftTop);
        EXPECT_EQ(c.drawnTop, rightTop);
        EXPECT_FALSE(t.meter->isDirty());
    }
}

TEST(LevelMeter, LevelsFallOneUnitAndPeaksHoldASecondThenFallEightTenths)
{
    MeterFixture t;
    t.f.window.clock = 50000;
    t.meter->setLevel(1.0f, 1.0f);
    EXPECT_FLOAT_EQ(90.0f, t.meter->getLeftPeak());
    EXPECT_FLOAT_EQ(90.0f, t.meter->getRightPeak());
    // The clock reaches 300, 600 and 900 ms after the peak: the levels drop to 89, 88 and 87 while
    // the peaks stay at 90.
    for (int call = 1; call <= 3; ++call)
    {
        t.f.window.clock += 300;
        t.meter->setLevel(0.00001f, 0.00001f);
        EXPECT_FLOAT_EQ(90.0f - call, t.meter->getLeftLevel()) << call;
        EXPECT_FLOAT_EQ(90.0f - call, t.meter->getRightLevel()) << call;
        EXPECT_FLOAT_EQ(90.0f, t.meter->getLeftPeak()) << "held at " << call * 300 << " ms";
        EXPECT_FLOAT_EQ(90.0f, t.meter->getRightPeak());
    }
    t.f.window.clock += 101; // 1001 ms after the peak
    t.meter->setLevel(0.00001f, 0.00001f);
    EXPECT_FLOAT_EQ(89.2f, t.meter->getLeftPeak());
    EXPECT_FLOAT_EQ(89.2f, t.meter->getRightPeak());
    // The clock has not moved, so the fall depends on the number of calls and not on the time gone
    // by. This is the fifth quiet call, which leaves the levels at 85.
    t.meter->setLevel(0.00001f, 0.00001f);
    EXPECT_FLOAT_EQ(88.4f, t.meter->getLeftPeak()) << "0.8 per call once the hold is over";

    // A new level at or above a peak takes it over and holds again; below it the peak goes on
    // falling, and the level falls one unit towards it.
    t.meter->setLevel(1.0f, 0.5f);
    EXPECT_FLOAT_EQ(90.0f, t.meter->getLeftPeak());
    EXPECT_FLOAT_EQ(90.0f, t.meter->getLeftLevel());
    EXPECT_NEAR(87.6f, t.meter->getRightPeak(), 1e-4);
    EXPECT_FLOAT_EQ(84.0f, t.meter->getRightLevel()) << "from 85, 83.98 being below";
    t.f.window.clock += 500;
    // Half a second after the left peak was set anew it is still held, while the level below it
    // drops from 90 to 89. Had the hold still counted from the first peak, it would be over.
    t.meter->setLevel(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(90.0f, t.meter->getLeftPeak()) << "the new peak holds";
    EXPECT_FLOAT_EQ(89.0f, t.meter->getLeftLevel());

    // The level never falls below the floor.
    MeterFixture low;
    low.meter->setLevel(0.0000316f, 0.0000316f); // 0 dB - 90 dB: 0.0 on the scale, then 0.5
    low.meter->setLevel(0.0f, 0.0f);
    EXPECT_EQ(0.0f, low.meter->getLeftLevel());
}

TEST(LevelMeter, APackedParameterCarriesBothLevelsAndTheMeterTakesNoMouse)
{
    MeterFixture t;
    // Right 1.0 in the integer part (× 1000), left 0.5 in the fraction (/ 1000).
    Tovrik::SetValue(t.parameter.get(), 1000.0005f, nullptr);
    EXPECT_NEAR(90.0f, t.meter->getRightLevel(), 1e-3);
    // Floats near 1000 are about 0.00006 apart, so 0.0005 is stored as roughly 0.000488. That
    // reads as level 0.488, or about 83.8 instead of 84, hence the wide tolerance.
    EXPECT_NEAR(84.0f, t.meter->getLeftLevel(), 0.6f) << "the fraction keeps about 4 digits at 1000";
    EXPECT_TRUE(t.meter->isDirty());
    Tovrik::SetValue(t.parameter.get(), 0.0f, nullptr);
    // Both levels are silent now, but the fall is limited to one unit per change: 90 becomes 89.
    EXPECT_EQ(89.0f, t.meter->getRightLevel()) << "silence makes the bars fall";

    EXPECT_FALSE(t.meter->getMouseEnabled());
    EXPECT_TRUE(t.meter->getMouseableArea().isEmpty());
    EXPECT_STREQ("Tessim_VUBitmap", t.meter->getClassName());
    EXPECT_TRUE(t.meter->isTypeOf("CControl"));
    auto* copy = static_cast<Tessim_VUBitmap*>(t.meter->newCopy());
    ASSERT_NE(nullptr, copy);
    // The copy takes over the current level and does not start at the floor.
    EXPECT_EQ(89.0f, copy->getRightLevel());
    copy->forget();
}

// Four buttons over 120 pixels at (10, 50); the strip's five images are told apart by colour.
struct BarFixture
{
    explicit BarFixture(bool fade = false, float max = 4.0f)
        : parameter(guitest::Parameter(6, 0.0f, max)), strip(guitest::StackedBitmap(120, 10, kImages))
    {
        // Four buttons over 120 pixels are 30 wide each. The strip has one image more than there
        // are buttons, since the values 0 to 4 pick five images.
        Tessim_ButtonBar::CInfo record;
        record.size = CRect(10, 50, 130, 60);
        record.parameter = parameter.get();
        record.bitmap = strip.get();
        record.stepCount = 4;
        record.heightOfOneImage = 10.0;
        record.fade = fade;
        record.construct();
        bar = f.add(static_cast<Tessim_ButtonBar*>(record.object));
    }
    void click(double x)
    {
        CPoint where(x, 55);
        EXPECT_EQ(Tessim::MouseEventHandled, bar->onMouseDown(where, Tessim::MouseLeft));
    }
    Bgra drawn()
    {
        Drawing d(f);
        bar->draw(d.context);
        return d.at(20, 55);
    }

    static const std::vector<Bgra> kImages;
    std::unique_ptr<Tovrik::CParameter> parameter;
    guitest::Bitmap strip;
    ControlFrame f;
    Tessim_ButtonBar* bar = nullptr;
};

const std::vector<Bgra> BarFixture::kImages = {
    {10, 10, 10, 255}, {0, 0, 200, 255}, {0, 200, 0, 255}, {200, 0, 0, 255}, {100, 100, 100, 255}};

TEST(ButtonBar, AClickSelectsTheButtonUnderIt)
{
    // The button is the distance from the left edge divided by 30, cut down: 95 gives 3. The
    // control's value is the button divided by 4. A click on the right edge gives 4, which is no
    // button, and falls back to the first.
    const struct
    {
        const char* name;
        double x;
        float max;
        float value;
        // The button's number plus 0.1, limited to the parameter's maximum: button 3 gives 3.1, or
        // 3.0 where the range ends at 3.
        float parameter;
    } cases[] = {
        {"x = 95 of 120: the fourth", 10 + 95, 4.0f, 0.75f, 3.1f},
        {"within a range of 0 to 3", 10 + 95, 3.0f, 0.75f, 3.0f},
        {"the first pixel", 10, 4.0f, 0.0f, 0.1f},
        {"the second button's first pixel", 10 + 30, 4.0f, 0.25f, 1.1f},
        {"the right edge takes the first", 10 + 120, 4.0f, 0.0f, 0.1f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        BarFixture t(false, c.max);
        // Building the bar may have asked for repaints already; clearing them leaves those caused
        // by the click.
        t.f.window.invalidated.clear();
        t.click(c.x);
        EXPECT_FLOAT_EQ(c.value, t.bar->getValue());
        EXPECT_FLOAT_EQ(c.parameter, t.parameter->value);
        EXPECT_FALSE(t.f.window.invalidated.empty()) << "the bar repaints";
        EXPECT_TRUE(t.f.editor.gestures.empty());
    }
}

TEST(ButtonBar, ItShowsTheImageOfItsValue)
{
    BarFixture t;
    const struct
    {
        float parameter;
        size_t image;
    } cases[] = {{0.0f, 0}, {1.0f, 1}, {2.1f, 2}, {3.1f, 3}, {3.9f, 4}, {4.0f, 4}};
    for (const auto& c : cases)
    {
        t.f.window.invalidated.clear();
        Tovrik::SetValue(t.parameter.get(), c.parameter, nullptr);
        EXPECT_FALSE(t.f.window.invalidated.empty()) << "the parameter's change repaints";
        EXPECT_EQ(BarFixture::kImages[c.image], t.drawn()) << c.parameter;
        EXPECT_FALSE(t.bar->isDirty());
    }
}

TEST(ButtonBar, WithFadeTheNewImageFadesInOverTheOld)
{
    BarFixture t(true);
    t.f.window.clock = 20000;
    EXPECT_EQ(BarFixture::kImages[0], t.drawn()) << "at rest the image at full";
    t.click(10 + 65); // the third button: image 2 over image 0
    EXPECT_EQ(0.0f, t.bar->getFadeLevel());
    // At 100 units per 60 ms, half that time brings the level to 50. The old image is then drawn
    // at 255 - 50 = 205.
    t.f.window.clock += 30;
    const Bgra mixed = t.drawn();
    EXPECT_FLOAT_EQ(50.0f, t.bar->getFadeLevel()) << "100 units per 60 ms";
    // Added: image 0 at alpha 205 and image 2 (green 200) at alpha 50.
    EXPECT_NEAR(10 * 205 / 255 + 200 * 50 / 255, mixed.g, 3);
    EXPECT_NEAR(10 * 205 / 255, mixed.r, 3);
    // Another second would take the level far past 255; it stops there and the new image stands
    // alone.
    t.f.window.clock += 1000;
    EXPECT_EQ(BarFixture::kImages[2], t.drawn());
    EXPECT_FLOAT_EQ(255.0f, t.bar->getFadeLevel());
    EXPECT_STREQ("Tessim_ButtonBar", t.bar->getClassName());
    EXPECT_TRUE(t.bar->isTypeOf("CControl"));
}

} // namespace
