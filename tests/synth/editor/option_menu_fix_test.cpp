// COptionMenuFix in a host window under the test command's X server: a choice in its popup
// draws the menu again at once, before the next idle.

#include "tests/os/x11/window_fixture.h"

#include "sdk/vstgui/frame.h"
#include "synth/editor/option_menu_fix.h"
#include "tests/sdk/vstgui/kit_fixture.h"

namespace
{

using namespace kittest;

class MenuFixTest : public x11test::InputTest
{
protected:
    void TearDown() override
    {
        delete frame;
        x11test::InputTest::TearDown();
    }
    CFrame* frame = nullptr;
};

TEST_F(MenuFixTest, AChoiceIsDrawnAtOnce)
{
    frame = new CFrame(CRect(0, 0, 300, 200), reinterpret_cast<void*>(host->id()), nullptr);
    ASSERT_TRUE(frame->isOpen());
    RecordingListener listener;
    auto* menu = new COptionMenuFix(CRect(20, 20, 120, 36), &listener, 12, nullptr, kCheckStyle);
    for (const char* entry : {"Key", "Hold", "Step", "Step+Key", "Step+Hold"})
        menu->addEntry(entry);
    frame->addView(menu);
    ASSERT_TRUE(pumpUntil(
        [&]
        {
            frame->idle();
            return !menu->isDirty();
        }));
    CPoint headless;
    EXPECT_EQ(kMouseEventNotHandled, menu->onMouseDown(headless, kMButton))
        << "the middle button opens nothing";

    pointAt(60, 28);
    input->click(1);
    input->sync();
    ASSERT_TRUE(pumpUntil([&] { return menu->isPopupOpen(); }));
    CRect entry;
    ASSERT_TRUE(menu->getEntryRect(2, entry));
    pointAt(20 + (entry.left + entry.right) / 2, 36 + (entry.top + entry.bottom) / 2);
    input->click(1);
    input->sync();
    // Only the pump runs: no idle of the frame.
    ASSERT_TRUE(pumpUntil([&] { return !menu->isPopupOpen(); }));
    EXPECT_EQ(std::vector<float>{2.0f}, listener.values);
    EXPECT_EQ(2, menu->getCurrent());
    EXPECT_FALSE(menu->isDirty()) << "drawn at the choice";
}

} // namespace
