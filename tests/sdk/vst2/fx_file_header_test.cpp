#include "sdk/vst2/fx_file_header.h"

#include "os/byte_order.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace
{

using namespace vst2;
using Bytes = std::vector<uint8_t>;

Bytes Encoded(const FxFileHeader& header)
{
    Bytes bytes(FxHeaderSize(header.kind), 0xEE);
    EXPECT_TRUE(EncodeFxHeader(header, bytes.data()));
    return bytes;
}

FxFileHeader Program(const char* name, VstInt32 chunkSize)
{
    FxFileHeader header;
    header.kind = FxFileKind::Program;
    header.fxId = VstFourCC('H', 'q', '3', 'w');
    header.fxVersion = 65537;
    header.count = 0;
    std::memcpy(header.programName, name, std::min(std::strlen(name), sizeof header.programName - 1));
    header.chunkSize = chunkSize;
    return header;
}

FxFileHeader Bank(VstInt32 chunkSize)
{
    FxFileHeader header;
    header.kind = FxFileKind::Bank;
    header.fxId = VstFourCC('m', 'a', 'r', '1');
    header.fxVersion = 1;
    header.count = 512;
    header.chunkSize = chunkSize;
    return header;
}

TEST(FxFileHeader, ProgramAndBankHeadersAsHostsWriteThem)
{
    const Bytes program = Encoded(Program("My Sound", 1000));
    ASSERT_EQ(60u, program.size());
    EXPECT_EQ(0, std::memcmp(program.data(), "CcnK", 4));
    EXPECT_EQ(1052, os::LoadI32BE(&program[4]));
    EXPECT_EQ(0, std::memcmp(&program[8], "FPCh", 4));
    EXPECT_EQ(1, os::LoadI32BE(&program[12]));
    EXPECT_EQ(0, std::memcmp(&program[16], "Hq3w", 4));
    EXPECT_EQ(0x00010001, os::LoadI32BE(&program[20]));
    EXPECT_EQ(0, os::LoadI32BE(&program[24]));
    EXPECT_EQ(std::string("My Sound"), std::string(reinterpret_cast<const char*>(&program[28])));
    for (size_t i = 28 + 8; i < 56; ++i)
        EXPECT_EQ(0, program[i]) << "name field byte " << i;
    EXPECT_EQ(1000, os::LoadI32BE(&program[56]));

    const Bytes bank = Encoded(Bank(516116));
    ASSERT_EQ(160u, bank.size());
    EXPECT_EQ(0, std::memcmp(bank.data(), "CcnK", 4));
    EXPECT_EQ(516116 + 152, os::LoadI32BE(&bank[4]));
    EXPECT_EQ(0, std::memcmp(&bank[8], "FBCh", 4));
    EXPECT_EQ(0, std::memcmp(&bank[16], "mar1", 4));
    EXPECT_EQ(512, os::LoadI32BE(&bank[24]));
    for (size_t i = 28; i < 156; ++i)
        EXPECT_EQ(0, bank[i]) << "reserved byte " << i;
    EXPECT_EQ(516116, os::LoadI32BE(&bank[156]));
}

TEST(FxFileHeader, ALongProgramNameIsCutToTwentySevenCharacters)
{
    FxFileHeader header = Program("", 1);
    std::memset(header.programName, 'n', sizeof header.programName); // no terminator at all
    const Bytes program = Encoded(header);
    EXPECT_EQ(std::string(27, 'n'), std::string(reinterpret_cast<const char*>(&program[28])));
    EXPECT_EQ(0, program[55]);
}

TEST(FxFileHeader, ReadsBackWhatItWrote)
{
    for (const FxFileHeader& written : {Program("Bass", 3), Program("", 0), Bank(2)})
    {
        Bytes file = Encoded(written);
        file.insert(file.end(), static_cast<size_t>(written.chunkSize), 0x5A);
        FxFileHeader read;
        ASSERT_TRUE(DecodeFxHeader(file.data(), file.size(), &read));
        EXPECT_EQ(written.kind, read.kind);
        EXPECT_EQ(written.fxId, read.fxId);
        EXPECT_EQ(written.fxVersion, read.fxVersion);
        EXPECT_EQ(written.count, read.count);
        EXPECT_STREQ(written.programName, read.programName);
        EXPECT_EQ(written.chunkSize, read.chunkSize);
    }
}

TEST(FxFileHeader, RefusesWhatIsNoOpaqueProgramOrBankOrHoldsLessThanItsChunk)
{
    Bytes program = Encoded(Program("Lead", 4));
    program.insert(program.end(), 4, 1);
    Bytes bank = Encoded(Bank(4));
    bank.insert(bank.end(), 4, 1);

    auto with = [](Bytes bytes, size_t at, const char* text)
    {
        std::memcpy(&bytes[at], text, 4);
        return bytes;
    };
    auto sized = [](Bytes bytes, size_t at, int32_t size)
    {
        os::StoreI32BE(&bytes[at], size);
        return bytes;
    };
    const struct
    {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"nothing", {}},
        {"half a header", Bytes(program.begin(), program.begin() + 30)},
        {"another chunk magic", with(program, 0, "RIFF")},
        {"the magic in the other byte order", with(program, 0, "KncC")},
        {"a program of parameter values", with(program, 8, "FxCk")},
        {"a bank of parameter values", with(bank, 8, "FxBk")},
        {"a chunk beyond the file", sized(program, 56, 5)},
        {"a negative chunk", sized(program, 56, -1)},
        {"a bank header cut short", Bytes(bank.begin(), bank.begin() + 100)},
        {"a bank chunk beyond the file", sized(bank, 156, 5)},
    };
    for (const auto& c : cases)
    {
        FxFileHeader read = Program("untouched", 7);
        EXPECT_FALSE(DecodeFxHeader(c.bytes.data(), c.bytes.size(), &read)) << c.what;
        EXPECT_STREQ("untouched", read.programName) << c.what;
    }
    EXPECT_FALSE(DecodeFxHeader(nullptr, 100, nullptr));
}

TEST(FxFileHeader, ChunkSizesTheByteSizeCannotCountAreNotWritten)
{
    Bytes bytes(160, 0xEE);
    EXPECT_FALSE(EncodeFxHeader(Program("", -1), bytes.data()));
    EXPECT_FALSE(EncodeFxHeader(Program("", std::numeric_limits<int32_t>::max()), bytes.data()));
    EXPECT_FALSE(EncodeFxHeader(Bank(std::numeric_limits<int32_t>::max() - 100), bytes.data()));
    EXPECT_EQ(Bytes(160, 0xEE), bytes);
    EXPECT_TRUE(EncodeFxHeader(Program("", std::numeric_limits<int32_t>::max() - 52), bytes.data()));
}

} // namespace
