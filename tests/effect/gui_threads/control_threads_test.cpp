// Controls under host automation: a parameter changed on another thread only marks the controls
// that follow it, and the frame's idle pass on the GUI thread runs their handlers with the last
// value.

#include "effect/gui/control.h"
#include "effect/gui/frame.h"
#include "tests/effect/gui/test_control.h"

#include "effect/framework/parameter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{

using guitest::ClockFrame;
using guitest::FollowingControl;
using Tessim::CRect;
using Tovrik::CParameter;

// This test joins the automating thread before it looks at the control, so what it sees first is
// the state with changes pending and no idle pass run; a second idle pass then shows that the
// marks were used up. The other test lets both threads run at once while controls are created and
// destroyed, and checks the last value and the listener list at the end.
TEST(ControlThreads, ChangesFromAnotherThreadWaitForTheFramesIdlePass)
{
    CParameter own, visibility;
    visibility.value = 1.0f;
    ClockFrame* frame = new ClockFrame;
    auto* control = new FollowingControl(CRect(0, 0, 10, 10));
    frame->addView(control);
    control->setParameter(&own);
    control->setVisibilityParameter(&visibility);
    control->setDirty(false);
    // The set-up calls above may already have run handlers, so the test compares with this count
    // and not with zero.
    const int before = control->handled.load();

    std::thread automation(
        [&]
        {
            // The last step, 1000 / 1000.0f, is exactly 1, which allows an exact comparison later.
            for (int i = 1; i <= 1000; ++i)
                Tovrik::SetValue(&own, i / 1000.0f);
            Tovrik::SetValue(&visibility, 0.0f);
        });
    automation.join();

    EXPECT_EQ(control->handled.load(), before) << "no handler runs on the automating thread";
    EXPECT_FALSE(control->handledElsewhere.load());
    EXPECT_TRUE(control->hasPendingChanges());
    // The parameter already holds 1 and the visibility parameter 0, yet the control keeps its old
    // value and stays visible until the idle pass.
    EXPECT_EQ(control->getValue(), 0.0f);
    EXPECT_TRUE(control->isVisible());

    frame->idle();
    EXPECT_FALSE(control->hasPendingChanges());
    EXPECT_EQ(control->getValue(), 1.0f) << "the last value";
    EXPECT_FALSE(control->isVisible());
    EXPECT_FALSE(control->handledElsewhere.load());
    const int after = control->handled.load();
    frame->idle();
    EXPECT_EQ(control->handled.load(), after) << "nothing pending, nothing run";
    frame->forget();
}

// Each of the 200 rounds adds four controls to the parameter's listeners and takes them away again
// while broadcasts go through that list.
TEST(ControlThreads, AutomationWhileTheGuiThreadIdlesAndRebuildsItsControls)
{
    CParameter own;
    std::atomic<bool> stop{false};
    std::thread automation(
        [&]
        {
            float v = 0.0f;
            while (!stop.load())
            {
                v = v >= 1.0f ? 0.0f : v + 0.001f;
                Tovrik::SetValue(&own, v);
            }
            // Exactly representable as a float, so the check below can compare for equality.
            Tovrik::SetValue(&own, 0.25f);
        });
    for (int round = 0; round < 200; ++round)
    {
        ClockFrame* frame = new ClockFrame;
        for (int i = 0; i < 4; ++i)
        {
            auto* control = new FollowingControl(CRect(0, 0, 10, 10));
            frame->addView(control);
            control->setParameter(&own);
        }
        frame->idle();
        // A broadcast can arrive between the idle pass and this call, so controls may go with a
        // change still pending.
        frame->forget();
    }
    stop = true;
    automation.join();

    // This control joins after the last broadcast, so it has to take the value from the parameter
    // itself.
    ClockFrame* frame = new ClockFrame;
    auto* control = new FollowingControl(CRect(0, 0, 10, 10));
    frame->addView(control);
    control->setParameter(&own);
    frame->idle();
    EXPECT_EQ(control->getValue(), 0.25f);
    EXPECT_FALSE(control->handledElsewhere.load());
    frame->forget();
    // Every control has left the list; an entry that stayed would point to a destroyed control.
    EXPECT_EQ(own.listeners.count(), 0);
}

} // namespace
