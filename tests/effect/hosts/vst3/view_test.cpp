// The adapter's editor view in a host's X11 window (the tests run under Xvfb): the editor opens in
// the host's window, its idle work and its window's events run through the host's run loop from
// the plug frame or the host context, and without a run loop nothing drives it and nothing blocks.

#include "tests/effect/hosts/vst3/bundle_session.h"
#include "tests/effect/hosts/vst3/fixture/test_product.h"
#include "tests/host/vst3/view_host.h"

namespace
{

using namespace vst3test;

class EditorView : public ::testing::WithParamInterface<RunLoopSource>, public BundleSession
{
protected:
    EditorView() : BundleSession(FIXTURE_BUNDLE) {}

    void SetUp() override
    {
        std::string error;
        if (!host.open(400, 300, &error))
            GTEST_SKIP() << error << " (run the tests under xvfb-run)";
        host.offerTo(context);
        BundleSession::SetUp();
    }

    void TearDown() override
    {
        BundleSession::TearDown();
        EXPECT_EQ(host.leftBehind(), "");
    }

    float idles()
    {
        return static_cast<float>(plugin.controller->normalizedParamToPlain(
            fixture::kIdIdles, plugin.controller->getParamNormalized(fixture::kIdIdles)));
    }

    ViewHost host{GetParam()};
};

TEST_P(EditorView, AttachDriveAndRemove)
{
    EXPECT_EQ(plugin.controller->createView("other"), nullptr);
    EXPECT_EQ(plugin.controller->createView(nullptr), nullptr);
    IPlugView* view = plugin.controller->createView(ViewType::kEditor);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kResultTrue);
    for (FIDString other : {kPlatformTypeHWND, kPlatformTypeNSView, kPlatformTypeUIView})
        EXPECT_EQ(view->isPlatformTypeSupported(other), kResultFalse) << other;
    ViewRect size;
    ASSERT_EQ(view->getSize(&size), kResultTrue);
    EXPECT_EQ(size.left, 0);
    EXPECT_EQ(size.top, 0);
    EXPECT_EQ(size.getWidth(), fixture::kEditorWidth);
    EXPECT_EQ(size.getHeight(), fixture::kEditorHeight);
    EXPECT_EQ(view->canResize(), kResultFalse);

    ASSERT_EQ(view->setFrame(&host.frame), kResultTrue);
    EXPECT_EQ(view->attached(host.window->parentHandle(), kPlatformTypeHWND), kResultFalse);
    ASSERT_EQ(view->attached(host.window->parentHandle(), kPlatformTypeX11EmbedWindowID), kResultOk);
    EXPECT_EQ(view->attached(host.window->parentHandle(), kPlatformTypeX11EmbedWindowID), kResultFalse);

    // The editor's frame window, of the editor's size, right in the host's window.
    const auto children = host.window->childWindows();
    ASSERT_EQ(children.size(), 1u);
    int width = 0, height = 0;
    ASSERT_TRUE(host.window->windowSize(children[0], &width, &height));
    EXPECT_EQ(width, fixture::kEditorWidth);
    EXPECT_EQ(height, fixture::kEditorHeight);
    EXPECT_TRUE(host.window->childWindowsOf(children[0]).empty());

    const bool offered = GetParam() != RunLoopSource::kNone;
    EXPECT_EQ(host.runLoop.timerCount(), offered ? 1u : 0u);
    EXPECT_EQ(host.runLoop.eventHandlerCount(), offered ? 1u : 0u);
    if (offered)
    {
        EXPECT_TRUE(host.runLoop.pumpUntil([&] { return idles() >= 3.0f; }, 10000))
            << idles() << " " << host.runLoop.timerCalls();
        const int before = host.runLoop.eventCalls();
        host.window->expose(children[0]);
        EXPECT_TRUE(host.runLoop.pumpUntil([&] { return host.runLoop.eventCalls() > before; }, 10000));
    }
    else
    {
        host.window->expose(children[0]);
        host.runLoop.pump(100);
        EXPECT_EQ(idles(), 0.0f);
        EXPECT_EQ(host.runLoop.timerCalls(), 0);
    }

    ViewRect newSize(0, 0, 350, 250);
    EXPECT_EQ(host.frame.resizeView(view, &newSize), kResultOk);
    ASSERT_EQ(view->getSize(&size), kResultTrue);
    EXPECT_EQ(size.getWidth(), 350);

    EXPECT_EQ(view->removed(), kResultOk);
    EXPECT_EQ(view->removed(), kResultFalse);
    const float after = idles();
    host.runLoop.pump(100);
    EXPECT_EQ(idles(), after) << "a closed editor is idled no more";
    view->setFrame(nullptr);
    EXPECT_EQ(host.leftBehind(), "");
    EXPECT_EQ(view->release(), 0u);
}

TEST_P(EditorView, ReleasedOrTerminatedWhileAttachedCleansUp)
{
    IPlugView* first = plugin.controller->createView(ViewType::kEditor);
    IPlugView* second = plugin.controller->createView(ViewType::kEditor);
    ASSERT_TRUE(first && second);
    first->setFrame(&host.frame);
    ASSERT_EQ(first->attached(host.window->parentHandle(), kPlatformTypeX11EmbedWindowID), kResultOk);
    host.runLoop.pump(40);
    // A host that drops the view without removing it first.
    EXPECT_EQ(first->release(), 0u);
    EXPECT_TRUE(host.window->childWindows().empty());

    second->setFrame(&host.frame);
    ASSERT_EQ(second->attached(host.window->parentHandle(), kPlatformTypeX11EmbedWindowID), kResultOk);
    EXPECT_EQ(host.window->childWindows().size(), 1u);
    // Terminate removes the view; the host still releases it afterwards.
    EXPECT_EQ(plugin.component->terminate(), kResultOk);
    EXPECT_TRUE(host.window->childWindows().empty());
    EXPECT_EQ(host.runLoop.timerCount(), 0u);
    EXPECT_EQ(second->removed(), kResultFalse);
    second->setFrame(nullptr);
    EXPECT_EQ(second->release(), 0u);
}

TEST_P(EditorView, AParentThatIsNoWindowIsRefused)
{
    IPlugView* view = plugin.controller->createView(ViewType::kEditor);
    ASSERT_NE(view, nullptr);
    view->setFrame(&host.frame);
    EXPECT_EQ(view->attached(reinterpret_cast<void*>(uintptr_t{0x7FFFFFF1}), kPlatformTypeX11EmbedWindowID),
              kResultFalse);
    EXPECT_EQ(view->attached(nullptr, kPlatformTypeX11EmbedWindowID), kResultFalse);
    EXPECT_EQ(host.runLoop.timerCount(), 0u);
    // Still usable with a real window afterwards.
    ASSERT_EQ(view->attached(host.window->parentHandle(), kPlatformTypeX11EmbedWindowID), kResultOk);
    EXPECT_EQ(view->removed(), kResultOk);
    view->setFrame(nullptr);
    EXPECT_EQ(view->release(), 0u);
}

INSTANTIATE_TEST_SUITE_P(RunLoop, EditorView,
                         ::testing::Values(RunLoopSource::kFrame, RunLoopSource::kHostContext,
                                           RunLoopSource::kNone),
                         [](const ::testing::TestParamInfo<RunLoopSource>& info)
                         { return RunLoopSourceName(info.param); });

} // namespace
