#include "effect/dsp/audio_stereo_bus.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{

using namespace DSP;

// Two host-like channels of n samples: left i + 1, right -(i + 1).
struct Channels
{
    explicit Channels(int32_t n, float scale = 1.0f)
        : left(static_cast<size_t>(n)), right(static_cast<size_t>(n)), pair{left.data(), right.data()}
    {
        for (int32_t i = 0; i < n; ++i)
        {
            left[static_cast<size_t>(i)] = scale * static_cast<float>(i + 1);
            right[static_cast<size_t>(i)] = -scale * static_cast<float>(i + 1);
        }
    }
    std::vector<float> left, right;
    float* pair[2];
};

// Runs f and gives the text it raised, or null when it raised nothing.
template <typename F> const char* Raised(F f)
{
    try
    {
        f();
    }
    catch (const char* message)
    {
        return message;
    }
    return nullptr;
}

void ExpectEmpty(const AudioStereoBus& bus)
{
    EXPECT_EQ(nullptr, bus.left());
    EXPECT_EQ(nullptr, bus.right());
    EXPECT_EQ(0, bus.frames());
    EXPECT_EQ(0, bus.bytesPerChannel());
    EXPECT_EQ(BusOwnership::Empty, bus.ownership());
}

TEST(AudioStereoBus, NewBusIsEmptyAndNotSilent)
{
    AudioStereoBus bus;
    ExpectEmpty(bus);
    EXPECT_FALSE(bus.isSilent(0)); // no channels to be silent
    EXPECT_FALSE(bus.isChannelSilent(0, 0));
}

TEST(AudioStereoBus, AllocateOwnsAlignedZeroedChannels)
{
    AudioStereoBus bus;
    ASSERT_TRUE(bus.allocate(4));
    EXPECT_EQ(BusOwnership::Owned, bus.ownership());
    EXPECT_EQ(4, bus.frames());
    EXPECT_EQ(16, bus.bytesPerChannel());
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(bus.left()) % 16);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(bus.right()) % 16);
    EXPECT_EQ(bus.left(), bus.channels()[0]);
    EXPECT_EQ(bus.right(), bus.channels()[1]);
    EXPECT_TRUE(bus.isSilent(4));
    EXPECT_FALSE(bus.isSilent(5)); // longer than the bus

    bus.left()[3] = 1.0f;
    ASSERT_TRUE(bus.allocate(4)); // a new allocation is zero again
    EXPECT_TRUE(bus.isSilent(4));

    for (int32_t n : {0, -3})
    {
        ASSERT_TRUE(bus.allocate(n));
        EXPECT_EQ(BusOwnership::Owned, bus.ownership());
        EXPECT_EQ(nullptr, bus.left());
        EXPECT_EQ(0, bus.frames());
        EXPECT_EQ(0, bus.bytesPerChannel());
    }
    bus.release();
    ExpectEmpty(bus);
}

TEST(AudioStereoBus, BorrowedBusPointsAtTheArraysAndNeverFreesThem)
{
    Channels host(16);
    {
        AudioStereoBus bus(host.pair, 16);
        EXPECT_EQ(BusOwnership::Borrowed, bus.ownership());
        EXPECT_EQ(host.left.data(), bus.left());
        EXPECT_EQ(host.right.data(), bus.right());
        EXPECT_EQ(64, bus.bytesPerChannel());

        bus.advance(8);
        EXPECT_EQ(host.left.data() + 8, bus.left());
        EXPECT_EQ(host.right.data() + 8, bus.right());
        EXPECT_EQ(16, bus.frames()); // the window moves, its length stays

        bus.release();
        ExpectEmpty(bus);
        bus.borrow(host.pair, 16);
    } // destroyed while borrowing
    EXPECT_EQ(Channels(16).left, host.left);
    EXPECT_EQ(Channels(16).right, host.right);

    AudioStereoBus none(nullptr, 16);
    ExpectEmpty(none);
}

TEST(AudioStereoBus, AdvanceLeavesOwnedAndEmptyBusesAlone)
{
    AudioStereoBus owned, empty;
    ASSERT_TRUE(owned.allocate(32));
    float* left = owned.left();
    float* right = owned.right();
    owned.advance(8);
    empty.advance(8);
    EXPECT_EQ(left, owned.left());
    EXPECT_EQ(right, owned.right());
    ExpectEmpty(empty);
}

