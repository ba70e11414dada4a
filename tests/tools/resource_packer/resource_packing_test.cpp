#include "effect/framework/resource_archive.h"
#include "tests/support/sandbox.h"
#include "tools/resource_packer/resource_packing.h"

#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace packtest
{
extern const uint8_t kTestArchive[];
extern const size_t kTestArchiveSize;
} // namespace packtest

namespace
{

using Bytes = std::vector<uint8_t>;

std::string EntryText(const Tovrik::ResourceArchive& archive, const char* name)
{
    int32_t size = 0;
    const void* data = archive.Find(name, &size);
    return data != nullptr ? std::string(static_cast<const char*>(data), static_cast<size_t>(size))
                           : "<none>";
}

Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

TEST(ResourcePacking, TheBuildEmbedsThePackedFiles)
{
    Tovrik::ResourceArchive archive;
    ASSERT_EQ(Tovrik::ResourceArchive::kReadDone,
              archive.Read(packtest::kTestArchive, static_cast<int32_t>(packtest::kTestArchiveSize)));
    ASSERT_EQ(2, archive.GetEntryCount());
    EXPECT_STREQ("first.txt", archive.GetEntry(0)->name);
    EXPECT_EQ("The first file.\n", EntryText(archive, "first.txt"));
    EXPECT_EQ("The second file, whose entry name has a space.\n", EntryText(archive, "with space.txt"));
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(packtest::kTestArchive) % 16);
}

TEST(ResourcePacking, PacksEntriesInTheirOrder)
{
    Bytes archive;
    std::string error;
    ASSERT_TRUE(tools::PackEntries({{"b", Text("second")}, {"a", Text("first")}, {"empty", Bytes()}}, archive,
                                   error));
    Tovrik::ResourceArchive reader;
    ASSERT_EQ(Tovrik::ResourceArchive::kReadDone,
              reader.Read(archive.data(), static_cast<int32_t>(archive.size())));
    ASSERT_EQ(3, reader.GetEntryCount());
    EXPECT_STREQ("b", reader.GetEntry(0)->name);
    EXPECT_EQ("first", EntryText(reader, "a"));
    EXPECT_EQ(0, reader.GetEntry(2)->size);
}

