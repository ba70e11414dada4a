#include "effect/platform/transmitter_link.h"

#include "os/shared_memory.h"
#include "tests/effect/platform/transmitter_channel.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <csignal>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

using namespace Tovrik;
using namespace transmitter_test;

constexpr float kUntouched = -12345.0f;

class TransmitterLinkTest : public ::testing::Test
{
protected:
    void SetUp() override { Rename(); }
    void TearDown() override
    {
        EXPECT_EQ(0, TransmitterLink::connections());
        shm_unlink(name_.c_str());
    }

    // Moves the links to a channel name of their own, for the next case of a table.
    void Rename()
    {
        if (!name_.empty())
            shm_unlink(name_.c_str());
        ASSERT_TRUE(UseNewChannelName(&name_));
    }

    // Reads count frames into fresh buffers that start out untouched.
    static void Read(TransmitterLink& link, int32_t count, std::vector<float>& left,
                     std::vector<float>& right)
    {
        left.assign(static_cast<size_t>(count), kUntouched);
        right.assign(static_cast<size_t>(count), kUntouched);
        link.read(left.data(), right.data(), count);
    }
    static bool ReadsNothing(TransmitterLink& link)
    {
        std::vector<float> left, right;
        Read(link, 4, left, right);
        for (size_t i = 0; i < left.size(); ++i)
            if (left[i] != kUntouched || right[i] != kUntouched)
                return false;
        return true;
    }
    // The ring index of the first frame read next (frames hold their own index).
    static int32_t NextFrame(TransmitterLink& link)
    {
        std::vector<float> left, right;
        Read(link, 1, left, right);
        return left[0] == kUntouched ? -1 : static_cast<int32_t>(left[0]);
    }

    std::string name_;
};

TEST_F(TransmitterLinkTest, AMissingChannelFailsQuietly)
{
    TransmitterLink link;
    EXPECT_FALSE(link.open());
    EXPECT_EQ(static_cast<uint32_t>(ENOENT), link.lastError());
    link.connect(0);
    EXPECT_FALSE(link.isConnected());
    EXPECT_FALSE(TransmitterLink::viewOpen());
    EXPECT_TRUE(ReadsNothing(link));
}

struct BadChannel
{
    const char* what;
    std::function<void(Channel&)> spoil;
};

TEST_F(TransmitterLinkTest, RefusesMalformedChannels)
{
    const int32_t ringFrames = 16;
    const std::vector<BadChannel> cases = {
        {"foreign tag", [](Channel& c) { c.WriteHeader(TC::kVersion, kRecordOffset, "KTRY"); }},
        {"other version", [](Channel& c) { c.WriteHeader(2, kRecordOffset); }},
        {"no record published", [](Channel& c) { c.WriteHeader(TC::kVersion, 0); }},
        {"record inside the header", [](Channel& c) { c.WriteHeader(TC::kVersion, 8); }},
        {"record not aligned", [](Channel& c) { c.WriteHeader(TC::kVersion, kRecordOffset + 4); }},
        {"record past the end",
         [](Channel& c) { c.WriteHeader(TC::kVersion, static_cast<uint32_t>(c.Size())); }},
        {"zero ring length", [](Channel& c) { c.SetRecord(TC::kRingFramesOffset, 0); }},
        {"negative ring length", [](Channel& c) { c.SetRecord(TC::kRingFramesOffset, -16); }},
        {"ring longer than the object",
         [=](Channel& c) { c.SetRecord(TC::kRingFramesOffset, ringFrames + 1); }},
        {"ring length overflowing", [](Channel& c) { c.SetRecord(TC::kRingFramesOffset, INT32_MAX); }},
        {"write position at the ring end",
         [=](Channel& c) { c.SetRecord(TC::kWritePositionOffset, ringFrames); }},
        {"negative write position", [](Channel& c) { c.SetRecord(TC::kWritePositionOffset, -1); }},
        {"transmitter closing", [](Channel& c) { c.SetClosing(true); }},
    };
    for (const BadChannel& bad : cases)
    {
        Rename();
        {
            Channel channel;
            ASSERT_TRUE(channel.CreateValid(name_, ringFrames)) << bad.what;
            bad.spoil(channel);
            TransmitterLink link;
            link.connect(0);
            EXPECT_FALSE(link.isConnected()) << bad.what;
            EXPECT_EQ(0, TransmitterLink::connections()) << bad.what;
            EXPECT_TRUE(ReadsNothing(link)) << bad.what;
            link.disconnect();
            EXPECT_FALSE(TransmitterLink::viewOpen()) << bad.what;
        }
    }
}

