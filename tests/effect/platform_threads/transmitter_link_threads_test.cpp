// A transmitter link read on an audio thread while another thread connects and disconnects
// it, as a product's user-interface or host thread would. The thread sanitizer runs these
// tests too.

#include "effect/platform/transmitter_link.h"
#include "os/shared_memory.h"
#include "tests/effect/platform/transmitter_channel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace
{

using namespace Tovrik;
using namespace transmitter_test;

constexpr float kUntouched = -12345.0f;
// Long reads keep the audio thread inside the mapping for a while.
constexpr int32_t kRingFrames = 4096;

// Reads whole rings until told to stop. Every read must give either nothing or a run of
// consecutive ring frames (frame i holds (i, 1000 + i)).
class AudioThread
{
public:
    explicit AudioThread(TransmitterLink& link)
        : thread_(
              [this, &link]
              {
                  std::vector<float> left(kRingFrames), right(kRingFrames);
                  while (!stop_.load())
                  {
                      left.assign(left.size(), kUntouched);
                      right.assign(right.size(), kUntouched);
                      link.read(left.data(), right.data(), kRingFrames);
                      if (left[0] != kUntouched)
                          withFrames_.fetch_add(1);
                      if (!WholeRun(left, right))
                          broken_.fetch_add(1);
                      reads_.fetch_add(1);
                  }
              })
    {
    }
    ~AudioThread() { stop(); }

    void stop()
    {
        stop_.store(true);
        if (thread_.joinable())
            thread_.join();
    }
    // Returns once a read that started after this call has finished.
    void waitForARead() const
    {
        const int64_t seen = reads_.load();
        while (reads_.load() < seen + 2)
            std::this_thread::yield();
    }
    int64_t withFrames() const { return withFrames_.load(); }
    int64_t broken() const { return broken_.load(); }

private:
    static bool WholeRun(const std::vector<float>& left, const std::vector<float>& right)
    {
        if (left[0] == kUntouched)
        {
            for (size_t i = 0; i < left.size(); ++i)
                if (left[i] != kUntouched || right[i] != kUntouched)
                    return false;
            return true;
        }
        const int32_t first = static_cast<int32_t>(left[0]);
        for (size_t i = 0; i < left.size(); ++i)
        {
            const float expected = static_cast<float>((first + static_cast<int32_t>(i)) % kRingFrames);
            if (left[i] != expected || right[i] != expected + 1000.0f)
                return false;
        }
        return true;
    }

    std::atomic<bool> stop_{false};
    std::atomic<int64_t> reads_{0};
    std::atomic<int64_t> withFrames_{0};
    std::atomic<int64_t> broken_{0};
    std::thread thread_;
};

class TransmitterLinkThreadsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(UseNewChannelName(&name_));
        ASSERT_TRUE(channel_.CreateValid(name_, kRingFrames));
    }
    void TearDown() override { os::SharedMemory::Unlink(name_.c_str()); }

    std::string name_;
    Channel channel_;
};

TEST_F(TransmitterLinkThreadsTest, ConnectsAndDisconnectsWhileTheAudioThreadReads)
{
    const int kRounds = 2000;
    TransmitterLink link;
    AudioThread audio(link);
    for (int round = 0; round < kRounds; ++round)
    {
        channel_.SetRecord(TC::kWritePositionOffset, (round * 37) % kRingFrames);
        link.connect(0);
        ASSERT_TRUE(link.isConnected());
        // One read sees the channel; the disconnect below then meets reads in flight.
        audio.waitForARead();
        // The last link leaving releases the mapping: with or without its record.
        link.disconnect(round % 2 == 0);
        EXPECT_FALSE(TransmitterLink::viewOpen());
    }
    audio.stop();
    EXPECT_EQ(0, audio.broken());
    EXPECT_GE(audio.withFrames(), kRounds);
    EXPECT_EQ(0, TransmitterLink::connections());
}

TEST_F(TransmitterLinkThreadsTest, AReplacedChannelIsMappedAnewWhileTheAudioThreadReads)
{
    const int kRounds = 300;
    TransmitterLink link;
    link.connect(0);
    ASSERT_TRUE(link.isConnected());
    AudioThread audio(link);
    for (int round = 0; round < kRounds; ++round)
    {
        // A new transmitter under the same name: connect() leaves the old mapping for the new one.
        ASSERT_TRUE(os::SharedMemory::Unlink(name_.c_str()));
        Channel successor;
        ASSERT_TRUE(successor.CreateValid(name_, kRingFrames));
        link.connect(0);
        ASSERT_TRUE(link.isConnected());
        audio.waitForARead();
    }
    audio.stop();
    link.disconnect();
    EXPECT_EQ(0, audio.broken());
    EXPECT_GE(audio.withFrames(), kRounds);
    EXPECT_FALSE(TransmitterLink::viewOpen());
}

} // namespace
