// "KRX brusko.vst3"'s editor view as a VST 3 host shows it under the test command's X server, with
// the run loop offered on the plug frame, on the host context, or nowhere: the view's size, the
// editor's window a 534 x 488 child of the host's showing the background picture of its archive
// around its controls, each knob the frame of its parameter's value, a knob dragged with the
// pointer as one gesture of its parameter, and nothing left behind once the view is removed.

// GoogleTest before Xlib, whose None and Bool macros would break it.
#include <gtest/gtest.h>

#include "tests/effect/hosts/common/editor_background.h"
#include "tests/effect/hosts/common/editor_layout.h"
#include "tests/effect/hosts/vst3/bundle_session.h"
#include "tests/host/common/x11_input.h"
#include "tests/host/vst3/view_host.h"
#include "tests/support/home_sandbox.h"

#include <chrono>
#include <thread>
#include <vector>

namespace
{

using namespace vst3test;

constexpr int kWidth = 534;
constexpr int kHeight = 488;
// The host window lies in the screen's lower right, away from other tests' windows.
constexpr int kHostX = 620;
constexpr int kHostY = 480;

class BruskoVst3Editor : public ::testing::WithParamInterface<RunLoopSource>, public BundleSession
{
protected:
    BruskoVst3Editor() : BundleSession(BRUSKO_BUNDLE) {}

    void SetUp() override
    {
        std::string error;
        if (!host.open(kWidth + 20, kHeight + 20, &error))
            GTEST_SKIP() << error << " (run the tests under xvfb-run)";
        host.window->moveTo(kHostX, kHostY);
        host.window->raise();
        host.offerTo(context);
        BundleSession::SetUp();
        int width = 0, height = 0;
        background = editorbackground::Pixels(&width, &height);
        ASSERT_EQ(kWidth, width);
        ASSERT_EQ(kHeight, height);
    }

    void TearDown() override
    {
        BundleSession::TearDown();
        EXPECT_EQ(host.leftBehind(), "");
    }

    std::vector<uint32_t> screenshot(unsigned long window)
    {
        std::vector<uint32_t> pixels;
        int width = 0, height = 0;
        if (!host.window->readPixels(window, &pixels, &width, &height))
            pixels.clear();
        return pixels;
    }

    // Outside its controls the window shows the background picture.
    size_t differencesFromBackground(unsigned long window)
    {
        return editorlayout::DifferencesOutsideControls(screenshot(window), background);
    }

    // The view attached in the host's window; its window, 0 when it is not there.
    unsigned long attach(IPlugView*& view)
    {
        view = plugin.controller->createView(ViewType::kEditor);
        if (view == nullptr)
            return 0;
        EXPECT_EQ(view->setFrame(&host.frame), kResultTrue);
        EXPECT_EQ(view->attached(host.window->parentHandle(), kPlatformTypeX11EmbedWindowID), kResultOk);
        const auto children = host.window->childWindows();
        return children.size() == 1 ? children[0] : 0;
    }

    void detach(IPlugView* view)
    {
        EXPECT_EQ(view->removed(), kResultOk);
        view->setFrame(nullptr);
        EXPECT_EQ(view->release(), 0u);
    }

    // Gives the plug-in time for about that long.
    void waitAbout(int milliseconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        waitFor([&] { return std::chrono::steady_clock::now() >= end; });
    }

