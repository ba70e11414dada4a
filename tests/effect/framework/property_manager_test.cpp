/*
 * Tests CPropertyManager: creating parameters from descriptors, finding and unregistering them,
 * holding back notifications, and the binary chunk that stores their values. A chunk is a 48-byte
 * header followed by one 64-byte entry per parameter, packed with zlib unless compression is off.
 * BuildParameterChunk writes it from the current values; ReadParameterChunk finds it by its tag,
 * checks it as a whole and then applies the entries by key. Several tests patch bytes at fixed
 * offsets, so they depend on this layout.
 */
#include "effect/framework/property_manager.h"
#include "os/byte_order.h"
#include "tests/effect/framework/recording_listener.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <zlib.h>

namespace
{

using namespace Tovrik;
using os::LoadFloatLE;
using os::LoadI32LE;
using os::StoreFloatLE;
using os::StoreI32LE;
using testing_support::RecordingListener;
using Bytes = std::vector<uint8_t>;
using Log = std::vector<std::string>;

// The initial 50000 and the default 10 of FREQ lie outside its range of 40 to 22050 on purpose, to
// show clamping. HIDDEN is the one row that is not automatable.
const ParamDescriptor kDescriptors[] = {
    {"GAIN", "Gain", "Input Gain", "", 0.0f, 2.0f, 1.0f, 1.0f, 1, 0.0f, 3, 0, 1},
    {"FREQ", "Freq", "Frequency", "", 40.0f, 22050.0f, 50000.0f, 10.0f, 1, 30.0f, 5, 1, 1},
    {"HIDDEN", "Hid", "Hidden", "", -1.0f, 1.0f, 0.5f, 0.0f, 0, 0.0f, 1, 2, 1},
    {"LAST", "Last", "Last One", "u", 0.0f, 10.0f, 3.0f, 3.0f, 1, 0.0f, 15, 3, 1},
};

class PropertyManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const ParamDescriptor& d : kDescriptors)
            ASSERT_NE(nullptr, manager.CreateParameter(&d));
    }

    // Returns a copy, because the buffer belongs to the manager and lasts only until its next
    // build.
    Bytes Chunk()
    {
        void* data = nullptr;
        const int32_t size = manager.BuildParameterChunk(&data);
        EXPECT_GT(size, 0);
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        return Bytes(bytes, bytes + size);
    }

    std::vector<float> Values() const
    {
        std::vector<float> values;
        for (int32_t i = 0; i < manager.GetParameterCount(); ++i)
            values.push_back(manager.GetParameter(i)->value);
        return values;
    }

    CPropertyManager manager;
};

TEST_F(PropertyManagerTest, CreatesFromDescriptorsInOrderWithClampedValues)
{
    ASSERT_EQ(4, manager.GetParameterCount());
    ASSERT_EQ(3, manager.GetAutomatableCount());
    // HIDDEN is missing from the automatable list, so LAST is number 3 in one list and number 2 in
    // the other.
    EXPECT_EQ(manager.GetParameter(3), manager.GetAutomatableParameter(2));
    EXPECT_EQ(nullptr, manager.GetParameter(4));
    EXPECT_EQ(nullptr, manager.GetAutomatableParameter(-1));

    const CParameter* freq = manager.GetParameter(1);
    EXPECT_STREQ("FREQ", freq->key);
    EXPECT_STREQ("Freq", freq->shortLabel);
    EXPECT_STREQ("Frequency", freq->longName);
    // Both numbers are clamped on creation: 50000 comes down to the maximum and the default of 10
    // goes up to the minimum.
    EXPECT_EQ(22050.0f, freq->value);
    EXPECT_EQ(40.0f, freq->defaultValue);
    EXPECT_EQ(30.0f, freq->skew);
    EXPECT_EQ(5, freq->displayType);
    EXPECT_EQ(1, freq->id);
    EXPECT_EQ(1, freq->flag);
    EXPECT_FALSE(manager.GetParameter(2)->automatable);
}

TEST_F(PropertyManagerTest, FindsByExactKeyAndById)
{
    EXPECT_EQ(manager.GetParameter(2), manager.FindParameterByName("HIDDEN"));
    EXPECT_EQ(nullptr, manager.FindParameterByName("hidden"));
    EXPECT_EQ(nullptr, manager.FindParameterByName("HIDDE"));
    EXPECT_EQ(nullptr, manager.FindParameterByName(nullptr));
    EXPECT_EQ(manager.GetParameter(3), manager.FindParameterById(3));
    EXPECT_EQ(nullptr, manager.FindParameterById(99));
}