TEST_F(TransmitterLinkTest, RefusesObjectsTooSmallForTheHeader)
{
    for (uint64_t size : {uint64_t{0}, uint64_t{TC::kHeaderBytes - 1}})
    {
        Rename();
        {
            Channel channel;
            ASSERT_TRUE(channel.Create(name_, size));
            if (size > 0)
                channel.WriteHeader(TC::kVersion, kRecordOffset); // all but the reserved word
            TransmitterLink link;
            link.connect(0);
            EXPECT_FALSE(link.isConnected()) << size;
            EXPECT_TRUE(ReadsNothing(link)) << size;
            EXPECT_EQ(size == 0 ? static_cast<uint32_t>(EINVAL) : 0u, link.lastError()) << size;
            link.disconnect();
        }
    }
}

TEST_F(TransmitterLinkTest, LeavesAChannelThatTurnsBad)
{
    struct TurnedBad : BadChannel
    {
        bool readStopsAtOnce; // else only once connect() has seen it
    };
    const std::vector<TurnedBad> cases = {
        {{"ring grown past the object", [](Channel& c) { c.SetRecord(TC::kRingFramesOffset, 1 << 20); }},
         true},
        {{"zero ring length", [](Channel& c) { c.SetRecord(TC::kRingFramesOffset, 0); }}, true},
        {{"record moved away", [](Channel& c) { c.WriteHeader(TC::kVersion, 0); }}, true},
        {{"write position outside the ring", [](Channel& c) { c.SetRecord(TC::kWritePositionOffset, 32); }},
         false},
        {{"transmitter closing", [](Channel& c) { c.SetClosing(true); }}, false},
    };
    for (const TurnedBad& bad : cases)
    {
        Rename();
        {
            Channel channel;
            ASSERT_TRUE(channel.CreateValid(name_, 32));
            TransmitterLink link;
            link.connect(0);
            ASSERT_TRUE(link.isConnected()) << bad.what;
            bad.spoil(channel);
            EXPECT_EQ(bad.readStopsAtOnce, ReadsNothing(link)) << bad.what;
            link.connect(0);
            EXPECT_FALSE(link.isConnected()) << bad.what;
            EXPECT_EQ(0, TransmitterLink::connections()) << bad.what;
            EXPECT_FALSE(TransmitterLink::viewOpen()) << bad.what;
            EXPECT_TRUE(ReadsNothing(link)) << bad.what;
        }
    }
}

TEST_F(TransmitterLinkTest, ReadWrapsAtTheRingEnd)
{
    Channel channel;
    ASSERT_TRUE(channel.CreateValid(name_, 4096));
    channel.SetRecord(TC::kWritePositionOffset, 4090);
    TransmitterLink link;
    link.connect(0);
    ASSERT_TRUE(link.isConnected());
    EXPECT_EQ(4090, link.readPosition());

    std::vector<float> left, right;
    Read(link, 10, left, right);
    const std::vector<float> expected = {4090, 4091, 4092, 4093, 4094, 4095, 0, 1, 2, 3};
    EXPECT_EQ(expected, left);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(expected[i] + 1000, right[i]);
    EXPECT_EQ(4, link.readPosition());
    EXPECT_EQ(10, link.framesRead());
}