TEST(AudioStereoBus, SwitchingBetweenOwnedAndBorrowedFreesWhatWasOwned)
{
    // The sanitizer build reports a leak or a bad free if the switch gets ownership wrong.
    Channels host(8);
    AudioStereoBus bus;
    ASSERT_TRUE(bus.allocate(8));
    bus.borrow(host.pair, 8);
    EXPECT_EQ(BusOwnership::Borrowed, bus.ownership());
    ASSERT_TRUE(bus.allocate(8));
    EXPECT_NE(host.left.data(), bus.left());
    EXPECT_EQ(Channels(8).left, host.left);
}

TEST(AudioStereoBus, SilenceThresholdAndChannelIndex)
{
    struct Case
    {
        float sample;
        bool silent;
    };
    const Case cases[] = {{0.0f, true},   {3e-6f, true},   {-3e-6f, true},
                          {4e-6f, false}, {-4e-6f, false}, {1.0f, false}};
    for (const Case& c : cases)
        for (uint32_t channel : {0u, 1u})
        {
            AudioStereoBus bus;
            ASSERT_TRUE(bus.allocate(8));
            bus.channels()[channel][5] = c.sample;
            EXPECT_EQ(c.silent, bus.isSilent(8)) << c.sample;
            EXPECT_EQ(c.silent, bus.isChannelSilent(channel, 8)) << c.sample;
            EXPECT_TRUE(bus.isChannelSilent(1 - channel, 8));
            EXPECT_TRUE(bus.isSilent(5)); // the loud sample lies beyond the frames tested
            EXPECT_TRUE(bus.isSilent(0));
        }

    AudioStereoBus bus;
    ASSERT_TRUE(bus.allocate(8));
    for (int32_t n : {0, 1, 8})
    {
        EXPECT_FALSE(bus.isChannelSilent(2, n));
        EXPECT_FALSE(bus.isChannelSilent(UINT32_MAX, n));
    }
    EXPECT_FALSE(bus.isChannelSilent(0, 9));
}

TEST(AudioStereoBus, AddToChecksLengthAndAddsTheFirstFrames)
{
    Channels source(256);
    AudioStereoBus bus;
    ASSERT_TRUE(bus.allocate(256));
    bus.copyFrom(source.pair, 256);
    Channels destination(256, 0.5f);

    EXPECT_EQ(AudioStereoBus::kAddToLengthError, Raised([&] { bus.addTo(destination.pair, 257); }));
    EXPECT_STREQ("AudioStereoBus::addTo( float**, long): DST > SRC\n",
                 Raised([&] { bus.addTo(destination.pair, 257); }));
    EXPECT_FALSE(bus.tryAddTo(destination.pair, 257));
    EXPECT_EQ(Channels(256, 0.5f).left, destination.left); // refused: nothing added

    EXPECT_EQ(nullptr, Raised([&] { bus.addTo(destination.pair, 100); }));
    for (size_t i = 0; i < 256; ++i)
    {
        const float k = static_cast<float>(i + 1);
        EXPECT_EQ(i < 100 ? 1.5f * k : 0.5f * k, destination.left[i]) << i;
        EXPECT_EQ(i < 100 ? -1.5f * k : -0.5f * k, destination.right[i]) << i;
    }
    EXPECT_TRUE(bus.tryAddTo(destination.pair, 1));
    EXPECT_EQ(2.5f, destination.left[0]);
    bus.addToUnchecked(destination.pair, 1);
    EXPECT_EQ(3.5f, destination.left[0]);
}

