// "KRX brusko.vst3"'s editor view as a VST 3 host shows it under the test command's X server, with
// the run loop offered on the plug frame, on the host context, or nowhere: the view's size, the
// editor's window a 534 x 488 child of the host's showing the background picture of its archive,
// and nothing left behind once the view is removed.

// GoogleTest before Xlib, whose None and Bool macros would break it.
#include <gtest/gtest.h>

#include "tests/effect/hosts/common/editor_background.h"
#include "tests/support/home_sandbox.h"
#include "tests/effect/hosts/vst3/bundle_session.h"
#include "tests/host/vst3/view_host.h"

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

    size_t differencesFromBackground(unsigned long window)
    {
        std::vector<uint32_t> pixels;
        int width = 0, height = 0;
        if (!host.window->readPixels(window, &pixels, &width, &height))
            return background.size();
        return editorbackground::Differences(pixels, background);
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
            << differencesFromBackground(children[0]) << " pixels differ from Background.png";

        EXPECT_EQ(view->removed(), kResultOk);
        EXPECT_TRUE(host.window->childWindows().empty()) << "closed at once";
        view->setFrame(nullptr);
        EXPECT_EQ(host.leftBehind(), "");
        EXPECT_EQ(view->release(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(RunLoop, BruskoVst3Editor,
                         ::testing::Values(RunLoopSource::kFrame, RunLoopSource::kHostContext,
                                           RunLoopSource::kNone),
                         [](const ::testing::TestParamInfo<RunLoopSource>& info)
                         { return RunLoopSourceName(info.param); });

} // namespace