TEST_F(TransmitterLinkTest, ReadsUnusableSamplesAsSilence)
{
    using Limits = std::numeric_limits<float>;
    struct SampleCase
    {
        const char* what;
        float written;
        float read;
    };
    // The writer is another process: its ring may hold any bit pattern.
    const std::vector<SampleCase> cases = {
        {"quiet NaN", Limits::quiet_NaN(), 0.0f},
        {"negative NaN", -Limits::quiet_NaN(), 0.0f},
        {"signalling NaN", Limits::signaling_NaN(), 0.0f},
        {"infinity", Limits::infinity(), 0.0f},
        {"negative infinity", -Limits::infinity(), 0.0f},
        {"smallest subnormal", Limits::denorm_min(), 0.0f},
        {"largest subnormal", std::nextafter(FLT_MIN, 0.0f), 0.0f},
        {"negative subnormal", -Limits::denorm_min(), 0.0f},
        {"smallest normal", FLT_MIN, FLT_MIN},
        {"negative smallest normal", -FLT_MIN, -FLT_MIN},
        {"largest finite", FLT_MAX, FLT_MAX},
        {"negative largest finite", -FLT_MAX, -FLT_MAX},
        {"zero", 0.0f, 0.0f},
        {"ordinary sample", -0.5f, -0.5f},
    };
    const int32_t n = static_cast<int32_t>(cases.size());
    Channel channel;
    ASSERT_TRUE(channel.CreateValid(name_, n));
    // Each channel gets every case, in opposite orders, so neither hides the other.
    for (int32_t i = 0; i < n; ++i)
        channel.SetFrame(i, cases[static_cast<size_t>(i)].written,
                         cases[static_cast<size_t>(n - 1 - i)].written);
    TransmitterLink link;
    link.connect(0);
    ASSERT_TRUE(link.isConnected());

    std::vector<float> left, right;
    Read(link, n, left, right);
    for (int32_t i = 0; i < n; ++i)
    {
        const SampleCase& onLeft = cases[static_cast<size_t>(i)];
        const SampleCase& onRight = cases[static_cast<size_t>(n - 1 - i)];
        EXPECT_EQ(onLeft.read, left[static_cast<size_t>(i)]) << onLeft.what << " on the left";
        EXPECT_EQ(onRight.read, right[static_cast<size_t>(i)]) << onRight.what << " on the right";
    }
    link.disconnect();
}

struct PositionCase
{
    const char* what;
    int32_t writePosition;
    int32_t wrapLimit;
    int32_t readBefore; // frames read after a first connect, before the one measured
    int32_t lead;       // transmitter clock - reader clock
    int32_t firstFrame;
};

TEST_F(TransmitterLinkTest, ConnectPlacesTheReadPositionBehindTheWriter)
{
    const int32_t ringFrames = 16;
    const std::vector<PositionCase> cases = {
        {"at the write position", 10, 0, 0, 0, 10},
        {"behind by the lead", 10, 0, 0, 4, 6},
        {"a lead past the ring start wraps", 10, 0, 0, 30, 12},
        {"a lead beyond two rings reads from 0", 10, 0, 0, 100, 0},
        {"a negative lead counts double", 10, 0, 0, -3, 4},
        {"frames read are added below the wrap limit", 10, 100, 5, 0, 15},
        {"frames read restart at the wrap limit", 10, 5, 5, 0, 10},
        {"a position past the ring end reads from 0", 10, 100, 7, 0, 0},
        {"a position at the ring end reads from 0", 10, 100, 6, 0, 0},
    };
    for (const PositionCase& c : cases)
    {
        Rename();
        {
            Channel channel;
            ASSERT_TRUE(channel.CreateValid(name_, ringFrames));
            channel.SetRecord(TC::kWrapLimitOffset, c.wrapLimit);
            TransmitterLink link;
            if (c.readBefore > 0)
            {
                link.connect(0);
                std::vector<float> left, right;
                Read(link, c.readBefore, left, right);
                ASSERT_EQ(c.readBefore, link.framesRead());
            }
            channel.SetRecord(TC::kWritePositionOffset, c.writePosition);
            channel.SetRecord(TC::kTransmitterClockOffset, 1000 + c.lead);
            link.connect(1000);
            ASSERT_TRUE(link.isConnected()) << c.what;
            EXPECT_EQ(c.firstFrame, NextFrame(link)) << c.what;
        }
    }
}

