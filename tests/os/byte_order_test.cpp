#include "os/byte_order.h"

#include <cstring>
#include <gtest/gtest.h>
#include <limits>

namespace
{

TEST(ByteOrder, StoresEachWidthInBothOrdersAndLoadsItBack)
{
    uint8_t bytes[8] = {};
    os::StoreU16LE(bytes, 0x1234);
    EXPECT_EQ(0, std::memcmp(bytes, "\x34\x12", 2));
    EXPECT_EQ(0x1234, os::LoadU16LE(bytes));
    os::StoreU16BE(bytes, 0x1234);
    EXPECT_EQ(0, std::memcmp(bytes, "\x12\x34", 2));
    EXPECT_EQ(0x1234, os::LoadU16BE(bytes));

    os::StoreU32LE(bytes, 0x89ABCDEFu);
    EXPECT_EQ(0, std::memcmp(bytes, "\xEF\xCD\xAB\x89", 4));
    EXPECT_EQ(0x89ABCDEFu, os::LoadU32LE(bytes));
    os::StoreU32BE(bytes, 0x89ABCDEFu);
    EXPECT_EQ(0, std::memcmp(bytes, "\x89\xAB\xCD\xEF", 4));
    EXPECT_EQ(0x89ABCDEFu, os::LoadU32BE(bytes));

    os::StoreU64LE(bytes, 0x0102030405060788ull);
    EXPECT_EQ(0, std::memcmp(bytes, "\x88\x07\x06\x05\x04\x03\x02\x01", 8));
    EXPECT_EQ(0x0102030405060788ull, os::LoadU64LE(bytes));
    os::StoreU64BE(bytes, 0x8102030405060708ull);
    EXPECT_EQ(0, std::memcmp(bytes, "\x81\x02\x03\x04\x05\x06\x07\x08", 8));
    EXPECT_EQ(0x8102030405060708ull, os::LoadU64BE(bytes));
}

TEST(ByteOrder, SignedAndFloatFieldsKeepTheirBits)
{
    uint8_t bytes[4] = {};
    os::StoreI32LE(bytes, -2);
    EXPECT_EQ(0xFFFFFFFEu, os::LoadU32LE(bytes));
    EXPECT_EQ(-2, os::LoadI32LE(bytes));
    os::StoreI32BE(bytes, std::numeric_limits<int32_t>::min());
    EXPECT_EQ(0x80, bytes[0]);
    EXPECT_EQ(std::numeric_limits<int32_t>::min(), os::LoadI32BE(bytes));

    // 24-bit fields: the top bit of the third byte is the sign.
    const uint8_t i24[][3] = {{0xFF, 0xFF, 0x7F}, {0x00, 0x00, 0x80}, {0xFF, 0xFF, 0xFF}, {0x01, 0x00, 0x00}};
    const int32_t expected[] = {8388607, -8388608, -1, 1};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(expected[i], os::LoadI24LE(i24[i])) << i;

    os::StoreFloatLE(bytes, 1.0f);
    EXPECT_EQ(0, std::memcmp(bytes, "\x00\x00\x80\x3F", 4));
    EXPECT_EQ(1.0f, os::LoadFloatLE(bytes));
    os::StoreFloatLE(bytes, -std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(0x80000001u, os::LoadU32LE(bytes));
}

TEST(ByteOrder, FourCharacterCodesPutTheFirstCharacterInTheTopByte)
{
    static_assert(os::FourCharCode("Vmex") == 0x566D6578u, "usable in constant expressions");
    EXPECT_EQ(0x43636E4Bu, os::FourCharCode('C', 'c', 'n', 'K'));
    EXPECT_EQ(0xFF000000u, os::FourCharCode('\xFF', '\0', '\0', '\0'));
    uint8_t bytes[4];
    os::StoreU32BE(bytes, os::FourCharCode("FPCh"));
    EXPECT_EQ(0, std::memcmp(bytes, "FPCh", 4));
}

} // namespace