TEST_F(PropertyManagerTest, UnregisteringLeavesBothListsButKeepsOwnership)
{
    CParameter* gain = manager.GetParameter(0);
    manager.UnregisterParameterByName("GAIN");
    // An id or a name that matches nothing is ignored.
    manager.UnregisterParameterById(77);
    manager.UnregisterParameterByName("nothing");
    EXPECT_EQ(3, manager.GetParameterCount());
    EXPECT_EQ(2, manager.GetAutomatableCount());
    EXPECT_EQ(nullptr, manager.FindParameterByName("GAIN"));
    // Indices close up after a removal: with GAIN gone, index 0 is now FREQ. Once id 3 goes as
    // well, just HIDDEN is left, which is why no automatable parameter remains.
    manager.UnregisterParameterAt(0);
    manager.UnregisterParameterById(3);
    EXPECT_EQ(1, manager.GetParameterCount());
    EXPECT_EQ(0, manager.GetAutomatableCount());
    // Still owned: registering it again works, and the destructor deletes it once.
    EXPECT_TRUE(manager.RegisterParameter(gain));
    EXPECT_EQ(gain, manager.GetAutomatableParameter(0));
}

TEST(PropertyManager, CreatesFromAnInlineInfoRecordOnlyWhenItsTextsAreTerminated)
{
    CPropertyManager manager;
    ParameterInfo info = {};
    std::strcpy(info.key, "INFO");
    std::strcpy(info.shortLabel, "Short");
    std::strcpy(info.longName, "Long");
    std::strcpy(info.unitText, "Hz");
    info.min = 0.0f;
    info.max = 4.0f;
    info.initialValue = 2.0f;
    info.automatable = 1;
    info.displayType = 15;
    info.id = 9;
    CParameter* p = manager.CreateParameterFromInfo(&info);
    ASSERT_NE(nullptr, p);
    // This compares addresses, not texts: the parameter points into the record, so the record must
    // stay in place as long as the texts are used.
    EXPECT_EQ(info.shortLabel, p->shortLabel);
    EXPECT_EQ(2.0f, p->value);

    // Fills the whole field and leaves no room for a NUL. Such a record gives null and adds
    // nothing to the list.
    std::memset(info.longName, 'x', sizeof info.longName);
    EXPECT_EQ(nullptr, manager.CreateParameterFromInfo(&info));
    EXPECT_EQ(1, manager.GetParameterCount());
}

TEST_F(PropertyManagerTest, EnableNotifyAllCallsEveryListenerOnceByItsRoute)
{
    Log log;
    RecordingListener a(&log, "a"), b(&log, "b", true);
    ParameterChangeListener::attach(&a, manager.GetParameter(0));
    ParameterChangeListener::attach(&b, manager.GetParameter(0));
    ParameterChangeListener::attach(&b, manager.GetParameter(3));
    // Drops whatever attaching may have logged, so that the log holds just what follows.
    log.clear();

    manager.DisableNotifyAll();
    SetValue(manager.GetParameter(0), 0.5f);
    SetValue(manager.GetParameter(3), 5.0f);
    EXPECT_TRUE(log.empty());
    manager.EnableNotifyAll();
    // Changes made while notifying is off are made up for on enabling. That gives three calls: one
    // to a for GAIN, and one to b for each of the two parameters it is attached to.
    EXPECT_EQ((Log{"b.a", "a.v", "b.a"}), log);

    // The listeners are destroyed at the end of this test, before the fixture's manager, so they
    // must not stay attached.
    ParameterChangeListener::detach(&a, manager.GetParameter(0));
    ParameterChangeListener::detach(&b, manager.GetParameter(0));
    ParameterChangeListener::detach(&b, manager.GetParameter(3));
}

TEST_F(PropertyManagerTest, StoredChunkHasItsLayoutFieldByField)
{
    manager.SetName("KRX brusko");
    manager.DisableCompression();
    const Bytes chunk = Chunk();
    ASSERT_EQ(48u + 4 * 64, chunk.size());
    EXPECT_EQ(0, std::memcmp(chunk.data(), "KRX brusko\0\0\0\0\0\0\0\0\0\0", 20));
    // The tag fills the first 20 bytes. Then come seven little-endian numbers: header size,
    // version, compression, stored size, unpacked size, entry size and entry count. The two sizes
    // are equal as nothing is packed.
    const int32_t header[] = {48, 4096, 0, 4 * 64, 4 * 64, 64, 4};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(header[i], LoadI32LE(&chunk[20 + 4 * i])) << "header field " << i;

    // The second entry, at byte 112, is FREQ. Its key is filled up with zeros to 52 bytes, and
    // three floats follow, the value first.
    const uint8_t* entry = &chunk[48 + 64];
    EXPECT_STREQ("FREQ", reinterpret_cast<const char*>(entry));
    for (int i = 4; i < 52; ++i)
        EXPECT_EQ(0, entry[i]);
    EXPECT_EQ(22050.0f, LoadFloatLE(entry + 52));
    EXPECT_EQ(40.0f, LoadFloatLE(entry + 56));
    EXPECT_EQ(22050.0f, LoadFloatLE(entry + 60));
}

