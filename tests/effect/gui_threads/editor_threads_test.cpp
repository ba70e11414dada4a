// An editor opened and closed on the GUI thread while another thread automates the parameters
// its controls follow, as a host's automation runs while the user opens and closes the editor:
// the controls come and go under the broadcasts, and after the next idle pass they show the last
// value.

#include "effect/gui/construction_records.h"
#include "effect/gui/frame.h"
#include "effect/gui/tessimor_editor.h"
#include "tests/effect/gui/test_control.h"

#include "effect/framework/idle_list.h"
#include "effect/framework/parameter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{

using guitest::FollowingControl;
using Tessim::CRect;
using Tovrik::CParameter;

constexpr int kControls = 6;

struct FollowingRecord : Tessim::Tessim_ObjectConstructorInfoBase
{
    void construct() override
    {
        auto* control = new FollowingControl(size);
        control->setParameter(parameter);
        control->setVisibilityParameter(visibilityParameter);
        object = control;
    }
};

// A headless editor (no host window) whose views follow two parameters.
class AutomatedEditor : public Tessim::CTessimorEditor
{
public:
    AutomatedEditor(CParameter* value, CParameter* shown)
        : CTessimorEditor(nullptr), value(value), shown(shown)
    {
        setEditorSize(200, 100);
    }
    void buildViews() override
    {
        for (int i = 0; i < kControls; ++i)
        {
            FollowingRecord record;
            record.size = CRect(10.0 * i, 0, 10.0 * i + 10, 10);
            record.parameter = value;
            record.visibilityParameter = shown;
            constructAndAdd(&record);
        }
    }
    void idle() override
    {
        if (frame != nullptr)
            frame->idle();
    }
    FollowingControl* control(int i) const
    {
        return static_cast<FollowingControl*>(frame != nullptr ? frame->getView(i) : nullptr);
    }

private:
    CParameter* value;
    CParameter* shown;
};

TEST(EditorThreads, AutomationWhileTheEditorOpensAndClosesAHundredTimes)
{
    CParameter value, shown;
    shown.value = 1.0f;
    AutomatedEditor editor(&value, &shown);
    std::atomic<bool> stop{false};
    std::atomic<int> rounds{0};
    std::thread automation(
        [&]
        {
            float v = 0.0f;
            while (!stop.load() || rounds.load() < 1000)
            {
                v = v >= 1.0f ? 0.0f : v + 0.001f;
                Tovrik::SetValue(&value, v);
                Tovrik::SetValue(&shown, v < 0.5f ? 1.0f : 0.0f);
                ++rounds;
            }
            Tovrik::SetValue(&value, 0.625f);
            Tovrik::SetValue(&shown, 0.0f);
        });
    for (int i = 0; i < 100; ++i)
    {
        editor.open(nullptr);
        Tovrik::IdleList::Module().tick();
        editor.close();
    }
    stop = true;
    automation.join();

    editor.open(nullptr);
    // Whatever came between, the next idle shows the last value.
    Tovrik::IdleList::Module().tick();
    editor.idle();
    for (int i = 0; i < kControls; ++i)
    {
        FollowingControl* control = editor.control(i);
        ASSERT_NE(control, nullptr) << i;
        EXPECT_EQ(control->getValue(), 0.625f) << i;
        EXPECT_FALSE(control->isVisible()) << i;
        EXPECT_FALSE(control->handledElsewhere.load()) << "handlers run on the GUI thread only";
    }
    editor.close();
    Tovrik::IdleList::Module().tick();
    EXPECT_EQ(value.listeners.count(), kControls) << "the retired frame's controls still follow";
    editor.open(nullptr);
    editor.close();
    Tovrik::IdleList::Module().tick();
}

} // namespace
