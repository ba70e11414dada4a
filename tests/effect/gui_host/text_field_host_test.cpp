// The editor's text fields through a built library in the VST 2.4 test host, under the test
// command's X server: a real double click opens a field, XTest keys reach it through our
// window's keyboard focus while effEditIdle pumps, and the host sees the confirmed value inside
// one gesture for that parameter's index, none for index 0, and none for a name.

// GoogleTest before Xlib, whose None and Bool macros would break it.
#include <gtest/gtest.h>

#include "tests/effect/gui_host/text_field_fixture.h"
#include "tests/host/common/x11_input.h"
#include "tests/host/common/x11_window.h"
#include "tests/host/vst2/editor_test_rig.h"
#include "tests/host/vst2/vst2_plugin.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

using namespace textfieldfixture;

class TextFieldHost : public testhost::Vst2EditorTest
{
protected:
    void SetUp() override
    {
        Vst2EditorTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        std::string error;
        input = testhost::X11Input::Create(&error);
        ASSERT_TRUE(input) << error;
        ASSERT_TRUE(plugin->openEditor(host->parentHandle()));
        // The host's window has the keyboard focus, as it would in a host.
        XSetInputFocus(host->display(), host->id(), RevertToParent, CurrentTime);
        XSync(host->display(), False);
        ASSERT_TRUE(idleUntil([&] { return input->focusWindow() == host->id(); }));
        plugin->clearLog();
    }
    void TearDown() override
    {
        if (plugin)
            plugin->closeEditor();
    }

    // A double click on a field; it is open once our window has the keyboard focus.
    bool openField(int top)
    {
        host->raise();
        input->moveTo(kHostX + kFieldLeft + 10, kHostY + top + kFieldHeight / 2);
        input->click(1);
        input->click(1);
        input->sync();
        return idleUntil([&] { return input->focusWindow() != host->id() && input->focusWindow() > 1; });
    }
    void type(const std::vector<unsigned long>& keys)
    {
        for (unsigned long key : keys)
            ASSERT_TRUE(input->tap(key));
        input->sync();
    }
    bool focusBack()
    {
        return idleUntil([&] { return input->focusWindow() == host->id(); });
    }

    std::unique_ptr<testhost::X11Input> input;
};

TEST_F(TextFieldHost, AConfirmedValueReachesTheHostInsideItsParametersGesture)
{
    ASSERT_TRUE(openField(kValueFieldTop));
    EXPECT_EQ(1u, plugin->log().edits.size()) << "the gesture begins as the field opens";
    type({XK_4, XK_4, XK_0, XK_Return});
    ASSERT_TRUE(focusBack()) << "Return closes the field and the focus returns to the host";
    ASSERT_TRUE(idleUntil([&] { return plugin->parameterDisplay(kCutoffIndex).rfind("440", 0) == 0; }))
        << plugin->parameterDisplay(kCutoffIndex);
    const testhost::HostLog log = plugin->log();
    ASSERT_EQ(2u, log.edits.size());
    EXPECT_EQ(kCutoffIndex, log.edits[0].index);
    EXPECT_TRUE(log.edits[0].begin);
    EXPECT_EQ(kCutoffIndex, log.edits[1].index);
    EXPECT_FALSE(log.edits[1].begin);
    ASSERT_FALSE(log.automation.empty());
    EXPECT_EQ(kCutoffIndex, log.automation.back().index);
    EXPECT_TRUE(log.automation.back().insideEdit) << "the value is set before the gesture ends";
    EXPECT_FLOAT_EQ(plugin->getParameter(kCutoffIndex), log.automation.back().value);

    // Escape: the value stays, and the gesture still ends once.
    plugin->clearLog();
    idleFor(600);
    ASSERT_TRUE(openField(kValueFieldTop));
    type({XK_1, XK_Escape});
    ASSERT_TRUE(focusBack());
    idleFor(50);
    EXPECT_EQ(0u, plugin->log().automation.size());
    EXPECT_EQ(2u, plugin->log().edits.size());
    EXPECT_EQ(0, plugin->parameterDisplay(kCutoffIndex).rfind("440", 0));
}

TEST_F(TextFieldHost, ANameFieldMakesNoHostGesture)
{
    ASSERT_TRUE(openField(kNameFieldTop));
    type({XK_End, XK_space, XK_2, XK_Return});
    ASSERT_TRUE(focusBack());
    idleFor(50);
    EXPECT_TRUE(plugin->log().edits.empty()) << "neither for index 0 nor any other";
    EXPECT_TRUE(plugin->log().automation.empty());
}

} // namespace
