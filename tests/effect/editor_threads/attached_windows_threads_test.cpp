// The attached windows under host automation: another thread switches the LFO's sync and shape
// and both links to the low-pass a thousand times while the GUI thread runs the editor's idle
// passes and draws the open windows. The automating thread only raises the windows' pending
// flags; the handlers (the rate dial's mode, the picture, the lock signs, the frequency dial's
// link) run on the GUI thread, and the windows end up showing the last values.

#include "tests/effect/editor/windows_test_frame.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{

using windowstest::WindowsFrame;

constexpr int32_t kShape = 21;
constexpr int32_t kSync = 22;
constexpr int32_t kRateLink = 30;
constexpr int32_t kRingModLink = 39;

TEST(AttachedWindowsThreads, AutomationOfSyncShapeAndLinksWhileTheWindowsDraw)
{
    WindowsFrame f;
    for (Tessim::Tessim_AttachedWindow* window :
         std::initializer_list<Tessim::Tessim_AttachedWindow*>{f.lfo, f.ringMod, f.dist})
        window->setOpen(true);
    f.drawAt(1000);

    Tovrik::CParameter* shape = f.parameter(kShape);
    Tovrik::CParameter* sync = f.parameter(kSync);
    Tovrik::CParameter* rateLink = f.parameter(kRateLink);
    Tovrik::CParameter* ringModLink = f.parameter(kRingModLink);
    std::atomic<bool> done{false};
    std::thread automation(
        [&]
        {
            for (int i = 1; i <= 1000; ++i)
            {
                Tovrik::SetValue(sync, static_cast<float>(i % 2));
                Tovrik::SetValue(shape, static_cast<float>(i % 5));
                Tovrik::SetValue(rateLink, static_cast<float>((i + 1) % 2));
                Tovrik::SetValue(ringModLink, static_cast<float>(i % 3 == 0));
            }
            done.store(true);
        });
    uint32_t t = 1000;
    int passes = 0;
    while (!done.load() || passes < 3)
    {
        f.editor->now += 40;
        f.editor->idle();
        f.drawAt(t += 16);
        ++passes;
    }
    automation.join();
    f.editor->now += 40;
    f.editor->idle();
    f.drawAt(t += 16);

    // The last values: sync 0, shape 0, the rate reducer linked, the ring modulator not.
    Tessim::Tessim_MiniDial* rate = f.lfo->getSlotDial(Tessim::CLFOWindow::kRateSlot);
    EXPECT_FALSE(rate->isStepped());
    EXPECT_EQ(400.0f, rate->getDragRange());
    EXPECT_FALSE(f.lfo->pictureIsStale());
    EXPECT_TRUE(f.dist->isLinked());
    EXPECT_FALSE(f.ringMod->isLinked());
    EXPECT_EQ(f.parameter(37),
              f.ringMod->getSlotDial(Tessim::CRingModWin::kFrequencySlot)->getDialParameter());
    EXPECT_EQ(".LRD.", f.openWindows());
}

} // namespace
