#include "effect/framework/chunk_container.h"
#include "effect/framework/payload_scramble.h"
#include "os/byte_order.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace
{

using namespace Tovrik;
using os::LoadI32LE;
using os::StoreI32LE;
using Bytes = std::vector<uint8_t>;

Bytes Built(ChunkContainer& container)
{
    void* data = nullptr;
    const int32_t size = container.Build(&data);
    if (size <= 0)
        return {};
    return Bytes(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

std::string ChunkText(const ChunkContainer& container, const char* name)
{
    int32_t size = 0;
    const void* data = container.FindChunk(name, &size);
    return data != nullptr ? std::string(static_cast<const char*>(data), static_cast<size_t>(size))
                           : "<none>";
}

TEST(PayloadScramble, ReversesOverlappingWindowsAtAStrideOfThree)
{
    // Stored files depend on this permutation: a stride of 3 and windows of 4 bytes.
    std::string payload = "0123456789";
    ScramblePayload(reinterpret_cast<uint8_t*>(&payload[0]), payload.size());
    EXPECT_EQ("3216549870", payload);
    UnscramblePayload(reinterpret_cast<uint8_t*>(&payload[0]), payload.size());
    EXPECT_EQ("0123456789", payload);

    for (size_t size = 0; size < 40; ++size)
    {
        Bytes bytes(size);
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<uint8_t>(i * 7 + 1);
        const Bytes original = bytes;
        ScramblePayload(bytes.data(), size);
        if (size < 4)
        {
            EXPECT_EQ(original, bytes) << size;
        }
        UnscramblePayload(bytes.data(), size);
        EXPECT_EQ(original, bytes) << size;
    }
}

TEST(ChunkContainer, StoredContainerOfOneChunkHasItsLayout)
{
    ChunkContainer container;
    container.DisableCompression();
    ASSERT_TRUE(container.AddChunk("Ten", "0123456789", 10));
    const Bytes built = Built(container);
    ASSERT_EQ(44u + 50u, built.size());
    EXPECT_EQ(0, std::memcmp(built.data(), "ppst", 5));
    for (int i = 5; i < 24; ++i)
        EXPECT_EQ(0, built[i]);
    const int32_t header[] = {44, 4096, 0, 50, 50};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(header[i], LoadI32LE(&built[24 + 4 * i])) << "header field " << i;

    Bytes chunk(built.begin() + 44, built.end());
    UnscramblePayload(chunk.data(), chunk.size());
    EXPECT_EQ(0, std::memcmp(chunk.data(), "TCnk\0Ten\0", 9));
    EXPECT_EQ(40, LoadI32LE(&chunk[28]));
    EXPECT_EQ(4096, LoadI32LE(&chunk[32]));
    EXPECT_EQ(10, LoadI32LE(&chunk[36]));
    EXPECT_EQ(0, std::memcmp(&chunk[40], "0123456789", 10));

    ChunkContainer reader;
    ASSERT_EQ(0, reader.Read(built.data(), static_cast<int32_t>(built.size())));
    EXPECT_EQ("0123456789", ChunkText(reader, "Ten"));
    EXPECT_EQ(1, reader.GetEntryCount());
}

TEST(ChunkContainer, CompressedAndStoredContainersReadToTheSameDirectory)
{
    std::vector<std::vector<std::string>> directories;
    for (bool compress : {true, false})
    {
        ChunkContainer writer;
        compress ? writer.EnableCompression() : writer.DisableCompression();
        const std::string repeated(500, 'r');
        writer.AddChunk("Parameters", repeated.data(), static_cast<int32_t>(repeated.size()));
        writer.AddChunk("Empty", "", 0);
        writer.AddChunk("Short", "abc", 3);
        const Bytes built = Built(writer);
        EXPECT_EQ(compress ? 1 : 0, LoadI32LE(&built[32]));
        if (compress)
        {
            EXPECT_LT(built.size(), 500u);
        }

        ChunkContainer reader;
        ASSERT_EQ(0, reader.Read(built.data(), static_cast<int32_t>(built.size())));
        std::vector<std::string> directory;
        for (int32_t i = 0; i < reader.GetEntryCount(); ++i)
        {
            const ChunkDirectoryEntry* entry = reader.GetEntry(i);
            directory.push_back(std::string(entry->name, strnlen(entry->name, 20)) + "=" +
                                std::string(reinterpret_cast<const char*>(entry->data), entry->size));
        }
        directories.push_back(directory);
    }
    EXPECT_EQ(3u, directories[0].size());
    EXPECT_EQ(directories[0], directories[1]);
}

TEST(ChunkContainer, IncompressibleChunksFallBackToTheStoredForm)
{
    std::mt19937 random(7);
    Bytes noise(100000);
    for (uint8_t& b : noise)
        b = static_cast<uint8_t>(random());
    ChunkContainer writer;
    writer.AddChunk("Noise", noise.data(), static_cast<int32_t>(noise.size()));
    const Bytes built = Built(writer);
    EXPECT_EQ(0, LoadI32LE(&built[32]));
    EXPECT_EQ(100040, LoadI32LE(&built[36]));

    ChunkContainer reader;
    ASSERT_EQ(0, reader.Read(built.data(), static_cast<int32_t>(built.size())));
    int32_t size = 0;
    const void* data = reader.FindChunk("Noise", &size);
    ASSERT_EQ(100000, size);
    EXPECT_EQ(0, std::memcmp(data, noise.data(), noise.size()));
}

TEST(ChunkContainer, ReadsItsOwnBuiltBufferBackAsTheHostHandsItOver)
{
    ChunkContainer container;
    container.SetTag("KRX-brusko-Preset");
    container.SetPresetName("Warm Pad");
    container.AddChunk("Parameters", "values", 7);
    void* built = nullptr;
    const int32_t size = container.Build(&built);
    ASSERT_GT(size, 0);
    const Bytes copy(static_cast<uint8_t*>(built), static_cast<uint8_t*>(built) + size);

    ASSERT_EQ(0, container.Read(built, size));
    EXPECT_EQ(std::string("values", 7), ChunkText(container, "Parameters"));
    EXPECT_STREQ("Warm Pad", container.GetPresetName());
    // The built buffer is still the host's to use until the next build.
    EXPECT_EQ(copy, Bytes(static_cast<uint8_t*>(built), static_cast<uint8_t*>(built) + size));
    ASSERT_EQ(0, container.Read(built, size));
}

TEST(ChunkContainer, ReadsAContainerNestedInOneOfItsOwnChunks)
{
    ChunkContainer inner;
    inner.AddChunk("Deep", "x", 1);
    const Bytes nested = Built(inner);
    ChunkContainer outer;
    outer.AddChunk("Nested", nested.data(), static_cast<int32_t>(nested.size()));
    const Bytes built = Built(outer);
    ASSERT_EQ(0, outer.Read(built.data(), static_cast<int32_t>(built.size())));
    int32_t size = 0;
    const void* chunk = outer.FindChunk("Nested", &size);
    ASSERT_NE(nullptr, chunk);
    ASSERT_EQ(0, outer.Read(chunk, size));
    EXPECT_EQ("x", ChunkText(outer, "Deep"));
}

TEST(ChunkContainer, RefusalsLeaveTheCallersBytesAndGiveAnEmptyContainer)
{
    ChunkContainer writer;
    writer.AddChunk("Data", "payload", 7);
    const Bytes good = Built(writer);

    struct Case
    {
        const char* what;
        int offset;
        int32_t value;
    };
    const Case cases[] = {
        {"version 4097", 28, 4097},
        {"negative version", 28, -1},
        {"header size below 44", 24, 40},
        {"zero payload size", 36, 0},
        {"negative payload size", 36, -5},
        {"payload beyond the data", 36, 0x7ffffff0},
        {"header size wraps the sum", 24, 0x7fffffff},
        {"unknown compression", 32, 7},
        {"unpacked size beyond the cap", 40, 0x7fffffff},
        {"unpacked size does not match", 40, 48},
        {"zero unpacked size", 40, 0},
    };
    ChunkContainer reader;
    for (const Case& c : cases)
    {
        ASSERT_EQ(0, reader.Read(good.data(), static_cast<int32_t>(good.size())));
        Bytes bad = good;
        StoreI32LE(&bad[c.offset], c.value);
        const Bytes before = bad;
        EXPECT_EQ(2, reader.Read(bad.data(), static_cast<int32_t>(bad.size()))) << c.what;
        EXPECT_EQ(before, bad) << c.what;
        EXPECT_EQ(0, reader.GetEntryCount()) << c.what;
        EXPECT_EQ(nullptr, reader.FindChunk("Data", nullptr)) << c.what;
    }

    ChunkContainer otherTag;
    otherTag.SetTag("KRX-brusko-Preset");
    EXPECT_EQ(2, otherTag.Read(good.data(), static_cast<int32_t>(good.size())));
    EXPECT_EQ(2, reader.Read(good.data(), 43));
    EXPECT_EQ(2, reader.Read(nullptr, 100));
    EXPECT_EQ(0, reader.Read(good.data(), static_cast<int32_t>(good.size())));
}

TEST(ChunkContainer, DamagedChunkSequencesAreRefusedWhole)
{
    // Stored, so the chunk headers can be damaged without breaking a zlib stream.
    ChunkContainer writer;
    writer.DisableCompression();
    writer.AddChunk("First", "11111", 5);
    writer.AddChunk("Second", "22222", 5);
    const Bytes good = Built(writer);
    const int second = 45; // offset of the second chunk in the payload

    struct Case
    {
        const char* what;
        int offset;
        int32_t value;
    };
    const Case cases[] = {
        {"data size beyond the payload", second + 36, 6},
        {"negative data size", second + 36, -1},
        {"chunk header size below 40", second + 28, 39},
        {"chunk version above 4096", second + 32, 4097},
        {"wrong chunk tag", second, 0x6b6e4358},
        {"bytes left over after the last chunk", second + 36, 4},
    };
    for (const Case& c : cases)
    {
        Bytes payload(good.begin() + 44, good.end());
        UnscramblePayload(payload.data(), payload.size());
        StoreI32LE(&payload[c.offset], c.value);
        ScramblePayload(payload.data(), payload.size());
        Bytes bad(good.begin(), good.begin() + 44);
        bad.insert(bad.end(), payload.begin(), payload.end());
        ChunkContainer reader;
        EXPECT_EQ(2, reader.Read(bad.data(), static_cast<int32_t>(bad.size()))) << c.what;
        EXPECT_EQ(nullptr, reader.FindChunk("First", nullptr)) << c.what;
    }
}

TEST(ChunkContainer, SizesThatDisagreeWithTheBytesOrTheFormatAreRefused)
{
    // Stored, so the payload can be changed without breaking a zlib stream.
    ChunkContainer writer;
    writer.DisableCompression();
    writer.AddChunk("Data", "payload", 7);
    const Bytes good = Built(writer);

    // Each case is consistent in itself but for one size: a reader that follows the field
    // would find the chunk's data at other bytes than the format puts it.
    Bytes longHeader = good;
    longHeader.insert(longHeader.begin() + 44, 4, 0);
    StoreI32LE(&longHeader[24], 48);
    Bytes payload(good.begin() + 44, good.end());
    UnscramblePayload(payload.data(), payload.size());
    payload.insert(payload.begin() + 40, 4, 0);
    StoreI32LE(&payload[28], 44);
    ScramblePayload(payload.data(), payload.size());
    Bytes longChunkHeader(good.begin(), good.begin() + 44);
    StoreI32LE(&longChunkHeader[36], static_cast<int32_t>(payload.size()));
    StoreI32LE(&longChunkHeader[40], static_cast<int32_t>(payload.size()));
    longChunkHeader.insert(longChunkHeader.end(), payload.begin(), payload.end());

    const struct
    {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"a container header of 48 bytes", longHeader},
        {"a chunk header of 44 bytes", longChunkHeader},
    };
    ChunkContainer reader;
    for (const auto& c : cases)
    {
        ASSERT_EQ(0, reader.Read(good.data(), static_cast<int32_t>(good.size())));
        const Bytes before = c.bytes;
        EXPECT_EQ(2, reader.Read(c.bytes.data(), static_cast<int32_t>(c.bytes.size()))) << c.what;
        EXPECT_EQ(before, c.bytes) << c.what;
        EXPECT_EQ(0, reader.GetEntryCount()) << c.what;
    }
}

// Hosts and file systems hand back what they stored padded to a length of their own.
TEST(ChunkContainer, BytesAfterTheContainerAreNotPartOfIt)
{
    for (bool compress : {true, false})
    {
        ChunkContainer writer;
        compress ? writer.EnableCompression() : writer.DisableCompression();
        writer.AddChunk("Data", "payload", 7);
        const Bytes good = Built(writer);
        for (const Bytes& padding : {Bytes(1, 0), Bytes(3, 0xA5), Bytes(4096, 0), Bytes(40, 0x54)})
        {
            Bytes padded = good;
            padded.insert(padded.end(), padding.begin(), padding.end());
            ChunkContainer reader;
            ASSERT_EQ(0, reader.Read(padded.data(), static_cast<int32_t>(padded.size())))
                << padding.size() << " bytes after a container, compressed " << compress;
            EXPECT_EQ(1, reader.GetEntryCount());
            EXPECT_EQ("payload", ChunkText(reader, "Data"));
        }
    }
}

TEST(ChunkContainer, NamesOfTwentyCharactersAreStoredWithoutTerminatorAndStillMatch)
{
    ChunkContainer writer;
    writer.AddChunk("ABCDEFGHIJKLMNOPQRST", "1", 1);
    writer.AddChunk("ABCDEFGHIJKLMNOPQRSTUVW", "2", 1); // cut to the same 20 characters
    const Bytes built = Built(writer);
    ChunkContainer reader;
    ASSERT_EQ(0, reader.Read(built.data(), static_cast<int32_t>(built.size())));
    EXPECT_EQ("1", ChunkText(reader, "ABCDEFGHIJKLMNOPQRST"));
    EXPECT_EQ("<none>", ChunkText(reader, "ABCDEFGHIJKLMNOPQRS"));
    // The directory's name is a text that ends inside its own field, whatever the chunk held.
    for (int32_t i = 0; i < reader.GetEntryCount(); ++i)
    {
        const ChunkDirectoryEntry* entry = reader.GetEntry(i);
        ASSERT_NE(nullptr, std::memchr(entry->name, '\0', sizeof entry->name)) << i;
        EXPECT_STREQ("ABCDEFGHIJKLMNOPQRST", entry->name) << i;
    }
}

TEST(ChunkContainer, PresetNameTravelsAsItsOwnChunk)
{
    ChunkContainer writer;
    writer.SetPresetName("");
    EXPECT_STREQ("NoName", writer.GetPresetName());
    writer.SetPresetName(nullptr);
    EXPECT_STREQ("NoName", writer.GetPresetName());
    writer.AddChunk("Data", "d", 1);
    const Bytes built = Built(writer);
    ChunkContainer reader;
    ASSERT_EQ(0, reader.Read(built.data(), static_cast<int32_t>(built.size())));
    EXPECT_EQ(std::string("NoName", 7), ChunkText(reader, "PresetName"));
    EXPECT_STREQ("NoName", reader.GetPresetName());
}

TEST(ChunkContainer, RepeatedBuildsOfOneStateGiveTheSameContainer)
{
    for (bool compress : {true, false})
    {
        ChunkContainer writer;
        compress ? writer.EnableCompression() : writer.DisableCompression();
        writer.SetPresetName("Warm Pad");
        writer.AddChunk("Parameters", "values", 7);
        const Bytes first = Built(writer);
        EXPECT_EQ(first, Built(writer)) << "compress " << compress;
        EXPECT_EQ(first, Built(writer)) << "compress " << compress;

        ChunkContainer reader;
        ASSERT_EQ(0, reader.Read(first.data(), static_cast<int32_t>(first.size())));
        ASSERT_EQ(2, reader.GetEntryCount());
        EXPECT_EQ(std::string("Warm Pad", 9), ChunkText(reader, "PresetName"));

        // A new name on the same chunks replaces the old one instead of standing behind it.
        writer.SetPresetName("Cold Pad");
        const Bytes renamed = Built(writer);
        ASSERT_EQ(0, reader.Read(renamed.data(), static_cast<int32_t>(renamed.size())));
        EXPECT_EQ(2, reader.GetEntryCount());
        EXPECT_STREQ("Cold Pad", reader.GetPresetName());
    }
}

TEST(ChunkContainer, ABuildCarriesOnlyTheCurrentNameWhateverNameChunkCameBefore)
{
    ChunkContainer source;
    source.SetPresetName("Warm Pad");
    source.AddChunk("Parameters", "values", 7);
    const Bytes warm = Built(source);

    for (bool read : {true, false})
    {
        ChunkContainer container;
        if (read)
        {
            ASSERT_EQ(0, container.Read(warm.data(), static_cast<int32_t>(warm.size())));
            EXPECT_EQ(warm, Built(container)) << "built as it was read";
        }
        else
        {
            container.AddChunk("Parameters", "values", 7);
            container.AddChunk("PresetName", "Warm Pad", 9);
        }
        container.SetPresetName("Cold Pad");
        const Bytes cold = Built(container);
        if (read)
        {
            // The chunks found by the read outlive the builds.
            EXPECT_EQ(std::string("values", 7), ChunkText(container, "Parameters"));
        }

        ChunkContainer reader;
        ASSERT_EQ(0, reader.Read(cold.data(), static_cast<int32_t>(cold.size())));
        EXPECT_STREQ("Cold Pad", reader.GetPresetName()) << "read " << read;
        int names = 0;
        for (int32_t i = 0; i < reader.GetEntryCount(); ++i)
            names += std::strcmp(reader.GetEntry(i)->name, "PresetName") == 0 ? 1 : 0;
        EXPECT_EQ(1, names) << "read " << read;
        EXPECT_EQ(2, reader.GetEntryCount()) << "read " << read;
    }
}

// A chunk added after a read moves the sequence; the read's directory moves with it.
TEST(ChunkContainer, ChunksFoundByAReadStayFoundAfterAnAdd)
{
    ChunkContainer source;
    source.AddChunk("Parameters", "values", 7);
    const Bytes built = Built(source);
    ChunkContainer container;
    ASSERT_EQ(0, container.Read(built.data(), static_cast<int32_t>(built.size())));
    ASSERT_TRUE(container.AddChunk("Extra", "more", 5));
    EXPECT_EQ(std::string("values", 7), ChunkText(container, "Parameters"));
}

TEST(ChunkContainer, FortyCharacterPresetNamesAreKeptWhole)
{
    const std::string forty(40, 'n');
    ChunkContainer writer;
    writer.SetPresetName((forty + "cut").c_str());
    char out[64];
    writer.GetPresetName(out, sizeof out);
    EXPECT_EQ(forty, out);
    writer.AddChunk("Data", "d", 1);
    const Bytes built = Built(writer);
    ChunkContainer reader;
    ASSERT_EQ(0, reader.Read(built.data(), static_cast<int32_t>(built.size())));
    reader.GetPresetName(out, sizeof out);
    EXPECT_EQ(forty, out);
    reader.GetPresetName(out, 5);
    EXPECT_STREQ("nnnn", out);

    // A name chunk without its NUL is read within its size; one of 41 characters is ignored.
    for (const std::string& name : {std::string(40, 'a'), std::string(41, 'b')})
    {
        ChunkContainer raw;
        raw.AddChunk("PresetName", name.data(), static_cast<int32_t>(name.size()));
        const Bytes rawBuilt = Built(raw);
        ChunkContainer rawReader;
        rawReader.SetPresetName("Before");
        ASSERT_EQ(0, rawReader.Read(rawBuilt.data(), static_cast<int32_t>(rawBuilt.size())));
        EXPECT_EQ(name.size() == 40 ? name : "Before", rawReader.GetPresetName());
    }
}

TEST(ChunkContainer, BuildWithoutChunksGivesNothingAndBadChunksAreNotAdded)
{
    ChunkContainer container;
    container.SetPresetName("Only a name");
    void* out = &container;
    EXPECT_EQ(0, container.Build(&out));
    EXPECT_EQ(nullptr, out);
    EXPECT_FALSE(container.AddChunk("Null", nullptr, 4));
    EXPECT_FALSE(container.AddChunk("Negative", "x", -1));
    const Bytes big(ChunkContainer::kMaxUnpackedSize, 0);
    EXPECT_FALSE(container.AddChunk("Big", big.data(), static_cast<int32_t>(big.size())));
    EXPECT_EQ(0, container.Build(&out));
}

TEST(ChunkContainer, ReaderAndWriterObjectsCarryTheBytes)
{
    struct Store : ChunkWriter, ChunkReader
    {
        void putData(const void* data, int32_t size) override
        {
            bytes.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
        }
        bool getData(const void** data, int32_t* size) override
        {
            if (bytes.empty())
                return false;
            *data = bytes.data();
            *size = static_cast<int32_t>(bytes.size());
            return true;
        }
        Bytes bytes;
    } store;

    ChunkContainer reader;
    EXPECT_EQ(2, reader.Read(&store));
    EXPECT_EQ(2, reader.Read(static_cast<ChunkReader*>(nullptr)));
    ChunkContainer writer;
    writer.AddChunk("Via", "object", 6);
    EXPECT_EQ(static_cast<int32_t>(store.bytes.size()), 0);
    const int32_t size = writer.Build(static_cast<ChunkWriter*>(&store));
    EXPECT_EQ(static_cast<int32_t>(store.bytes.size()), size);
    ASSERT_EQ(0, reader.Read(&store));
    EXPECT_EQ("object", ChunkText(reader, "Via"));
}

} // namespace
