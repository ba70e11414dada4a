// The effect's editor opened and closed a hundred times on the GUI thread while another thread
// processes 64-frame blocks through the product and a third resets it, as a host's audio runs
// while the user opens and closes the editor and the transport jumps: the audio thread allocates
// nothing, and the views get blocks only while they exist; a multi display of each open frame
// is fed and drawn meanwhile.

#include "effect/framework/parameter.h"
#include "effect/gui/draw_context.h"
#include "effect/gui/frame.h"
#include "effect/gui/multi_display.h"
#include "tests/effect/editor/editor_test_support.h"
#include "tests/effect/product/brusko_test_support.h"
#include "tests/support/counting_allocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace
{

using brusko_test::RunBlock;
using brusko_test::StereoBuffer;
using editortest::EditorOf;
using editortest::MakeProductWithTestEditor;
using editortest::RecordingSink;
using editortest::TestEditor;

// The host's side: one thread processes 64-frame blocks through the product, counting what it
// allocates, while another resets the product every 3 ms, until stopped.
class RunningHost
{
public:
    explicit RunningHost(CBrusko& product) : product(product)
    {
        audio = std::thread(
            [this]
            {
                StereoBuffer in(64), out(64);
                for (int i = 0; i < 64; ++i)
                {
                    in.left[static_cast<size_t>(i)] = 0.5f * std::sin(0.1f * static_cast<float>(i));
                    in.right[static_cast<size_t>(i)] = -in.left[static_cast<size_t>(i)];
                }
                testsupport::AllocationScope scope;
                while (!stopped.load())
                {
                    RunBlock(this->product, in.channels, out.channels, 64);
                    blocks.fetch_add(1);
                }
                audioAllocations.store(scope.allocations());
            });
        resets = std::thread(
            [this]
            {
                while (!stopped.load())
                {
                    this->product.reset();
                    std::this_thread::sleep_for(std::chrono::milliseconds(3));
                }
            });
    }
    ~RunningHost() { stop(); }

    void stop()
    {
        stopped.store(true);
        if (audio.joinable())
            audio.join();
        if (resets.joinable())
            resets.join();
    }

    CBrusko& product;
    std::atomic<bool> stopped{false};
    std::atomic<int64_t> audioAllocations{-1};
    std::atomic<int> blocks{0};
    std::thread audio;
    std::thread resets;
};

TEST(BruskoEditorThreads, HundredOpenCloseCyclesWhileAudioRunsAndResetsComeFromAnotherThread)
{
    auto product = MakeProductWithTestEditor();
    TestEditor* editor = EditorOf(*product);
    RunningHost host(*product);

    size_t blocksShown = 0;
    for (int cycle = 0; cycle < 100; ++cycle)
    {
        ASSERT_TRUE(editor->openInTestWindow());
        RecordingSink sink;
        editor->setFeedSink(&sink);
        for (int pass = 0; pass < 3; ++pass)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            editor->now += 40;
            editor->idle();
        }
        editor->close();
        const size_t seen = sink.log.size();
        editor->now += 40;
        editor->idle();
        EXPECT_EQ(seen, sink.log.size()) << "a closed editor's views are given nothing";
        blocksShown += sink.blocks.size();
    }
    host.stop();
    EXPECT_EQ(0, host.audioAllocations.load()) << "the audio thread allocates nothing";
    EXPECT_GT(host.blocks.load(), 0);
    EXPECT_GT(blocksShown, 0u);
}

TEST(BruskoEditorThreads, AMultiDisplayFedAndDrawnThroughOpenCloseCyclesWhileAudioRuns)
{
    auto product = MakeProductWithTestEditor();
    TestEditor* editor = EditorOf(*product);
    RunningHost host(*product);

    bool shownLevels = false;
    for (int cycle = 0; cycle < 30; ++cycle)
    {
        ASSERT_TRUE(editor->openInTestWindow());
        Tessim::CMultiDisplay::CInfo record;
        record.size = Tessim::CRect(100, 50, 400, 250);
        record.construct();
        auto* display = static_cast<Tessim::CMultiDisplay*>(record.object);
        ASSERT_NE(nullptr, display);
        editor->getMyFrame()->addView(display);
        editor->setMultiDisplay(display);
        for (int pass = 0; pass < 3; ++pass)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            editor->now += 40;
            editor->idle();
            auto* context = new Tessim::CDrawContext(nullptr, nullptr);
            display->draw(context);
            context->forget();
        }
        shownLevels = shownLevels || display->getMeter(Tessim::CMultiDisplay::InputLeft).getHold() > -20.0f;
        editor->close();
    }
    host.stop();
    EXPECT_EQ(0, host.audioAllocations.load()) << "the audio thread allocates nothing";
    EXPECT_TRUE(shownLevels) << "the display showed the blocks";
}

TEST(BruskoEditorThreads, TheWholeWindowFollowsAutomationFromTheAudioThreadWhileItIsDrawn)
{
    auto product = MakeProductWithTestEditor();
    TestEditor* editor = EditorOf(*product);
    ASSERT_TRUE(editor->openInTestWindow());
    // The host's automation arrives in the audio thread, between its blocks.
    std::atomic<bool> stop{false};
    std::atomic<int64_t> audioAllocations{-1};
    std::thread audio(
        [&]
        {
            StereoBuffer in(64), out(64);
            std::fill(in.left.begin(), in.left.end(), 0.25f);
            std::fill(in.right.begin(), in.right.end(), -0.25f);
            testsupport::AllocationScope scope;
            for (int step = 0; !stop.load(); ++step)
            {
                for (int32_t index = 0; index < 12; ++index)
                    Tovrik::SkewMap(product->getParameter(index),
                                    static_cast<float>((step + index) % 50) / 49.0f);
                RunBlock(*product, in.channels, out.channels, 64);
            }
            audioAllocations.store(scope.allocations());
        });
    for (int pass = 0; pass < 60; ++pass)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        editor->now += 40;
        editor->idle();
        auto* context = new Tessim::CDrawContext(editor->getFrame(), nullptr);
        editor->getFrame()->draw(context);
        context->forget();
    }
    stop.store(true);
    audio.join();
    editor->close();
    EXPECT_EQ(0, audioAllocations.load()) << "the audio thread allocates nothing, broadcasts included";
}

} // namespace
