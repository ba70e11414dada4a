#include "effect/framework/file_format.h"
#include "os/byte_order.h"
#include "tests/support/sandbox.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using namespace Tovrik;
using os::FourCharCode;
using os::LoadU32BE;
using os::StoreU32BE;
using Bytes = std::vector<uint8_t>;

Bytes Pattern(size_t size)
{
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i * 13 + 7);
    return bytes;
}

class FileFormat : public testsupport::Sandbox
{
protected:
    std::string File(const std::string& name) const { return Root() + "/" + name; }

    static Bytes ReadBytes(const std::string& path)
    {
        const std::string text = ReadText(path);
        return Bytes(text.begin(), text.end());
    }

    static void WriteBytes(const std::string& path, const Bytes& bytes)
    {
        WriteText(path, std::string(bytes.begin(), bytes.end()));
    }

    // What read gives for a file of these bytes; "refused" when it fails, with the block untouched.
    static std::string ReadBack(CFileFormat& format, const std::string& path, const Bytes& bytes)
    {
        WriteBytes(path, bytes);
        Bytes data{0xEE};
        if (!format.read(path.c_str(), data))
            return data == Bytes{0xEE} ? "refused" : "refused, but the block changed";
        return std::string(data.begin(), data.end());
    }
};

TEST_F(FileFormat, FxpProgramOfAThousandByteChunkHasTheVstLayout)
{
    const Bytes chunk = Pattern(1000);
    const std::string path = File("My Sound.fxp");
    ASSERT_TRUE(CPresetFormatFXP::Instance().write(path.c_str(), chunk.data(), 1000));
    const Bytes file = ReadBytes(path);
    ASSERT_EQ(1060u, file.size());

    const Bytes header(file.begin(), file.begin() + 28);
    const Bytes expected = {'C', 'c', 'n', 'K', 0,   0,   0x04, 0x1C, 'F', 'P', 'C', 'h', 0, 0,
                            0,   1,   'H', 'q', '3', 'w', 0,    1,    0,   1,   0,   0,   0, 0};
    EXPECT_EQ(expected, header);
    EXPECT_EQ(1052u, LoadU32BE(&file[4]));
    EXPECT_EQ(std::string("My Sound"), std::string(reinterpret_cast<const char*>(&file[28])));
    for (int i = 28 + 8; i < 56; ++i)
        EXPECT_EQ(0, file[i]) << i;
    EXPECT_EQ((Bytes{0, 0, 0x03, 0xE8}), Bytes(file.begin() + 56, file.begin() + 60));
    EXPECT_EQ(chunk, Bytes(file.begin() + 60, file.end()));

    Bytes read;
    ASSERT_TRUE(CPresetFormatFXP::Instance().read(path.c_str(), read));
    EXPECT_EQ(chunk, read);
}

TEST_F(FileFormat, FxpProgramNameIsTheFileNameCutToTheField)
{
    const struct
    {
        const char* fileName;
        std::string programName;
    } cases[] = {
        {"0123456789012345678901234567890123456789.fxp", "012345678901234567890123456"},
        {"exactly 27 characters long.fxp", "exactly 27 characters long"},
        {"two.dots.fxp", "two.dots"},
        {"no extension", "no extension"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fileName);
        std::filesystem::create_directories(File("sub"));
        const std::string path = File(std::string("sub/") + c.fileName);
        ASSERT_TRUE(CPresetFormatFXP::Instance().write(path.c_str(), "x", 1));
        const Bytes file = ReadBytes(path);
        ASSERT_EQ(61u, file.size());
        EXPECT_EQ(c.programName, std::string(reinterpret_cast<const char*>(&file[28])));
        EXPECT_EQ(0, file[28 + 27]) << "the field always ends in a zero";
    }
}

TEST_F(FileFormat, FxpReaderRefusesForeignAndInconsistentFiles)
{
    Bytes good;
    ASSERT_TRUE(CPresetFormatFXP::Encode("Name", "chunk", 5, good));
    auto with = [&good](size_t at, uint32_t value)
    {
        Bytes bytes = good;
        StoreU32BE(&bytes[at], value);
        return bytes;
    };
    const struct
    {
        const char* what;
        Bytes bytes;
        std::string read;
    } cases[] = {
        {"the program", good, "chunk"},
        {"a byte size, versions and parameter count that are not looked at",
         with(4, 7) /* nothing else changed */, "chunk"},
        {"another format version", with(12, 2), "chunk"},
        {"another chunk magic", with(0, FourCharCode('C', 'c', 'n', 'k')), "refused"},
        {"a program of parameter values", with(8, FourCharCode('F', 'x', 'C', 'k')), "refused"},
        {"another plug-in's program", with(16, FourCharCode('A', 'b', 'c', 'd')), "refused"},
        {"a chunk size beyond the file", with(56, 6), "refused"},
        {"a negative chunk size", with(56, 0xFFFFFFFFu), "refused"},
        {"an empty chunk", with(56, 0), "refused"},
        {"no bytes at all", Bytes(), "refused"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.read, ReadBack(CPresetFormatFXP::Instance(), File("case.fxp"), c.bytes));
    }
    for (size_t length = 0; length < good.size(); ++length)
    {
        Bytes data{0xEE};
        EXPECT_FALSE(CPresetFormatFXP::Decode(good.data(), length, data)) << length;
        EXPECT_EQ(Bytes{0xEE}, data);
    }
    Bytes data;
    EXPECT_FALSE(CPresetFormatFXP::Instance().read(File("missing.fxp").c_str(), data));
    EXPECT_FALSE(CPresetFormatFXP::Instance().read(nullptr, data));
}

