// The effect's editor opened and closed a hundred times on the GUI thread while another thread
// processes 64-frame blocks through the product and a third resets it, as a host's audio runs
// while the user opens and closes the editor and the transport jumps: the audio thread allocates
// nothing, and the views get blocks only while they exist.

#include "tests/effect/editor/editor_test_support.h"
#include "tests/effect/product/brusko_test_support.h"
#include "tests/support/counting_allocator.h"

#include <gtest/gtest.h>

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

TEST(BruskoEditorThreads, HundredOpenCloseCyclesWhileAudioRunsAndResetsComeFromAnotherThread)
{
    auto product = MakeProductWithTestEditor();
    TestEditor* editor = EditorOf(*product);
    std::atomic<bool> stop{false};
    std::atomic<int64_t> audioAllocations{-1};
    std::atomic<int> blocks{0};
    std::thread audio(
        [&]
        {
            StereoBuffer in(64), out(64);
            for (int i = 0; i < 64; ++i)
            {
                in.left[static_cast<size_t>(i)] = 0.5f * std::sin(0.1f * static_cast<float>(i));
                in.right[static_cast<size_t>(i)] = -in.left[static_cast<size_t>(i)];
            }
            testsupport::AllocationScope scope;
            while (!stop.load())
            {
                RunBlock(*product, in.channels, out.channels, 64);
                blocks.fetch_add(1);
            }
            audioAllocations.store(scope.allocations());
        });
    std::thread resets(
        [&]
        {
            while (!stop.load())
            {
                product->reset();
                std::this_thread::sleep_for(std::chrono::milliseconds(3));
            }
        });

    RecordingSink shown;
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
    stop.store(true);
    audio.join();
    resets.join();
    EXPECT_EQ(0, audioAllocations.load()) << "the audio thread allocates nothing";
    EXPECT_GT(blocks.load(), 0);
    EXPECT_GT(blocksShown, 0u);
}

} // namespace