TEST_F(TransmitterLinkTest, TheDelayLocksAfterTenEqualMeasurements)
{
    Channel channel;
    ASSERT_TRUE(channel.CreateValid(name_, 4096));
    channel.SetRecord(TC::kWritePositionOffset, 2000);
    TransmitterLink link;
    auto measure = [&](int32_t lead)
    {
        channel.SetRecord(TC::kTransmitterClockOffset, 50000 + lead);
        link.connect(50000);
    };

    measure(100);
    measure(101); // one frame of jitter counts as equal
    for (int i = 0; i < 8; ++i)
        measure(100);
    EXPECT_FALSE(link.isLocked());
    measure(99);
    EXPECT_TRUE(link.isLocked());
    EXPECT_EQ(100, link.lockedOffset());

    measure(140);
    EXPECT_EQ(100, link.lockedOffset());
    EXPECT_EQ(1900, link.readPosition());
    EXPECT_EQ(1900, NextFrame(link));

    // Only an unbroken run of more than 1000 differing measurements moves a locked delay.
    for (int i = 0; i < 600; ++i)
        measure(140);
    measure(100);
    for (int i = 0; i < 1001; ++i)
        measure(140);
    EXPECT_EQ(100, link.lockedOffset());
    measure(140);
    EXPECT_EQ(140, link.lockedOffset());
    EXPECT_EQ(1860, link.readPosition());
}

TEST_F(TransmitterLinkTest, AnUnlockedDelayFollowsEveryMeasurement)
{
    Channel channel;
    ASSERT_TRUE(channel.CreateValid(name_, 4096));
    channel.SetRecord(TC::kWritePositionOffset, 2000);
    TransmitterLink link;
    for (int32_t lead : {100, 300, 50, -30})
    {
        channel.SetRecord(TC::kTransmitterClockOffset, lead);
        link.connect(0);
        EXPECT_EQ(lead < 0 ? -lead * 2 : lead, link.lockedOffset()) << lead;
    }
    EXPECT_FALSE(link.isLocked());

    // Clocks far apart do not overflow the measurement.
    channel.SetRecord(TC::kTransmitterClockOffset, INT32_MAX);
    link.connect(INT32_MIN);
    EXPECT_EQ(int64_t{UINT32_MAX}, link.lockedOffset());
    channel.SetRecord(TC::kTransmitterClockOffset, INT32_MIN);
    link.connect(INT32_MAX);
    EXPECT_EQ(int64_t{UINT32_MAX} * 2, link.lockedOffset());
    EXPECT_EQ(0, NextFrame(link));
}

TEST_F(TransmitterLinkTest, TheLastLinkToLeaveReleasesTheView)
{
    Channel channel;
    ASSERT_TRUE(channel.CreateValid(name_, 64));
    TransmitterLink first;
    TransmitterLink second;
    first.connect(0);
    second.connect(0);
    second.connect(0); // connecting again does not count twice
    EXPECT_EQ(2, TransmitterLink::connections());
    EXPECT_FALSE(TransmitterLink::setChannelName("Local\\Other"));

    first.disconnect();
    EXPECT_FALSE(first.isConnected());
    EXPECT_EQ(1, TransmitterLink::connections());
    EXPECT_TRUE(TransmitterLink::viewOpen());
    EXPECT_FALSE(ReadsNothing(first)); // a plain disconnect keeps the record while the view stays
    first.disconnect(true);
    EXPECT_TRUE(ReadsNothing(first));
    EXPECT_EQ(1, TransmitterLink::connections());

    {
        TransmitterLink passing;
        passing.connect(0);
        EXPECT_EQ(2, TransmitterLink::connections());
    }
    EXPECT_EQ(1, TransmitterLink::connections());
    EXPECT_TRUE(TransmitterLink::viewOpen());

    second.disconnect();
    EXPECT_EQ(0, TransmitterLink::connections());
    EXPECT_FALSE(TransmitterLink::viewOpen());
    EXPECT_TRUE(ReadsNothing(second));
    EXPECT_FALSE(TransmitterLink::setChannelName(""));
}

// A transmitter in a child process, driven over a pipe; each command is acknowledged once done.
// Its ring holds a running frame count: the n-th frame written is (n, -n).
class TransmitterProcess
{
public:
    ~TransmitterProcess() { Kill(); }

