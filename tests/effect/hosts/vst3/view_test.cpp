// The adapter's editor view in a host's X11 window (the tests run under Xvfb): the editor opens in
// the view's window, its idle work and the view's events run through the host's run loop from the
// plug frame or the host context, and without a run loop nothing drives it and nothing blocks.

#include "tests/effect/hosts/vst3/bundle_session.h"
#include "tests/effect/hosts/vst3/fixture/test_product.h"
#include "tests/host/common/x11_window.h"

#include <memory>

namespace
{

using namespace vst3test;

class ViewSession : public BundleSession
{
protected:
    ViewSession() : BundleSession(FIXTURE_BUNDLE) {}
    std::unique_ptr<testhost::X11Window> parent;
};

class EditorView : public ::testing::WithParamInterface<RunLoopSource>, public ViewSession
{
protected:
    void SetUp() override
    {
        std::string error;
        parent = testhost::X11Window::Create(400, 300, "VST 3 host", &error);
        if (!parent)
            GTEST_SKIP() << error << " (run the tests under xvfb-run)";
        if (GetParam() == RunLoopSource::kHostContext)
            context.offerRunLoop(&runLoop);
        ViewSession::SetUp();
    }

    void TearDown() override
    {
        ViewSession::TearDown();
        EXPECT_EQ(frame.references(), 1);
        EXPECT_EQ(runLoop.references(), 1);
        EXPECT_EQ(runLoop.timerCount(), 0u);
        EXPECT_EQ(runLoop.eventHandlerCount(), 0u);
    }

    float idles()
    {
        return static_cast<float>(plugin.controller->normalizedParamToPlain(
            fixture::kIdIdles, plugin.controller->getParamNormalized(fixture::kIdIdles)));
    }

    RunLoop runLoop;
    PlugFrame frame{GetParam() == RunLoopSource::kFrame ? &runLoop : nullptr};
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

    ASSERT_EQ(view->setFrame(&frame), kResultTrue);
    EXPECT_EQ(view->attached(parent->parentHandle(), kPlatformTypeHWND), kResultFalse);
    ASSERT_EQ(view->attached(parent->parentHandle(), kPlatformTypeX11EmbedWindowID), kResultOk);
    EXPECT_EQ(view->attached(parent->parentHandle(), kPlatformTypeX11EmbedWindowID), kResultFalse);

    // One window of the editor's size in the host's, and the editor's own window inside it.
    const auto children = parent->childWindows();
    ASSERT_EQ(children.size(), 1u);
    int width = 0, height = 0;
    ASSERT_TRUE(parent->windowSize(children[0], &width, &height));
    EXPECT_EQ(width, fixture::kEditorWidth);
    EXPECT_EQ(height, fixture::kEditorHeight);
    const auto inner = parent->childWindowsOf(children[0]);
    ASSERT_EQ(inner.size(), 1u);
    EXPECT_EQ(parent->windowName(inner[0]), fixture::kEditorWindowName);

    const bool offered = GetParam() != RunLoopSource::kNone;
    EXPECT_EQ(runLoop.timerCount(), offered ? 1u : 0u);
    EXPECT_EQ(runLoop.eventHandlerCount(), offered ? 1u : 0u);
    if (offered)
    {
        EXPECT_TRUE(runLoop.pumpUntil([&] { return idles() >= 3.0f; }, 10000))
            << idles() << " " << runLoop.timerCalls();
        const int before = runLoop.eventCalls();
        parent->expose(children[0]);
        EXPECT_TRUE(runLoop.pumpUntil([&] { return runLoop.eventCalls() > before; }, 10000));
    }
    else
    {
        parent->expose(children[0]);
        runLoop.pump(100);
        EXPECT_EQ(idles(), 0.0f);
        EXPECT_EQ(runLoop.timerCalls(), 0);
    }

    ViewRect newSize(0, 0, 350, 250);
    EXPECT_EQ(frame.resizeView(view, &newSize), kResultOk);
    ASSERT_EQ(view->getSize(&size), kResultTrue);
    EXPECT_EQ(size.getWidth(), 350);

    EXPECT_EQ(view->removed(), kResultOk);
    EXPECT_EQ(view->removed(), kResultFalse);
    EXPECT_TRUE(parent->childWindows().empty());
    EXPECT_EQ(runLoop.timerCount(), 0u);
    EXPECT_EQ(runLoop.eventHandlerCount(), 0u);
    const float after = idles();
    runLoop.pump(100);
    EXPECT_EQ(idles(), after) << "a closed editor is idled no more";
    view->setFrame(nullptr);
    EXPECT_EQ(view->release(), 0u);
}

TEST_P(EditorView, ReleasedOrTerminatedWhileAttachedCleansUp)
{
    IPlugView* first = plugin.controller->createView(ViewType::kEditor);
    IPlugView* second = plugin.controller->createView(ViewType::kEditor);
    ASSERT_TRUE(first && second);
    first->setFrame(&frame);
    ASSERT_EQ(first->attached(parent->parentHandle(), kPlatformTypeX11EmbedWindowID), kResultOk);
    runLoop.pump(40);
    // A host that drops the view without removing it first.
    EXPECT_EQ(first->release(), 0u);
    EXPECT_TRUE(parent->childWindows().empty());

    second->setFrame(&frame);
    ASSERT_EQ(second->attached(parent->parentHandle(), kPlatformTypeX11EmbedWindowID), kResultOk);
    EXPECT_EQ(parent->childWindows().size(), 1u);
    // Terminate removes the view; the host still releases it afterwards.
    EXPECT_EQ(plugin.component->terminate(), kResultOk);
    EXPECT_TRUE(parent->childWindows().empty());
    EXPECT_EQ(runLoop.timerCount(), 0u);
    EXPECT_EQ(second->removed(), kResultFalse);
    second->setFrame(nullptr);
    EXPECT_EQ(second->release(), 0u);
}

TEST_P(EditorView, AParentThatIsNoWindowIsRefused)
{
    IPlugView* view = plugin.controller->createView(ViewType::kEditor);
    ASSERT_NE(view, nullptr);
    view->setFrame(&frame);
    EXPECT_EQ(view->attached(reinterpret_cast<void*>(uintptr_t{0x7FFFFFF1}), kPlatformTypeX11EmbedWindowID),
              kResultFalse);
    EXPECT_EQ(view->attached(nullptr, kPlatformTypeX11EmbedWindowID), kResultFalse);
    EXPECT_EQ(runLoop.timerCount(), 0u);
    // Still usable with a real window afterwards.
    ASSERT_EQ(view->attached(parent->parentHandle(), kPlatformTypeX11EmbedWindowID), kResultOk);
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
