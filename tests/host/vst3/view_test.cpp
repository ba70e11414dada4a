// The fixture's view in an X11 window of the host (the tests run under Xvfb): attached with the
// run loop offered by the plug frame, by the host context, or not at all.

#include "tests/host/vst3/fixture/fixture_ids.h"
#include "tests/host/vst3/host_module.h"
#include "tests/host/vst3/view_host.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

using namespace Steinberg;
using namespace vst3host;

namespace
{

struct Counts
{
    int ticks = -1;
    int exposes = -1;
};

Counts ParseName(const std::string& name)
{
    Counts counts;
    std::sscanf(name.c_str(), "ticks=%d exposes=%d", &counts.ticks, &counts.exposes);
    return counts;
}

class ViewTest : public ::testing::TestWithParam<RunLoopSource>
{
protected:
    void SetUp() override
    {
        std::string error;
        if (!host.open(400, 300, &error))
            GTEST_SKIP() << error << " (run the tests under xvfb-run)";
        host.offerTo(context);
        ASSERT_TRUE(module.load(FIXTURE_BUNDLE)) << module.error;
        PClassInfo info;
        ASSERT_EQ(module.factory()->getClassInfo(0, &info), kResultOk);
        ASSERT_TRUE(plugin.create(module.factory(), info.cid, &context, nullptr)) << plugin.error;
    }

    void TearDown() override
    {
        if (!module.isLoaded())
            return;
        EXPECT_EQ(plugin.release(), 0u);
        EXPECT_EQ(context.references(), 1);
        EXPECT_EQ(host.leftBehind(), "");
        EXPECT_TRUE(module.unload());
    }

    ViewHost host{GetParam()};
    HostApplication context;
    Vst3Module module;
    Vst3Instance plugin;
};

TEST_P(ViewTest, AttachRunAndRemove)
{
    EXPECT_EQ(plugin.controller->createView("other"), nullptr);
    EXPECT_EQ(plugin.controller->createView(nullptr), nullptr);
    IPlugView* view = plugin.controller->createView("editor");
    ASSERT_NE(view, nullptr);

    EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kResultTrue);
    EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeHWND), kResultFalse);
    ViewRect size;
    ASSERT_EQ(view->getSize(&size), kResultTrue);
    EXPECT_EQ(size.getWidth(), fixture::kViewWidth);
    EXPECT_EQ(size.getHeight(), fixture::kViewHeight);
    EXPECT_EQ(view->getSize(nullptr), kInvalidArgument);
    EXPECT_EQ(view->canResize(), kResultFalse);

    ASSERT_EQ(view->setFrame(&host.frame), kResultTrue);
    ASSERT_EQ(view->attached(host.window->parentHandle(), kPlatformTypeX11EmbedWindowID), kResultOk);
    const auto children = host.window->childWindows();
    ASSERT_EQ(children.size(), 1u) << "the view puts one window into the host's";
    const unsigned long child = children[0];

    const bool offered = GetParam() != RunLoopSource::kNone;
    EXPECT_EQ(host.runLoop.timerCount(), offered ? 1u : 0u);
    EXPECT_EQ(host.runLoop.eventHandlerCount(), offered ? 1u : 0u);

    if (offered)
    {
        // Several timer calls, and the Expose the host asks for reaches the view through its
        // descriptor (the first ones came with mapping the window).
        ASSERT_TRUE(host.runLoop.pumpUntil(
            [&] { return ParseName(host.window->windowName(child)).ticks >= 3; }, 10000))
            << host.window->windowName(child);
        const int before = ParseName(host.window->windowName(child)).exposes;
        host.window->expose(child);
        EXPECT_TRUE(host.runLoop.pumpUntil(
            [&] { return ParseName(host.window->windowName(child)).exposes > before; }, 10000))
            << host.window->windowName(child);
    }
    else
    {
        // Without a run loop nothing drives the view, and nothing blocks either.
        host.window->expose(child);
        host.runLoop.pump(50);
        const Counts counts = ParseName(host.window->windowName(child));
        EXPECT_EQ(counts.ticks, 0);
        EXPECT_EQ(counts.exposes, 0);
    }

    ViewRect newSize(0, 0, 300, 200);
    EXPECT_EQ(host.frame.resizeView(view, &newSize), kResultTrue);
    ASSERT_EQ(view->getSize(&size), kResultTrue);
    EXPECT_EQ(size.getWidth(), 300);

    EXPECT_EQ(view->removed(), kResultOk);
    view->setFrame(nullptr);
    EXPECT_EQ(host.leftBehind(), "");
    EXPECT_EQ(view->release(), 0u);
}

TEST_P(ViewTest, ReleasedWhileAttachedCleansUp)
{
    IPlugView* view = plugin.controller->createView("editor");
    ASSERT_NE(view, nullptr);
    view->setFrame(&host.frame);
    ASSERT_EQ(view->attached(host.window->parentHandle(), kPlatformTypeX11EmbedWindowID), kResultOk);
    EXPECT_EQ(view->attached(host.window->parentHandle(), kPlatformTypeX11EmbedWindowID), kResultFalse);
    host.runLoop.pump(30);
    // A host that drops the view without removing it first.
    EXPECT_EQ(view->release(), 0u);
    EXPECT_TRUE(host.window->childWindows().empty());
}

INSTANTIATE_TEST_SUITE_P(RunLoop, ViewTest,
                         ::testing::Values(RunLoopSource::kFrame, RunLoopSource::kHostContext,
                                           RunLoopSource::kNone),
                         [](const ::testing::TestParamInfo<RunLoopSource>& info)
                         { return RunLoopSourceName(info.param); });

} // namespace