TEST_F(FileFormat, ProductPresetFileGetsItsExtensionOnce)
{
    const Bytes chunk = Pattern(300);
    ASSERT_TRUE(CBruskoPresetFormat::Instance().write(File("Lead").c_str(), chunk.data(), 300));
    EXPECT_FALSE(std::filesystem::exists(File("Lead")));
    const Bytes file = ReadBytes(File("Lead.bruskoPreset"));
    ASSERT_EQ(316u, file.size());
    EXPECT_EQ((Bytes{'T', 'p', 'f', 0, 0, 0, 0, 0, 0, 0, 0, 16, 0, 0, 0x01, 0x2C}),
              Bytes(file.begin(), file.begin() + 16));
    EXPECT_EQ(chunk, Bytes(file.begin() + 16, file.end()));

    ASSERT_TRUE(CBruskoPresetFormat::Instance().write(File("Pad.bruskoPreset").c_str(), "abc", 3));
    EXPECT_TRUE(std::filesystem::exists(File("Pad.bruskoPreset")));
    EXPECT_FALSE(std::filesystem::exists(File("Pad.bruskoPreset.bruskoPreset")));
    // Only a path that ends in the extension has it: elsewhere in the path it does not count.
    std::filesystem::create_directories(File("old.bruskoPreset"));
    for (const char* path : {"Pad.bruskoPreset.txt", "old.bruskoPreset/Pad"})
    {
        ASSERT_TRUE(CBruskoPresetFormat::Instance().write(File(path).c_str(), "abc", 3)) << path;
        EXPECT_TRUE(std::filesystem::exists(File(path) + ".bruskoPreset")) << path;
        EXPECT_FALSE(std::filesystem::exists(File(path))) << path;
    }

    Bytes read;
    ASSERT_TRUE(CBruskoPresetFormat::Instance().read(File("Lead.bruskoPreset").c_str(), read));
    EXPECT_EQ(chunk, read);
}

TEST_F(FileFormat, ProductPresetReaderChecksMagicAndLengths)
{
    Bytes good;
    ASSERT_TRUE(CBruskoPresetFormat::Encode("state", 5, good));
    auto with = [&good](size_t at, uint32_t value)
    {
        Bytes bytes = good;
        StoreU32BE(&bytes[at], value);
        return bytes;
    };
    Bytes otherMagic = good;
    otherMagic[2] = 'g';
    Bytes laterMagicBytes = good;
    laterMagicBytes[5] = 'x';
    const struct
    {
        const char* what;
        Bytes bytes;
        std::string read;
    } cases[] = {
        {"the preset", good, "state"},
        {"magic bytes after the third that are not looked at", laterMagicBytes, "state"},
        {"another magic", otherMagic, "refused"},
        {"another header size", with(8, 20), "refused"},
        {"a data size beyond the file", with(12, 6), "refused"},
        {"a negative data size", with(12, 0x80000000u), "refused"},
        {"truncated", Bytes(good.begin(), good.end() - 1), "refused"},
        {"only the header", Bytes(good.begin(), good.begin() + 16), "refused"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.read, ReadBack(CBruskoPresetFormat::Instance(), File("case.bruskoPreset"), c.bytes));
    }
}

TEST_F(FileFormat, PlainAndPlaceholderFormats)
{
    const Bytes bytes = Pattern(777);
    ASSERT_TRUE(CFileFormat::Instance().write(File("plain.bin").c_str(), bytes.data(), 777));
    EXPECT_EQ(bytes, ReadBytes(File("plain.bin")));
    Bytes read;
    ASSERT_TRUE(CFileFormat::Instance().read(File("plain.bin").c_str(), read));
    EXPECT_EQ(bytes, read);

    EXPECT_FALSE(CFileFormat::Instance().write(File("no/such/folder/x").c_str(), "x", 1));
    EXPECT_FALSE(CFileFormat::Instance().write(File("plain.bin").c_str(), nullptr, 5));
    EXPECT_EQ(bytes, ReadBytes(File("plain.bin"))) << "a failed write leaves the old file";

    EXPECT_FALSE(CFileFormatCppHeader::Instance().write(File("header.h").c_str(), "x", 1));
    EXPECT_FALSE(std::filesystem::exists(File("header.h")));
    EXPECT_FALSE(CFileFormatCppHeader::Instance().read(File("plain.bin").c_str(), read));

    EXPECT_STREQ(".none", CFileFormat::Instance().getExtension());
    EXPECT_STREQ(".h", CFileFormatCppHeader::Instance().getExtension());
    EXPECT_STREQ(".fxp", CPresetFormatFXP::Instance().getExtension());
    EXPECT_STREQ(".bruskoPreset", CBruskoPresetFormat::Instance().getExtension());
}

} // namespace