    bool Start(const std::string& name, int32_t ringFrames, int32_t firstFrame)
    {
        int commands[2];
        int acks[2];
        if (pipe(commands) != 0 || pipe(acks) != 0)
            return false;
        pid_ = fork();
        if (pid_ < 0)
            return false;
        if (pid_ == 0)
        {
            close(commands[1]);
            close(acks[0]);
            _exit(Serve(name, ringFrames, firstFrame, commands[0], acks[1]));
        }
        close(commands[0]);
        close(acks[1]);
        commands_ = commands[1];
        acks_ = acks[0];
        return Ack();
    }
    bool Write(int32_t frames) { return Send(kWrite, frames); }
    bool SetClock(int32_t clock) { return Send(kClock, clock); }
    // Unlinks the channel and exits, as a transmitter that goes away does.
    bool Vanish()
    {
        const bool done = Send(kVanish, 0);
        Reap();
        return done;
    }
    // Ends the process without any clean-up.
    void Kill()
    {
        if (pid_ > 0)
            kill(pid_, SIGKILL);
        Reap();
    }

private:
    enum Op : int32_t
    {
        kWrite,
        kClock,
        kVanish
    };

    static int Serve(const std::string& name, int32_t ringFrames, int32_t firstFrame, int in, int out)
    {
        Channel channel;
        if (!channel.Create(name, TC::ObjectBytes(kRecordOffset, static_cast<uint32_t>(ringFrames))))
            return 1;
        channel.SetRecord(TC::kRingFramesOffset, ringFrames);
        channel.WriteHeader(TC::kVersion, kRecordOffset);
        int32_t position = 0;
        int32_t next = firstFrame;
        const char ack = 1;
        if (write(out, &ack, 1) != 1)
            return 1;
        int32_t command[2];
        while (read(in, command, sizeof(command)) == sizeof(command))
        {
            if (command[0] == kWrite)
            {
                for (int32_t i = 0; i < command[1]; ++i)
                {
                    channel.SetFrame(position, static_cast<float>(next), static_cast<float>(-next));
                    ++next;
                    position = (position + 1) % ringFrames;
                    channel.SetRecord(TC::kWritePositionOffset, position);
                }
            }
            else if (command[0] == kClock)
                channel.SetRecord(TC::kTransmitterClockOffset, command[1]);
            else if (command[0] == kVanish)
            {
                os::SharedMemory::Unlink(name.c_str());
                return write(out, &ack, 1) == 1 ? 0 : 1;
            }
            if (write(out, &ack, 1) != 1)
                return 1;
        }
        return 0;
    }

    bool Send(int32_t op, int32_t value)
    {
        const int32_t command[2] = {op, value};
        return commands_ >= 0 && write(commands_, command, sizeof(command)) == sizeof(command) && Ack();
    }
    bool Ack()
    {
        char ack = 0;
        return read(acks_, &ack, 1) == 1 && ack == 1;
    }
    void Reap()
    {
        if (pid_ > 0)
            waitpid(pid_, nullptr, 0);
        pid_ = -1;
        for (int* fd : {&commands_, &acks_})
        {
            if (*fd >= 0)
                close(*fd);
            *fd = -1;
        }
    }

    pid_t pid_ = -1;
    int commands_ = -1;
    int acks_ = -1;
};

// Frames read hold the writer's running count: checks count consecutive ones from first.
::testing::AssertionResult ReadsRun(TransmitterLink& link, int32_t first, int32_t count)
{
    std::vector<float> left(static_cast<size_t>(count), kUntouched);
    std::vector<float> right(static_cast<size_t>(count), kUntouched);
    link.read(left.data(), right.data(), count);
    for (int32_t i = 0; i < count; ++i)
    {
        const float n = static_cast<float>(first + i);
        if (left[static_cast<size_t>(i)] != n || right[static_cast<size_t>(i)] != -n)
            return ::testing::AssertionFailure() << "frame " << i << " is (" << left[static_cast<size_t>(i)]
                                                 << ", " << right[static_cast<size_t>(i)] << "), not " << n;
    }
    return ::testing::AssertionSuccess();
}