TEST_F(PropertyManagerTest, CompressedChunkInflatesToTheStoredEntries)
{
    manager.DisableCompression();
    const Bytes stored = Chunk();
    CPropertyManager packedManager;
    for (const ParamDescriptor& d : kDescriptors)
        packedManager.CreateParameter(&d);
    void* data = nullptr;
    const int32_t size = packedManager.BuildParameterChunk(&data);
    const uint8_t* packed = static_cast<const uint8_t*>(data);
    ASSERT_GT(size, 48);
    // Byte 28 says whether the entries are packed, and byte 32 gives their packed size, which is
    // everything after the header.
    EXPECT_EQ(1, LoadI32LE(packed + 28));
    EXPECT_EQ(size - 48, LoadI32LE(packed + 32));

    Bytes inflated(4 * 64);
    uLongf inflatedSize = inflated.size();
    ASSERT_EQ(Z_OK, uncompress(inflated.data(), &inflatedSize, packed + 48, static_cast<uLong>(size - 48)));
    ASSERT_EQ(inflated.size(), inflatedSize);
    // Both managers hold the same parameters at the same values, so once unpacked the entries must
    // match byte for byte.
    EXPECT_EQ(Bytes(stored.begin() + 48, stored.end()), inflated);
}

TEST_F(PropertyManagerTest, ChunkRoundTripsWithCompressionOnAndOff)
{
    for (bool compress : {true, false})
    {
        CPropertyManager source;
        for (const ParamDescriptor& d : kDescriptors)
            source.CreateParameter(&d);
        if (!compress)
            source.DisableCompression();
        SetValue(source.GetParameter(0), 0.25f);
        SetValue(source.GetParameter(1), 1234.5f);
        SetValue(source.GetParameter(2), -0.75f);
        void* data = nullptr;
        const int32_t size = source.BuildParameterChunk(&data);

        Log log;
        RecordingListener listener(&log, "l");
        ParameterChangeListener::attach(&listener, manager.GetParameter(2));
        log.clear();
        // The reader goes by the chunk's own compression field, so the fixture's manager reads
        // both kinds without being told.
        ASSERT_TRUE(manager.ReadParameterChunk(data, size));
        EXPECT_EQ((std::vector<float>{0.25f, 1234.5f, -0.75f, 3.0f}), Values()) << "compress " << compress;
        // In the second pass the parameter already holds -0.75, yet the listener is called again:
        // reading notifies even if the value stays the same.
        EXPECT_EQ((Log{"l.v"}), log);
        ParameterChangeListener::detach(&listener, manager.GetParameter(2));
    }
}