    // Gives the plug-in time as the host would: its run loop when it offers one, else nothing
    // but the host's own events.
    bool waitFor(const std::function<bool()>& done)
    {
        if (GetParam() != RunLoopSource::kNone)
            return host.runLoop.pumpUntil(done, 5000);
        for (int i = 0; i < 300 && !done(); ++i)
        {
            host.window->processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return done();
    }

    ViewHost host{GetParam()};
    std::vector<uint32_t> background;
};

TEST_P(BruskoVst3Editor, TheViewShowsTheBackgroundInTheHostsWindow)
{
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        IPlugView* view = plugin.controller->createView(ViewType::kEditor);
        ASSERT_NE(view, nullptr);
        ViewRect size;
        ASSERT_EQ(view->getSize(&size), kResultTrue);
        EXPECT_EQ(size.getWidth(), kWidth);
        EXPECT_EQ(size.getHeight(), kHeight);
        ASSERT_EQ(view->setFrame(&host.frame), kResultTrue);
        ASSERT_EQ(view->attached(host.window->parentHandle(), kPlatformTypeX11EmbedWindowID), kResultOk);
        const auto children = host.window->childWindows();
        ASSERT_EQ(children.size(), 1u) << "the frame's window, right in the host's";
        int width = 0, height = 0;
        ASSERT_TRUE(host.window->windowSize(children[0], &width, &height));
        EXPECT_EQ(width, kWidth);
        EXPECT_EQ(height, kHeight);
        const bool offered = GetParam() != RunLoopSource::kNone;
        EXPECT_EQ(host.runLoop.timerCount(), offered ? 1u : 0u);
        EXPECT_TRUE(waitFor([&] { return differencesFromBackground(children[0]) == 0; }))
            << differencesFromBackground(children[0])
            << " pixels outside the controls differ from Background.png";

        EXPECT_EQ(view->removed(), kResultOk);
        EXPECT_TRUE(host.window->childWindows().empty()) << "closed at once";
        view->setFrame(nullptr);
        EXPECT_EQ(host.leftBehind(), "");
        EXPECT_EQ(view->release(), 0u);
    }
}

TEST_P(BruskoVst3Editor, EachKnobShowsTheFrameOfItsValue)
{
    if (GetParam() == RunLoopSource::kNone)
        GTEST_SKIP() << "without a run loop the knobs get no time to glide to their values";
    for (size_t i = 0; i < std::size(editorlayout::kKnobs); ++i)
        plugin.controller->setParamNormalized(static_cast<ParamID>(editorlayout::kKnobs[i].index),
                                              editorlayout::KnobTestValue(i));
    IPlugView* view = nullptr;
    const unsigned long window = attach(view);
    ASSERT_NE(0u, window);
    std::string report;
    EXPECT_TRUE(
        waitFor([&] { return editorlayout::KnobsShowTheirValues(screenshot(window), background, &report); }))
        << report;
    const std::vector<uint32_t> shown = screenshot(window);
    EXPECT_EQ(0u, editorlayout::DifferencesOutsideControls(shown, background));
    report.clear();
    EXPECT_TRUE(editorlayout::OtherControlsAreDrawn(shown, background, &report)) << report;
    detach(view);
}

TEST_P(BruskoVst3Editor, AClickOnTheEnvelopeTabUnfoldsItsPanel)
{
    if (GetParam() == RunLoopSource::kNone)
        GTEST_SKIP() << "without a run loop the view gets no pointer input";
    std::string error;
    auto input = testhost::X11Input::Create(&error);
    ASSERT_TRUE(input) << error;
    IPlugView* view = nullptr;
    const unsigned long window = attach(view);
    ASSERT_NE(0u, window);
    ASSERT_TRUE(waitFor([&] { return differencesFromBackground(window) == 0; }));
    const std::vector<uint32_t> closed = screenshot(window);

    editorlayout::Click(*input, kHostX + editorlayout::kEnvelopeTabX, kHostY + editorlayout::kEnvelopeTabY,
                        [&](int milliseconds) { waitAbout(milliseconds); });
    EXPECT_TRUE(waitFor([&] { return editorlayout::EnvelopePanelShown(screenshot(window), closed); }));
    detach(view);
}

TEST_P(BruskoVst3Editor, DraggingTheInputGainKnobPerformsItsEditsInsideOneGesture)
{
    if (GetParam() == RunLoopSource::kNone)
        GTEST_SKIP() << "without a run loop the view gets no pointer input";
    std::string error;
    auto input = testhost::X11Input::Create(&error);
    ASSERT_TRUE(input) << error;
    plugin.controller->setParamNormalized(0, 0.25);
    IPlugView* view = nullptr;
    const unsigned long window = attach(view);
    ASSERT_NE(0u, window);
    ASSERT_TRUE(waitFor([&] { return differencesFromBackground(window) == 0; }));
    handler.edits.clear();

    const int x = kHostX + 15 + 43;
    const int y = kHostY + 221 + 43;
    editorlayout::DragUp(*input, x, y, 60, [&](int milliseconds) { waitAbout(milliseconds); });

    const std::vector<ComponentHandler::Edit> edits = handler.edits;
    ASSERT_GE(edits.size(), 3u);
    EXPECT_EQ(ComponentHandler::Edit::kBegin, edits.front().kind);
    EXPECT_EQ(ComponentHandler::Edit::kEnd, edits.back().kind);
    for (size_t i = 0; i < edits.size(); ++i)
    {
        EXPECT_EQ(0u, edits[i].id) << i;
        if (i > 0 && i + 1 < edits.size())
        {
            EXPECT_EQ(ComponentHandler::Edit::kPerform, edits[i].kind) << i;
        }
    }
    EXPECT_GT(edits[edits.size() - 2].value, 0.3) << "dragged up";
    detach(view);
}

INSTANTIATE_TEST_SUITE_P(RunLoop, BruskoVst3Editor,
                         ::testing::Values(RunLoopSource::kFrame, RunLoopSource::kHostContext,
                                           RunLoopSource::kNone),
                         [](const ::testing::TestParamInfo<RunLoopSource>& info)
                         { return RunLoopSourceName(info.param); });

} // namespace