TEST_F(TransmitterLinkTest, ReadsARingWrittenByAnotherProcessAcrossItsEnd)
{
    TransmitterProcess writer;
    ASSERT_TRUE(writer.Start(name_, 64, 0));
    ASSERT_TRUE(writer.Write(100));
    ASSERT_TRUE(writer.SetClock(1040));

    TransmitterLink link;
    link.connect(1000);
    ASSERT_TRUE(link.isConnected());
    EXPECT_EQ(60, link.readPosition()); // 40 frames behind write position 36
    EXPECT_TRUE(ReadsRun(link, 60, 8)); // ring frames 60..63, then 0..3

    ASSERT_TRUE(writer.Write(130)); // the writer laps the ring twice more
    link.connect(1000);
    EXPECT_TRUE(ReadsRun(link, 190, 40));
    link.disconnect();
}

TEST_F(TransmitterLinkTest, LocksOnToAnotherProcessesDelay)
{
    TransmitterProcess writer;
    ASSERT_TRUE(writer.Start(name_, 256, 0));
    ASSERT_TRUE(writer.Write(300));
    ASSERT_TRUE(writer.SetClock(5000));

    TransmitterLink link;
    for (int32_t readerClock : {4900, 4899, 4900, 4901, 4900, 4900, 4900, 4900, 4900, 4900, 4900})
        link.connect(readerClock);
    EXPECT_TRUE(link.isLocked());
    EXPECT_EQ(100, link.lockedOffset());

    link.connect(4860); // one reading of 140
    EXPECT_EQ(100, link.lockedOffset());
    EXPECT_TRUE(ReadsRun(link, 200, 16));

    ASSERT_TRUE(writer.Write(50));
    link.connect(4900);
    EXPECT_TRUE(ReadsRun(link, 250, 16));
    link.disconnect();
}

TEST_F(TransmitterLinkTest, LeavesAWriterThatWentAway)
{
    TransmitterProcess writer;
    ASSERT_TRUE(writer.Start(name_, 64, 0));
    ASSERT_TRUE(writer.Write(10));
    TransmitterLink link;
    ASSERT_TRUE(writer.SetClock(4));
    link.connect(0);
    ASSERT_TRUE(link.isConnected());
    EXPECT_TRUE(ReadsRun(link, 6, 4));

    ASSERT_TRUE(writer.Vanish());
    link.connect(0);
    EXPECT_FALSE(link.isConnected());
    EXPECT_EQ(static_cast<uint32_t>(ENOENT), link.lastError());
    EXPECT_EQ(0, TransmitterLink::connections());
    EXPECT_FALSE(TransmitterLink::viewOpen());
    EXPECT_TRUE(ReadsNothing(link));
}

TEST_F(TransmitterLinkTest, SurvivesAKilledWriterAndFindsItsSuccessor)
{
    TransmitterProcess writer;
    ASSERT_TRUE(writer.Start(name_, 64, 0));
    ASSERT_TRUE(writer.Write(80));
    ASSERT_TRUE(writer.SetClock(20));
    TransmitterLink link;
    link.connect(0);
    ASSERT_TRUE(link.isConnected());

    // Killed without clean-up: the object and its last frames stay behind.
    writer.Kill();
    link.connect(0);
    ASSERT_TRUE(link.isConnected());
    EXPECT_TRUE(ReadsRun(link, 60, 20));

    // A new transmitter replaces the stale object under the same name, with another ring.
    ASSERT_TRUE(os::SharedMemory::Unlink(name_.c_str()));
    TransmitterProcess successor;
    ASSERT_TRUE(successor.Start(name_, 32, 5000));
    ASSERT_TRUE(successor.Write(40));
    ASSERT_TRUE(successor.SetClock(8));
    link.connect(0);
    ASSERT_TRUE(link.isConnected());
    EXPECT_EQ(1, TransmitterLink::connections());
    EXPECT_TRUE(ReadsRun(link, 5032, 8));
    link.disconnect();
    EXPECT_FALSE(TransmitterLink::viewOpen());
}

} // namespace
