#include "effect/framework/payload_scramble.h"
#include "effect/framework/resource_archive.h"
#include "os/byte_order.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using namespace Tovrik;
using os::LoadI32LE;
using os::StoreI32LE;
using Bytes = std::vector<uint8_t>;

Bytes Built(ResourceArchive& archive)
{
    void* data = nullptr;
    const int32_t size = archive.Build(&data);
    if (size <= 0)
        return {};
    return Bytes(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

Bytes ArchiveOf(const std::vector<std::pair<std::string, std::string>>& entries, bool compress = true)
{
    ResourceArchive archive;
    archive.SetCompression(compress);
    for (const auto& [name, data] : entries)
        archive.AddChunk(name.c_str(), data.data(), static_cast<int32_t>(data.size()));
    return Built(archive);
}

std::string EntryText(const ResourceArchive& archive, const char* name)
{
    int32_t size = 0;
    const void* data = archive.Find(name, &size);
    return data != nullptr ? std::string(static_cast<const char*>(data), static_cast<size_t>(size))
                           : "<none>";
}

// A stored archive around an entry sequence given as it is, for sequences the writer never makes.
Bytes StoredArchive(Bytes entries)
{
    Bytes archive(32, 0);
    std::memcpy(archive.data(), "resource", 8);
    StoreI32LE(&archive[12], 32);
    StoreI32LE(&archive[16], 4096);
    StoreI32LE(&archive[20], 0);
    StoreI32LE(&archive[24], static_cast<int32_t>(entries.size()));
    StoreI32LE(&archive[28], static_cast<int32_t>(entries.size()));
    ScramblePayload(entries.data(), entries.size());
    ApplyArchiveMask(entries.data(), entries.size());
    archive.insert(archive.end(), entries.begin(), entries.end());
    return archive;
}

// The unpacked entry sequence of a stored archive.
Bytes StoredEntries(const Bytes& archive)
{
    Bytes entries(archive.begin() + 32, archive.end());
    ApplyArchiveMask(entries.data(), entries.size());
    UnscramblePayload(entries.data(), entries.size());
    return entries;
}

TEST(ResourceArchive, MaskAlternatesBetweenItsValueAndTheComplement)
{
    Bytes bytes(5, 0);
    ApplyArchiveMask(bytes.data(), bytes.size());
    EXPECT_EQ((Bytes{0x5A, 0xA5, 0x5A, 0xA5, 0x5A}), bytes);
    ApplyArchiveMask(bytes.data(), bytes.size());
    EXPECT_EQ(Bytes(5, 0), bytes);
}

TEST(ResourceArchive, EntriesRoundTripWithAndWithoutCompression)
{
    const std::string big(5000, 'x');
    for (bool compress : {true, false})
    {
        SCOPED_TRACE(compress ? "compressed" : "stored");
        const Bytes built =
            ArchiveOf({{"knob.png", std::string("\x89PNG\0data", 9)}, {"fonts/face.ttf", big}}, compress);
        ASSERT_FALSE(built.empty());
        EXPECT_EQ(0, std::memcmp(built.data(), "resource\0\0\0\0", 12));
        EXPECT_EQ(32, LoadI32LE(&built[12]));
        EXPECT_EQ(4096, LoadI32LE(&built[16]));
        EXPECT_EQ(compress ? 1 : 0, LoadI32LE(&built[20]));
        EXPECT_EQ(static_cast<int32_t>(built.size()) - 32, LoadI32LE(&built[24]));
        EXPECT_EQ(2 * 280 + 9 + 5000, LoadI32LE(&built[28]));

        ResourceArchive reader;
        const Bytes copy = built;
        ASSERT_EQ(ResourceArchive::kReadDone, reader.Read(built.data(), static_cast<int32_t>(built.size())));
        EXPECT_EQ(copy, built) << "the caller's bytes are left alone";
        ASSERT_EQ(2, reader.GetEntryCount());
        EXPECT_STREQ("knob.png", reader.GetEntry(0)->name);
        EXPECT_EQ(9, reader.GetEntry(0)->size);
        EXPECT_STREQ("fonts/face.ttf", reader.GetEntry(1)->name);
        EXPECT_EQ(std::string("\x89PNG\0data", 9), EntryText(reader, "knob.png"));
        EXPECT_EQ(big, EntryText(reader, "fonts/face.ttf"));
        EXPECT_EQ("<none>", EntryText(reader, "knob"));
        EXPECT_EQ(nullptr, reader.GetEntry(2));
        EXPECT_EQ(nullptr, reader.GetEntry(-1));
    }
}

TEST(ResourceArchive, StoredEntryHasItsLayout)
{
    const Bytes built = ArchiveOf({{"a.fxp", "12345"}}, false);
    ASSERT_EQ(32u + 285u, built.size());
    const Bytes entries = StoredEntries(built);
    EXPECT_EQ(0, std::memcmp(entries.data(), "Rcnk\0a.fxp\0", 11));
    for (int i = 10; i < 264; ++i)
        ASSERT_EQ(0, entries[i]) << i;
    EXPECT_EQ(280, LoadI32LE(&entries[264]));
    EXPECT_EQ(4096, LoadI32LE(&entries[268]));
    EXPECT_EQ(5, LoadI32LE(&entries[272]));
    EXPECT_EQ(0, LoadI32LE(&entries[276]));
    EXPECT_EQ(0, std::memcmp(&entries[280], "12345", 5));
}

TEST(ResourceArchive, NamesAreCutToTheFieldAndComparedOverIt)
{
    const std::string longName = std::string(255, 'n') + "-tail that does not fit";
    const Bytes built = ArchiveOf({{longName, "long"}, {std::string(255, 'e'), "exact"}}, false);
    const Bytes entries = StoredEntries(built);
    EXPECT_EQ('n', entries[5 + 254]) << "a name of 255 bytes fills the field without a terminator";

    ResourceArchive reader;
    ASSERT_EQ(ResourceArchive::kReadDone, reader.Read(built.data(), static_cast<int32_t>(built.size())));
    EXPECT_EQ(std::string(255, 'n'), reader.GetEntry(0)->name);
    EXPECT_EQ("long", EntryText(reader, longName.c_str()));
    EXPECT_EQ("long", EntryText(reader, (std::string(255, 'n') + "other").c_str()));
    EXPECT_EQ("exact", EntryText(reader, std::string(255, 'e').c_str()));
    EXPECT_EQ("<none>", EntryText(reader, std::string(254, 'e').c_str()));
}

TEST(ResourceArchive, NothingAddedBuildsNothing)
{
    ResourceArchive archive;
    void* out = &archive;
    EXPECT_EQ(0, archive.Build(&out));
    EXPECT_EQ(nullptr, out);
    EXPECT_FALSE(archive.AddChunk("null", nullptr, 3));
    EXPECT_FALSE(archive.AddChunk("negative", "x", -1));
    EXPECT_EQ(0, archive.Build(&out));
}

TEST(ResourceArchive, InconsistentArchivesAreRefusedWhole)
{
    const Bytes good = ArchiveOf({{"one", "first entry"}, {"two", "second entry"}});
    const Bytes stored = ArchiveOf({{"one", "first entry"}}, false);
    const Bytes entries = StoredEntries(stored);

    auto withField = [](Bytes bytes, size_t at, int32_t value)
    {
        StoreI32LE(&bytes[at], value);
        return bytes;
    };
    auto entriesWith = [&entries](size_t at, int32_t value)
    {
        Bytes changed = entries;
        StoreI32LE(&changed[at], value);
        return changed;
    };
    Bytes flipped = good;
    flipped[40] ^= 0x10;
    Bytes otherTag = good;
    otherTag[0] = 'R';
    Bytes trailing = entries;
    trailing.resize(trailing.size() + 100, 0);
    Bytes afterPayload = good;
    afterPayload.push_back(0);
    Bytes longHeader = good;
    longHeader.insert(longHeader.begin() + 32, 4, 0);
    StoreI32LE(&longHeader[12], 36);
    Bytes longEntryHeader = entries;
    longEntryHeader.insert(longEntryHeader.begin() + 280, 4, 0);
    StoreI32LE(&longEntryHeader[264], 284);

    const struct
    {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"shorter than the header", Bytes(good.begin(), good.begin() + 31)},
        {"truncated payload", Bytes(good.begin(), good.end() - 1)},
        {"another tag", otherTag},
        {"version 4097", withField(good, 16, 4097)},
        {"header size below 32", withField(good, 12, 16)},
        {"payload beyond the data", withField(good, 24, 0x7FFFFFF0)},
        {"negative payload size", withField(good, 24, -1)},
        {"compressed flag 2", withField(good, 20, 2)},
        {"unpacked size of a stored payload differs", withField(stored, 28, 300)},
        {"unpacked size above the limit", withField(good, 28, 0x7FFFFFF0)},
        {"unpacked size larger than inflation allows", withField(good, 28, LoadI32LE(&good[24]) * 1032 + 1)},
        {"unpacked size that the stream does not give", withField(good, 28, LoadI32LE(&good[28]) - 1)},
        {"corrupt compressed payload", flipped},
        {"entry data beyond the sequence", StoredArchive(entriesWith(272, 12))},
        {"negative entry data size", StoredArchive(entriesWith(272, -5))},
        {"entry header size below 280", StoredArchive(entriesWith(264, 40))},
        {"entry version 4097", StoredArchive(entriesWith(268, 4097))},
        {"bytes after the last entry", StoredArchive(trailing)},
        {"a byte after the payload", afterPayload},
        {"an archive header of 36 bytes", longHeader},
        {"an entry header of 284 bytes", StoredArchive(longEntryHeader)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ResourceArchive reader;
        ASSERT_EQ(ResourceArchive::kReadDone, reader.Read(good.data(), static_cast<int32_t>(good.size())));
        const Bytes copy = c.bytes;
        EXPECT_EQ(ResourceArchive::kReadRefused,
                  reader.Read(c.bytes.data(), static_cast<int32_t>(c.bytes.size())));
        EXPECT_EQ(0, reader.GetEntryCount());
        EXPECT_EQ("<none>", EntryText(reader, "one"));
        EXPECT_EQ(copy, c.bytes);
    }
    ResourceArchive reader;
    EXPECT_EQ(ResourceArchive::kReadRefused, reader.Read(nullptr, 100));
    EXPECT_EQ(ResourceArchive::kReadDone,
              reader.Read(StoredArchive(entries).data(), static_cast<int32_t>(stored.size())));
}

TEST(ResourceArchive, ReadsItsOwnBuiltArchive)
{
    ResourceArchive archive;
    archive.AddChunk("self", "bytes", 5);
    void* built = nullptr;
    const int32_t size = archive.Build(&built);
    ASSERT_EQ(ResourceArchive::kReadDone, archive.Read(built, size));
    EXPECT_EQ("bytes", EntryText(archive, "self"));
}

class ProcessWideArchive : public ::testing::Test
{
protected:
    void SetUp() override { DestroyResourceArchive(); }
    void TearDown() override { DestroyResourceArchive(); }

    static std::string Found(const char* name)
    {
        int32_t size = 0;
        const void* data = FindResource(name, &size);
        return data != nullptr ? std::string(static_cast<const char*>(data), static_cast<size_t>(size))
                               : "<none>";
    }
};

TEST_F(ProcessWideArchive, AnswersFromTheBlockLoadedLast)
{
    EXPECT_EQ(-1, GetResourceCount());
    EXPECT_EQ("<none>", Found("a"));
    EXPECT_EQ(nullptr, GetResourceEntry(0));

    const Bytes first = ArchiveOf({{"a", "from the first"}, {"shared", "first"}});
    const Bytes second = ArchiveOf({{"b", "from the second"}, {"shared", "second"}});
    LoadResourceArchive(first.data(), static_cast<int32_t>(first.size()));
    EXPECT_EQ(2, GetResourceCount());
    EXPECT_EQ("from the first", Found("a"));
    EXPECT_EQ("first", Found("shared"));
    EXPECT_EQ("<none>", Found(nullptr));

    LoadResourceArchive(second.data(), static_cast<int32_t>(second.size()));
    EXPECT_EQ("<none>", Found("a"));
    EXPECT_EQ("from the second", Found("b"));
    EXPECT_EQ("second", Found("shared"));
    EXPECT_STREQ("shared", GetResourceEntry(1)->name);

    DestroyResourceArchive();
    EXPECT_EQ(-1, GetResourceCount());
    EXPECT_EQ("<none>", Found("b"));
}

TEST_F(ProcessWideArchive, EntryDataStaysValidAfterOtherLoads)
{
    // A font face keeps reading its bytes while the editor loads its pictures.
    Bytes fonts = ArchiveOf({{"face.ttf", std::string(3000, 'f')}});
    const Bytes pictures = ArchiveOf({{"knob.png", "png"}});
    LoadResourceArchive(fonts.data(), static_cast<int32_t>(fonts.size()));
    int32_t size = 0;
    const char* face = static_cast<const char*>(FindResource("face.ttf", &size));
    ASSERT_NE(nullptr, face);
    const ResourceEntry* entry = GetResourceEntry(0);

    LoadResourceArchive(pictures.data(), static_cast<int32_t>(pictures.size()));
    DestroyResourceArchive();
    fonts.assign(fonts.size(), 0); // the block itself may go once it is loaded
    EXPECT_EQ(std::string(3000, 'f'), std::string(face, static_cast<size_t>(size)));
    EXPECT_STREQ("face.ttf", entry->name);
}

TEST_F(ProcessWideArchive, ABlockIsUnpackedOnceAndABufferWithNewBytesAnew)
{
    Bytes block = ArchiveOf({{"x", "one"}}, false);
    const ResourceArchive* once = LoadResourceArchive(block.data(), static_cast<int32_t>(block.size()));
    const void* data = FindResource("x", nullptr);
    EXPECT_EQ(once, LoadResourceArchive(block.data(), static_cast<int32_t>(block.size())));
    EXPECT_EQ(data, FindResource("x", nullptr));
    EXPECT_EQ("one", EntryText(*once, "x"));

    const Bytes other = ArchiveOf({{"x", "two"}}, false);
    ASSERT_EQ(block.size(), other.size());
    std::memcpy(block.data(), other.data(), other.size());
    LoadResourceArchive(block.data(), static_cast<int32_t>(block.size()));
    EXPECT_EQ("two", Found("x"));
    EXPECT_EQ("one", EntryText(*once, "x"));
}

TEST_F(ProcessWideArchive, RefusedAndEmptyBlocksLeaveNoEntries)
{
    const Bytes good = ArchiveOf({{"a", "entry"}});
    LoadResourceArchive(good.data(), static_cast<int32_t>(good.size()));
    const Bytes bad(good.begin(), good.begin() + 20);
    LoadResourceArchive(bad.data(), static_cast<int32_t>(bad.size()));
    EXPECT_EQ(0, GetResourceCount());
    EXPECT_EQ("<none>", Found("a"));

    const Bytes empty = StoredArchive(Bytes());
    LoadResourceArchive(empty.data(), static_cast<int32_t>(empty.size()));
    EXPECT_EQ(0, GetResourceCount());
    LoadResourceArchive(nullptr, 0);
    EXPECT_EQ(0, GetResourceCount());
}

TEST_F(ProcessWideArchive, ByIndexGivesTheDataTheEntrysNameFinds)
{
    const Bytes block = ArchiveOf({{"twice", "first"}, {"twice", "second"}, {"once", "third"}});
    LoadResourceArchive(block.data(), static_cast<int32_t>(block.size()));
    int32_t size = 0;
    const void* data = FindResourceByIndex(1, &size);
    ASSERT_NE(nullptr, data);
    EXPECT_EQ("first", std::string(static_cast<const char*>(data), static_cast<size_t>(size)));
    data = FindResourceByIndex(2, &size);
    EXPECT_EQ("third", std::string(static_cast<const char*>(data), static_cast<size_t>(size)));
    EXPECT_EQ(nullptr, FindResourceByIndex(3, &size));
    EXPECT_EQ(0, size);
    EXPECT_EQ(nullptr, FindResourceByIndex(-1, &size));
}

} // namespace
