#include "sdk/vst3/stream_io.h"

#include "tests/host/vst3/host_objects.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using vst3host::MemoryStream;

namespace
{

std::vector<uint8_t> Bytes(int count)
{
    std::vector<uint8_t> bytes;
    for (int i = 0; i < count; ++i)
        bytes.push_back(static_cast<uint8_t>(i * 7));
    return bytes;
}

TEST(StreamIo, ReadsAndWritesInFullThroughShortCalls)
{
    MemoryStream stream(Bytes(10));
    stream.chunk = 3;
    uint8_t buffer[10] = {};
    ASSERT_TRUE(ReadExact(&stream, buffer, 10));
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 10), Bytes(10));
    EXPECT_FALSE(ReadExact(&stream, buffer, 1)) << "the stream has ended";

    MemoryStream out;
    out.chunk = 4;
    ASSERT_TRUE(WriteExact(&out, buffer, 10));
    EXPECT_EQ(out.data, Bytes(10));
    out.chunk = 0;
    EXPECT_FALSE(WriteExact(&out, buffer, 1)) << "a stream that takes nothing";
}

TEST(StreamIo, ShortAndBadStreamsAreRefused)
{
    MemoryStream truncated(Bytes(10));
    truncated.readLimit = 6;
    uint8_t buffer[10];
    EXPECT_FALSE(ReadExact(&truncated, buffer, 8));
    EXPECT_FALSE(ReadExact(nullptr, buffer, 1));
    EXPECT_FALSE(ReadExact(&truncated, nullptr, 1));
    EXPECT_FALSE(ReadExact(&truncated, buffer, -1));
    EXPECT_TRUE(ReadExact(&truncated, buffer, 0));
    EXPECT_FALSE(WriteExact(nullptr, buffer, 1));
}

TEST(StreamIo, BytesLeftFromTheSizeOrBySeeking)
{
    MemoryStream stream(Bytes(10));
    stream.position = 4;
    EXPECT_EQ(BytesLeft(&stream), 6);

    stream.sizeable = false;
    EXPECT_EQ(BytesLeft(&stream), 6);
    EXPECT_EQ(stream.position, 4) << "seeking to the end and back";

    stream.seekable = false;
    EXPECT_EQ(BytesLeft(&stream), -1);
    EXPECT_EQ(BytesLeft(nullptr), -1);
    EXPECT_EQ(stream.references(), 1);
}

} // namespace