TEST_F(PropertyManagerTest, FindsTheChunkAfterOtherBytesAndNeedsItsTerminatedTag)
{
    CPropertyManager source;
    for (const ParamDescriptor& d : kDescriptors)
        source.CreateParameter(&d);
    SetValue(source.GetParameter(3), 7.0f);
    Bytes chunk;
    {
        void* data = nullptr;
        const int32_t size = source.BuildParameterChunk(&data);
        chunk.assign(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    }
    // "ppChx" is not the tag: the NUL must follow it.
    Bytes wrapped = {'a', 'p', 'p', 'C', 'h', 'x', 0, 'z'};
    // The real chunk now begins at byte 8. The search meets "ppCh" at byte 1 first and must go on
    // past it.
    wrapped.insert(wrapped.end(), chunk.begin(), chunk.end());
    ASSERT_TRUE(manager.ReadParameterChunk(wrapped.data(), static_cast<int32_t>(wrapped.size())));
    EXPECT_EQ(7.0f, manager.GetParameter(3)->value);

    // The name is also the tag to look for, so after renaming the same bytes hold no chunk for
    // this manager, and the value stays at 1.
    manager.SetName("other");
    SetValue(manager.GetParameter(3), 1.0f);
    EXPECT_FALSE(manager.ReadParameterChunk(wrapped.data(), static_cast<int32_t>(wrapped.size())));
    EXPECT_EQ(1.0f, manager.GetParameter(3)->value);
}

TEST_F(PropertyManagerTest, EntriesApplyByKeyClampedToTheCurrentRange)
{
    manager.DisableCompression();
    Bytes chunk = Chunk();
    std::memcpy(&chunk[48], "UNKNOWN", 8); // the GAIN entry now names nothing
    // Each value sits 52 bytes into its entry. 99999 must be clamped to the maximum of FREQ, while
    // the 6 written for LAST is inside its range.
    StoreFloatLE(&chunk[48 + 64 + 52], 99999.0f);
    StoreFloatLE(&chunk[48 + 192 + 52], 6.0f);
    // Set after the chunk was built with 1.0, so the 0.5 survives only if the unknown entry is
    // skipped and not applied by position.
    SetValue(manager.GetParameter(0), 0.5f);
    ASSERT_TRUE(manager.ReadParameterChunk(chunk.data(), static_cast<int32_t>(chunk.size())));
    EXPECT_EQ((std::vector<float>{0.5f, 22050.0f, 0.5f, 6.0f}), Values());
}

TEST_F(PropertyManagerTest, RefusedChunksChangeNothing)
{
    manager.DisableCompression();
    const Bytes good = Chunk();
    // Every parameter moves to its minimum, away from the value stored in the chunk, so even a
    // single entry applied by mistake would show.
    for (int32_t i = 0; i < 4; ++i)
        SetValue(manager.GetParameter(i), manager.GetParameter(i)->min);
    const std::vector<float> before = Values();

    struct Case
    {
        const char* what;
        int offset;
        int32_t value;
    };
    // Each case overwrites one header number of a good chunk. For example, a count of 3 means 192
    // bytes of entries where the header says 256, and a stored size of 257 reaches one byte beyond
    // the data.
    const Case cases[] = {
        {"header size below 48", 20, 44},
        {"entry count does not match", 44, 3},
        {"entry size below 64", 40, 32},
        {"unpacked size does not match", 36, 4 * 64 + 64},
        {"stored size beyond the data", 32, 4 * 64 + 1},
        {"zero stored size", 32, 0},
        {"negative count", 44, -4},
        {"unknown compression", 28, 2},
    };
    for (const Case& c : cases)
    {
        Bytes bad = good;
        StoreI32LE(&bad[c.offset], c.value);
        EXPECT_FALSE(manager.ReadParameterChunk(bad.data(), static_cast<int32_t>(bad.size()))) << c.what;
        EXPECT_EQ(before, Values()) << c.what;
    }

    // A header of 52 bytes before the same entries: the entries no longer start where the
    // format puts them.
    Bytes longHeader = good;
    longHeader.insert(longHeader.begin() + 48, 4, 0);
    StoreI32LE(&longHeader[20], 52);
    EXPECT_FALSE(manager.ReadParameterChunk(longHeader.data(), static_cast<int32_t>(longHeader.size())));
    EXPECT_EQ(before, Values());

    Bytes unterminated = good;
    // Fills the key of the third entry so that no NUL remains. The two entries before it are good
    // and still must not be applied, so all keys have to be checked before the first value is set.
    std::memset(&unterminated[48 + 128], 'k', 52);
    EXPECT_FALSE(manager.ReadParameterChunk(unterminated.data(), static_cast<int32_t>(unterminated.size())));
    EXPECT_EQ(before, Values());

    // The chunk has version 4096. A maximum of 4095 and a minimum of 4097 each shut it out by one.
    manager.SetMaxVersion(4095);
    EXPECT_FALSE(manager.ReadParameterChunk(good.data(), static_cast<int32_t>(good.size())));
    manager.SetMaxVersion(16777215);
    manager.SetMinVersion(4097);
    EXPECT_FALSE(manager.ReadParameterChunk(good.data(), static_cast<int32_t>(good.size())));
    EXPECT_EQ(before, Values());
    manager.SetMinVersion(0);
    // The same bytes load once the limits allow it, which proves that the version alone caused the
    // two refusals before.
    EXPECT_TRUE(manager.ReadParameterChunk(good.data(), static_cast<int32_t>(good.size())));
    EXPECT_NE(before, Values());
}

TEST_F(PropertyManagerTest, ChunkBufferBelongsToTheManagerUntilTheNextBuild)
{
    void* first = nullptr;
    void* second = nullptr;
    const int32_t size = manager.BuildParameterChunk(&first);
    // Copied before the second build, after which the first pointer may no longer be used. With no
    // change in between, both builds must give the same bytes.
    const Bytes copy(static_cast<uint8_t*>(first), static_cast<uint8_t*>(first) + size);
    EXPECT_EQ(size, manager.BuildParameterChunk(&second));
    EXPECT_EQ(copy, Bytes(static_cast<uint8_t*>(second), static_cast<uint8_t*>(second) + size));
}

} // namespace