TEST(ResourcePacking, RefusesEntriesThatCannotBeLookedUp)
{
    const struct
    {
        const char* what;
        std::vector<tools::ArchiveEntry> entries;
    } cases[] = {
        {"no entries", {}},
        {"an empty name", {{"", Text("x")}}},
        {"a name longer than the field", {{std::string(256, 'n'), Text("x")}}},
        {"a name given twice", {{"same", Text("x")}, {"same", Text("y")}}},
    };
    for (const auto& c : cases)
    {
        Bytes archive;
        std::string error;
        EXPECT_FALSE(tools::PackEntries(c.entries, archive, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

class ResourcePackingFiles : public testsupport::Sandbox
{
};

TEST_F(ResourcePackingFiles, ReadsNamedFiles)
{
    WriteText(Root() + "/a=b.txt", "contents");
    tools::ArchiveEntry entry;
    std::string error;
    // The name ends at the first '=': the path may hold more of them.
    ASSERT_TRUE(tools::ReadEntry("entry=" + Root() + "/a=b.txt", entry, error));
    EXPECT_EQ("entry", entry.name);
    EXPECT_EQ(Text("contents"), entry.data);
    EXPECT_FALSE(tools::ReadEntry(Root() + "/a", entry, error));
    EXPECT_FALSE(tools::ReadEntry("x=" + Root() + "/missing", entry, error));
    EXPECT_NE(std::string::npos, error.find("missing"));
}

TEST(ResourcePacking, SourceDefinesTheBytesInTheirNamespaces)
{
    Bytes archive;
    std::string error;
    ASSERT_TRUE(tools::PackEntries({{"x", Text("data")}}, archive, error));
    std::string source;
    ASSERT_TRUE(
        tools::ArchiveSource(archive, "Outer::Inner::kBlob", "/build/dir/blob\\\nname.rsrc", source, error));
    EXPECT_EQ(0u, source.find("// Made at build time from blob??name.rsrc; do not edit.\n"));
    EXPECT_NE(std::string::npos, source.find("namespace Outer\n{\nnamespace Inner\n{\n"));
    EXPECT_NE(std::string::npos, source.find("extern const uint8_t kBlob[];"));
    EXPECT_NE(std::string::npos,
              source.find("alignas(16) const uint8_t kBlob[" + std::to_string(archive.size()) + "]"));
    EXPECT_NE(std::string::npos,
              source.find("const size_t kBlobSize = " + std::to_string(archive.size()) + ";"));
    char first[8];
    std::snprintf(first, sizeof first, "0x%02x,", archive[0]);
    EXPECT_NE(std::string::npos, source.find(std::string("{\n    ") + first));

    for (const char* symbol : {"", "1abc", "a::", "::a", "a b", "a;b", "ns::9x"})
        EXPECT_FALSE(tools::ArchiveSource(archive, symbol, "x", source, error)) << symbol;
    EXPECT_FALSE(tools::ArchiveSource(Text("no archive at all"), "kName", "x", source, error));
    Bytes truncated(archive.begin(), archive.end() - 1);
    EXPECT_FALSE(tools::ArchiveSource(truncated, "kName", "x", source, error));
}

TEST(ResourcePacking, TableSourceIndexesTheFilesByAscendingNumber)
{
    std::string source, error;
    ASSERT_TRUE(tools::ResourceTableSource({{20, Text("bb")}, {3, Text("a")}, {7, Bytes()}}, "Outer::kTable",
                                           source, error));
    EXPECT_NE(std::string::npos, source.find("namespace Outer\n{\n"));
    EXPECT_NE(std::string::npos, source.find("alignas(16) const uint8_t kTable[3] = {\n    0x61,0x62,0x62,"));
    // Number, offset and size: the lookup searches the numbers by halves.
    EXPECT_NE(std::string::npos,
              source.find("kTableIndex[9] = {\n    3, 0, 1,\n    7, 1, 0,\n    20, 1, 2,\n};"));
    EXPECT_NE(std::string::npos, source.find("const size_t kTableCount = 3;"));

    const struct
    {
        const char* what;
        std::vector<tools::NumberedEntry> entries;
        const char* symbol;
    } refused[] = {
        {"no entries", {}, "kTable"},
        {"a number given twice", {{5, Text("x")}, {5, Text("y")}}, "kTable"},
        {"no C++ name", {{5, Text("x")}}, "k Table"},
    };
    for (const auto& c : refused)
    {
        error.clear();
        EXPECT_FALSE(tools::ResourceTableSource(c.entries, c.symbol, source, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST_F(ResourcePackingFiles, ReadsNumberedFiles)
{
    WriteText(Root() + "/picture.png", "bytes");
    tools::NumberedEntry entry;
    std::string error;
    ASSERT_TRUE(tools::ReadNumberedEntry("10001=" + Root() + "/picture.png", entry, error));
    EXPECT_EQ(10001u, entry.number);
    EXPECT_EQ(Text("bytes"), entry.data);
    ASSERT_TRUE(tools::ReadNumberedEntry("4294967295=" + Root() + "/picture.png", entry, error));
    EXPECT_EQ(4294967295u, entry.number);
    for (const std::string& text :
         {std::string("=x"), std::string("12a=x"), std::string("-1=x"), std::string("4294967296=x"),
          std::string("99999999999=x"), std::string("10001")})
        EXPECT_FALSE(tools::ReadNumberedEntry(text, entry, error)) << text;
    EXPECT_FALSE(tools::ReadNumberedEntry("1=" + Root() + "/missing", entry, error));
}

} // namespace