TEST(AudioStereoBus, CopyToChecksLengthAndCopiesTheWholeBus)
{
    Channels source(256);
    AudioStereoBus bus;
    ASSERT_TRUE(bus.allocate(256));
    bus.copyFrom(source.pair, 256);

    Channels destination(300, 7.0f);
    EXPECT_STREQ("AudioStereoBus::copyTo( float**, long): DST<SRC\n",
                 Raised([&] { bus.copyTo(destination.pair, 255); }));
    EXPECT_FALSE(bus.tryCopyTo(destination.pair, 255));
    EXPECT_EQ(Channels(300, 7.0f).left, destination.left);

    EXPECT_EQ(nullptr, Raised([&] { bus.copyTo(destination.pair, 300); }));
    for (size_t i = 0; i < 300; ++i)
    {
        const float k = static_cast<float>(i + 1);
        EXPECT_EQ(i < 256 ? k : 7.0f * k, destination.left[i]) << i;
        EXPECT_EQ(i < 256 ? -k : -7.0f * k, destination.right[i]) << i;
    }
    Channels exact(256, 3.0f);
    EXPECT_TRUE(bus.tryCopyTo(exact.pair, 256));
    EXPECT_EQ(source.left, exact.left);
}

TEST(AudioStereoBus, CopyFromGrowsAnOwnedBusOnly)
{
    Channels source(512);
    AudioStereoBus owned;
    ASSERT_TRUE(owned.allocate(256));
    EXPECT_EQ(nullptr, Raised([&] { owned.copyFrom(source.pair, 512); }));
    EXPECT_EQ(BusOwnership::Owned, owned.ownership());
    ASSERT_EQ(512, owned.frames());
    EXPECT_EQ(2048, owned.bytesPerChannel());
    EXPECT_EQ(source.left, std::vector<float>(owned.left(), owned.left() + 512));
    EXPECT_EQ(source.right, std::vector<float>(owned.right(), owned.right() + 512));

    // Shorter copies keep the length and the samples beyond them.
    Channels shorter(100, 2.0f);
    owned.copyFrom(shorter.pair, 100);
    EXPECT_EQ(512, owned.frames());
    EXPECT_EQ(200.0f, owned.left()[99]);
    EXPECT_EQ(101.0f, owned.left()[100]);

    // Only an owned bus grows: an empty one refuses like a borrowed one.
    AudioStereoBus empty;
    EXPECT_EQ(AudioStereoBus::kCopyFromLengthError, Raised([&] { empty.copyFrom(source.pair, 4); }));
    ExpectEmpty(empty);

    Channels host(256, 9.0f);
    AudioStereoBus borrowed(host.pair, 256);
    EXPECT_EQ(AudioStereoBus::kCopyFromLengthError, Raised([&] { borrowed.copyFrom(source.pair, 512); }));
    EXPECT_STREQ("AudioStereoBus::copyFrom( float**, long): DST < SRC\n",
                 AudioStereoBus::kCopyFromLengthError);
    EXPECT_FALSE(borrowed.tryCopyFrom(source.pair, 512));
    EXPECT_EQ(host.left.data(), borrowed.left());
    EXPECT_EQ(256, borrowed.frames());
    EXPECT_EQ(Channels(256, 9.0f).left, host.left); // refused: the host's array is untouched

    EXPECT_TRUE(borrowed.tryCopyFrom(source.pair, 256));
    EXPECT_EQ(std::vector<float>(source.left.begin(), source.left.begin() + 256), host.left);
}

TEST(AudioStereoBus, ClearZeroesBothChannels)
{
    Channels host(10);
    AudioStereoBus bus(host.pair, 8);
    bus.clear();
    for (size_t i = 0; i < 10; ++i)
    {
        EXPECT_EQ(i < 8 ? 0.0f : static_cast<float>(i + 1), host.left[i]);
        EXPECT_EQ(i < 8 ? 0.0f : -static_cast<float>(i + 1), host.right[i]);
    }
    AudioStereoBus empty;
    empty.clear(); // nothing to clear, nothing written
}

TEST(AudioStereoBus, NegativeLengthsCopyNothing)
{
    Channels source(4);
    Channels host(4, 5.0f);
    AudioStereoBus borrowed(host.pair, -4);
    EXPECT_EQ(0, borrowed.frames());
    EXPECT_TRUE(borrowed.tryCopyFrom(source.pair, -1));
    EXPECT_TRUE(borrowed.tryCopyTo(source.pair, 0));
    EXPECT_TRUE(borrowed.tryAddTo(source.pair, -1));
    EXPECT_EQ(Channels(4, 5.0f).left, host.left);
    EXPECT_EQ(Channels(4).left, source.left);
}

} // namespace
