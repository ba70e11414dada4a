// The audio feed alone: the ring that drops what finds it full, the window hand-over that drops a
// window while the last one is not taken, sessions that keep an earlier open's blocks from the
// new views, and clears placed between the blocks they came between.

#include "effect/editor/brusko_audio_feed.h"
#include "tests/effect/editor/editor_test_support.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace
{

using editortest::RecordingSink;

BruskoBlockRecord Levels(float input)
{
    BruskoBlockRecord record;
    record.inputLeft = input;
    return record;
}

TEST(BruskoAudioFeed, AClosedFeedTakesNothingAndAFullRingDropsTheNewest)
{
    auto feed = std::make_unique<BruskoAudioFeed>();
    RecordingSink sink;
    feed->push(Levels(1.0f), nullptr, nullptr, 0);
    feed->start();
    feed->drain(&sink);
    EXPECT_TRUE(sink.log.empty());

    const size_t capacity = BruskoAudioFeed::kRingCapacity;
    for (size_t i = 0; i < capacity + 3; ++i)
        feed->push(Levels(static_cast<float>(i)), nullptr, nullptr, 0);
    EXPECT_EQ(3u, feed->droppedRecords());
    feed->drain(&sink);
    ASSERT_EQ(capacity, sink.blocks.size());
    for (size_t i = 0; i < capacity; ++i)
        ASSERT_EQ(static_cast<float>(i), sink.blocks[i].inputLeft) << "in block order";

    feed->stop();
    feed->push(Levels(5.0f), nullptr, nullptr, 0);
    feed->start();
    feed->drain(&sink);
    EXPECT_EQ(capacity, sink.blocks.size());
}

TEST(BruskoAudioFeed, WindowsAreWholeOldestFirstAndOneNotTakenYetHoldsBackTheNext)
{
    auto feed = std::make_unique<BruskoAudioFeed>();
    feed->start();
    RecordingSink sink;
    const int32_t n = BruskoAudioFeed::kWindowSize;
    std::vector<float> left(static_cast<size_t>(3 * n)), right(left.size());
    for (size_t i = 0; i < left.size(); ++i)
    {
        left[i] = static_cast<float>(i);
        right[i] = static_cast<float>(i) + 1.0f;
    }
    left[5] = std::numeric_limits<float>::quiet_NaN();
    right[6] = std::numeric_limits<float>::infinity();
    // Three windows' worth in blocks of 1000 frames: the second is dropped, as the first is
    // still waiting; the third goes once the first was taken.
    for (int32_t done = 0; done < 2 * n; done += 1000)
        feed->push(BruskoBlockRecord(), left.data() + done, right.data() + done,
                   std::min(1000, 2 * n - done));
    feed->drain(&sink);
    ASSERT_EQ(1u, sink.windows.size());
    const std::vector<float>& first = sink.windows[0];
    EXPECT_EQ(0.5f, first[0]);
    EXPECT_EQ(0.0f, first[5]) << "a sample that is no number enters as 0";
    EXPECT_EQ(0.0f, first[6]);
    EXPECT_EQ(static_cast<float>(n - 1) + 0.5f, first[static_cast<size_t>(n - 1)]);
    feed->push(BruskoBlockRecord(), left.data() + 2 * n, right.data() + 2 * n, n);
    feed->drain(&sink);
    ASSERT_EQ(2u, sink.windows.size());
    EXPECT_EQ(static_cast<float>(2 * n) + 0.5f, sink.windows[1][0]);
    feed->drain(&sink);
    EXPECT_EQ(2u, sink.windows.size()) << "each window once";
}

TEST(BruskoAudioFeed, ALevelClearEmptiesTheWindowBeingGathered)
{
    auto feed = std::make_unique<BruskoAudioFeed>();
    feed->start();
    RecordingSink sink;
    const int32_t n = BruskoAudioFeed::kWindowSize;
    std::vector<float> ones(static_cast<size_t>(n), 1.0f), twos(ones.size(), 2.0f);
    feed->push(BruskoBlockRecord(), ones.data(), ones.data(), n / 2);
    feed->requestLevelClear();
    feed->push(BruskoBlockRecord(), twos.data(), twos.data(), n / 2);
    feed->drain(&sink);
    EXPECT_TRUE(sink.windows.empty()) << "half a window before the clear does not count";
    feed->push(BruskoBlockRecord(), twos.data(), twos.data(), n / 2);
    feed->drain(&sink);
    ASSERT_EQ(1u, sink.windows.size());
    EXPECT_EQ(std::vector<float>(ones.size(), 2.0f), sink.windows[0]);
    EXPECT_EQ((std::vector<std::string>{"block", "clear levels", "block", "block", "window"}), sink.log);
}

TEST(BruskoAudioFeed, ANewSessionDropsWhatAnEarlierOneLeft)
{
    auto feed = std::make_unique<BruskoAudioFeed>();
    RecordingSink sink;
    const int32_t n = BruskoAudioFeed::kWindowSize;
    std::vector<float> samples(static_cast<size_t>(n), 1.0f);
    feed->start();
    feed->push(Levels(1.0f), samples.data(), samples.data(), n);
    feed->requestEnvelopeClear();
    // Reopened before the idle drained: the block, the window and the clear were the old views'.
    feed->stop();
    feed->start();
    feed->push(Levels(2.0f), samples.data(), samples.data(), n / 2);
    feed->drain(&sink);
    ASSERT_EQ(1u, sink.blocks.size());
    EXPECT_EQ(2.0f, sink.blocks[0].inputLeft);
    EXPECT_TRUE(sink.windows.empty()) << "the old session's window, and the half window it left, are gone";
    EXPECT_EQ(std::vector<std::string>{"block"}, sink.log);

    // A null sink drops what was waiting.
    feed->push(Levels(3.0f), samples.data(), samples.data(), n);
    feed->drain(nullptr);
    feed->drain(&sink);
    EXPECT_EQ(1u, sink.blocks.size());
    EXPECT_TRUE(sink.windows.empty());
}

} // namespace
