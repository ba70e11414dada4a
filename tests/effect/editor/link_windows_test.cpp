// The windows that show a link to the low-pass: the ring modulator's frequency dial following
// the frequency the effect plays while linked (within the frequency parameter's range) and the
// lock signs of the ring-modulator and distortion windows.

#include "tests/effect/editor/windows_test_frame.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{

using Tessim::CRect;
using windowstest::WindowsFrame;

// Indices into the product's parameters. The two links are switches of different windows: 39
// belongs to the ring modulator, 30 to the distortion.
constexpr int32_t kRingModFrequency = 37;
constexpr int32_t kRingModLink = 39;
constexpr int32_t kRateLink = 30;

// The dial swaps between two parameters: the real frequency while unlinked, and a display-only
// copy with the same range, skew and labels while linked. Following the low-pass therefore never
// has to write the frequency parameter itself.
TEST(LinkWindows, TheLinkedFrequencyFollowsWithinTheFrequencysRange)
{
    WindowsFrame f;
    Tessim::CRingModWin* ringMod = f.ringMod;
    Tovrik::CParameter* frequency = f.parameter(kRingModFrequency);
    Tovrik::CParameter* linked = ringMod->getLinkedFrequencyParameter();
    // The range is asserted first because the clamping cases below are built on it.
    ASSERT_EQ(200.0f, frequency->min);
    ASSERT_EQ(12000.0f, frequency->max);
    EXPECT_EQ(frequency->min, linked->min);
    EXPECT_EQ(frequency->max, linked->max);
    EXPECT_EQ(frequency->skew, linked->skew);
    EXPECT_EQ(frequency->displayType, linked->displayType);
    EXPECT_STREQ(frequency->shortLabel, linked->shortLabel);
    Tessim::Tessim_MiniDial* dial = ringMod->getSlotDial(Tessim::CRingModWin::kFrequencySlot);
    EXPECT_TRUE(ringMod->isLinked()) << "the effect starts linked";
    EXPECT_EQ(linked, dial->getDialParameter());
    Tovrik::SetValue(f.parameter(kRingModLink), 0.0f);
    EXPECT_EQ(frequency, dial->getDialParameter());

    // Not linked: the values are ignored.
    ringMod->setLinkedFrequency(5000.0f);
    // Still the minimum, so the 5000 sent while unlinked was dropped and not stored for later.
    EXPECT_EQ(200.0f, linked->value.load());

    Tovrik::SetValue(f.parameter(kRingModLink), 1.0f);
    EXPECT_TRUE(ringMod->isLinked());
    EXPECT_EQ(linked, dial->getDialParameter());
    // One value under the range, one over it and one inside: 150 is raised to 200, 15000 is
    // lowered to 12000 and 440 passes unchanged.
    const struct
    {
        float hz;
        float shown;
    } cases[] = {{150.0f, 200.0f}, {15000.0f, 12000.0f}, {440.0f, 440.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.hz);
        ringMod->setLinkedFrequency(c.hz);
        EXPECT_EQ(c.shown, linked->value.load());
    }

    // Off again: the dial shows the frequency parameter, and the followed value stays.
    Tovrik::SetValue(f.parameter(kRingModLink), 0.0f);
    EXPECT_EQ(frequency, dial->getDialParameter());
    ringMod->setLinkedFrequency(1000.0f);
    // 440 is what the last linked case left behind; the 1000 sent after unlinking does not replace
    // it.
    EXPECT_EQ(440.0f, linked->value.load());
}

TEST(LinkWindows, TheLockSignsShowWhileLinked)
{
    WindowsFrame f;
    // The two window classes are reached through callables for their lock rectangle and link
    // state, so one loop can serve both. The callables capture f by reference and must not outlive
    // it.
    struct Window
    {
        const char* name;
        Tessim::Tessim_AttachedWindow* window;
        std::function<CRect()> lock;
        std::function<bool()> linked;
        int32_t link;
    };
    const Window windows[] = {
        {"ring modulator", f.ringMod, [&] { return f.ringMod->lockRect(); },
         [&] { return f.ringMod->isLinked(); }, kRingModLink},
        {"distortion", f.dist, [&] { return f.dist->lockRect(); }, [&] { return f.dist->isLinked(); },
         kRateLink},
    };
    for (const Window& w : windows)
    {
        SCOPED_TRACE(w.name);
        w.window->setOpen(true);
        windowstest::Canvas canvas;
        // The link goes off before the reference picture is taken, since the effect starts with
        // the ring modulator linked.
        Tovrik::SetValue(f.parameter(w.link), 0.0f);
        // The lock's rectangle as drawn now.
        auto lockPixels = [&]
        {
            canvas.draw(w.window);
            std::vector<guitest::Bgra> seen;
            const CRect rect = w.lock();
            for (int y = static_cast<int>(rect.top); y < static_cast<int>(rect.bottom); ++y)
                for (int x = static_cast<int>(rect.left); x < static_cast<int>(rect.right); ++x)
                    seen.push_back(canvas.at(x, y));
            return seen;
        };
        const std::vector<guitest::Bgra> off = lockPixels();
        // The cases alternate between on and off so that each one is a real change, and 0.5
        // against 0.49 pins the threshold.
        const struct
        {
            float link;
            bool shown;
        } cases[] = {{0.5f, true}, {0.49f, false}, {1.0f, true}, {0.0f, false}};
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.link);
            Tovrik::SetValue(f.parameter(w.link), c.link);
            EXPECT_EQ(c.shown, w.linked());
            // Works in both directions: a shown lock must differ from the unlinked reference, and
            // a hidden one must restore it pixel for pixel.
            EXPECT_EQ(!c.shown, lockPixels() == off);
        }
        // Closed, the window draws no contents, lock or not.
        Tovrik::SetValue(f.parameter(w.link), 1.0f);
        w.window->close();
        // The closed window gets a reference of its own, taken while linked, because its pixels
        // need not match those of the open window.
        const std::vector<guitest::Bgra> closedLinked = lockPixels();
        Tovrik::SetValue(f.parameter(w.link), 0.0f);
        EXPECT_EQ(closedLinked, lockPixels());
    }
}

} // namespace
