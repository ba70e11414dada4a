// The VST 3 adapter's editor view through the fixture bundle, as a host shows it under the test
// command's X server: the editor's frame opens as a child of the host's window on the plug-in's
// one X connection, the run loop's timer paints it and runs its idle work, a real click on its
// switch reaches the frame through the connection's descriptor and the host as one gesture, and
// removing the view leaves no window, timer or handler behind.

// GoogleTest before Xlib, whose None and Bool macros would break it.
#include <gtest/gtest.h>

#include "tests/effect/hosts/common/fixture_editor.h"
#include "tests/effect/hosts/vst3/bundle_session.h"
#include "tests/effect/hosts/vst3/fixture/test_product.h"
#include "tests/host/common/x11_input.h"
#include "tests/host/vst3/view_host.h"

#include <vector>

namespace
{

using namespace vst3test;

// The fixture's editor: grey, with a switch on Mode, red while off and green while on; the Idles
// parameter counts its idle calls.
using fixtureeditor::kSwitchLeft;
using fixtureeditor::kSwitchSize;
using fixtureeditor::kSwitchTop;
constexpr int kSwitchX = kSwitchLeft + kSwitchSize / 2;
constexpr int kSwitchY = kSwitchTop + kSwitchSize / 2;
constexpr ParamID kIdMode = fixture::kIdMode;
constexpr ParamID kIdIdles = fixture::kIdIdles;
constexpr uint32_t kGrey = 0x808080;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;
// The host window lies in the screen's lower right, away from other tests' windows.
constexpr int kHostX = 760;
constexpr int kHostY = 560;

class Vst3Editor : public ::testing::WithParamInterface<RunLoopSource>, public BundleSession
{
protected:
    Vst3Editor() : BundleSession(FIXTURE_BUNDLE) {}

    void SetUp() override
    {
        std::string error;
        if (!host.open(400, 300, &error))
            GTEST_SKIP() << error << " (run the tests under xvfb-run)";
        host.window->moveTo(kHostX, kHostY);
        host.window->raise();
        host.offerTo(context);
        BundleSession::SetUp();
    }

    void TearDown() override
    {
        BundleSession::TearDown();
        EXPECT_EQ(host.leftBehind(), "");
    }

    uint32_t pixel(unsigned long window, int x, int y)
    {
        std::vector<uint32_t> pixels;
        int width = 0, height = 0;
        if (!host.window->readPixels(window, &pixels, &width, &height) || x >= width || y >= height)
            return 0xFFFFFFFFu;
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] &
               0xFFFFFF;
    }

    double plain(ParamID id)
    {
        return plugin.controller->normalizedParamToPlain(id, plugin.controller->getParamNormalized(id));
    }

    ViewHost host{GetParam()};
};

TEST_P(Vst3Editor, TheRunLoopPaintsIdlesAndDeliversAClick)
{
    IPlugView* view = plugin.controller->createView(ViewType::kEditor);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->setFrame(&host.frame), kResultTrue);
    ASSERT_EQ(view->attached(host.window->parentHandle(), kPlatformTypeX11EmbedWindowID), kResultOk);
    const auto children = host.window->childWindows();
    ASSERT_EQ(children.size(), 1u) << "the frame's window, right in the host's";
    EXPECT_TRUE(host.window->childWindowsOf(children[0]).empty());
    const unsigned long frameWindow = children[0];
    // One timer, and one handler for the connection the frame's window is on.
    EXPECT_EQ(host.runLoop.timerCount(), 1u);
    EXPECT_EQ(host.runLoop.eventHandlerCount(), 1u);

    EXPECT_TRUE(host.runLoop.pumpUntil([&] { return pixel(frameWindow, kSwitchX, kSwitchY) == kRed; }, 5000))
        << std::hex << pixel(frameWindow, kSwitchX, kSwitchY);
    EXPECT_EQ(pixel(frameWindow, 5, 5), kGrey);
    EXPECT_TRUE(host.runLoop.pumpUntil([&] { return plain(kIdIdles) >= 2.0; }, 5000)) << "idle work runs";

    std::string error;
    auto input = testhost::X11Input::Create(&error);
    ASSERT_TRUE(input) << error;
    handler.edits.clear();
    const int eventCalls = host.runLoop.eventCalls();
    input->moveTo(kHostX + kSwitchX, kHostY + kSwitchY);
    input->click(1);
    input->sync();
    EXPECT_TRUE(
        host.runLoop.pumpUntil([&] { return pixel(frameWindow, kSwitchX, kSwitchY) == kGreen; }, 5000));
    EXPECT_GT(host.runLoop.eventCalls(), eventCalls) << "the click came through the connection's descriptor";
    EXPECT_EQ(plain(kIdMode), 1.0);
    std::vector<ComponentHandler::Edit::Kind> kinds;
    for (const ComponentHandler::Edit& edit : handler.edits)
        if (edit.id == kIdMode)
            kinds.push_back(edit.kind);
    ASSERT_FALSE(kinds.empty());
    EXPECT_EQ(kinds.front(), ComponentHandler::Edit::kBegin);
    EXPECT_EQ(kinds.back(), ComponentHandler::Edit::kEnd);
    int begins = 0, ends = 0;
    for (auto kind : kinds)
        begins += kind == ComponentHandler::Edit::kBegin, ends += kind == ComponentHandler::Edit::kEnd;
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);

    EXPECT_EQ(view->removed(), kResultOk);
    EXPECT_TRUE(host.window->childWindows().empty()) << "closed at once";
    const double idles = plain(kIdIdles);
    host.runLoop.pump(100);
    EXPECT_EQ(plain(kIdIdles), idles) << "a closed editor is idled no more";
    view->setFrame(nullptr);
    EXPECT_EQ(host.leftBehind(), "");
    EXPECT_EQ(view->release(), 0u);
}

INSTANTIATE_TEST_SUITE_P(RunLoop, Vst3Editor,
                         ::testing::Values(RunLoopSource::kFrame, RunLoopSource::kHostContext),
                         [](const ::testing::TestParamInfo<RunLoopSource>& info)
                         { return RunLoopSourceName(info.param); });

} // namespace
