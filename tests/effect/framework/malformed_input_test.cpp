// Truncated, bit-flipped and oversized versions of valid stored data: every reader must refuse
// them or read them consistently, never read outside the bytes (the sanitizer build checks),
// never change the caller's bytes, and leave the parameters alone when it refuses.

#include "effect/framework/chunk_container.h"
#include "effect/framework/property_manager.h"
#include "os/byte_order.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using namespace Tovrik;
using os::StoreU32LE;
using Bytes = std::vector<uint8_t>;

struct Variant
{
    std::string what;
    Bytes bytes;
};

// Each variant sits in a buffer of exactly its own length, so reading past it is caught.
std::vector<Variant> Variants(const Bytes& good, int headerSize)
{
    std::vector<Variant> variants;
    for (size_t length = 0; length < good.size(); ++length)
        variants.push_back(
            {"truncated to " + std::to_string(length), Bytes(good.begin(), good.begin() + length)});
    for (size_t bit = 0; bit < good.size() * 8; ++bit)
    {
        Bytes flipped = good;
        flipped[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
        variants.push_back({"bit " + std::to_string(bit) + " flipped", flipped});
    }
    Bytes longer = good;
    longer.insert(longer.end(), 64, 0xA5);
    variants.push_back({"with bytes appended", longer});
    const uint32_t huge[] = {0x7fffffffu, 0xffffffffu, 0x80000000u, static_cast<uint32_t>(good.size() + 1),
                             0x40000000u};
    for (int offset = 20; offset + 4 <= headerSize; offset += 4)
    {
        for (uint32_t value : huge)
        {
            Bytes oversized = good;
            StoreU32LE(&oversized[offset], value);
            variants.push_back(
                {"field at " + std::to_string(offset) + " = " + std::to_string(value), oversized});
        }
    }
    return variants;
}

Bytes BuiltContainer(bool compress)
{
    ChunkContainer writer;
    compress ? writer.EnableCompression() : writer.DisableCompression();
    writer.SetPresetName("Fuzz");
    writer.AddChunk("Parameters", "0123456789abcdef", 16);
    writer.AddChunk("GLOBAL.LIMITER.ON", "TRUE", 5);
    void* data = nullptr;
    const int32_t size = writer.Build(&data);
    return Bytes(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

TEST(MalformedInput, ContainerReaderRefusesOrReadsConsistently)
{
    for (bool compress : {true, false})
    {
        const Bytes good = BuiltContainer(compress);
        int accepted = 0;
        for (const Variant& v : Variants(good, ChunkContainer::kHeaderSize))
        {
            ChunkContainer reader;
            const Bytes before = v.bytes;
            const int32_t result = reader.Read(v.bytes.data(), static_cast<int32_t>(v.bytes.size()));
            ASSERT_TRUE(result == 0 || result == 2) << v.what;
            EXPECT_EQ(before, v.bytes) << v.what;
            if (result == 2)
            {
                EXPECT_EQ(0, reader.GetEntryCount()) << v.what;
                continue;
            }
            ++accepted;
            // Touching every byte of every entry lets the sanitizer see any entry outside the data.
            volatile unsigned sum = 0;
            for (int32_t i = 0; i < reader.GetEntryCount(); ++i)
            {
                const ChunkDirectoryEntry* entry = reader.GetEntry(i);
                ASSERT_GE(entry->size, 0) << v.what;
                for (int32_t b = 0; b < entry->size; ++b)
                    sum = sum + entry->data[b];
            }
            EXPECT_LE(std::string(reader.GetPresetName()).size(), 40u) << v.what;
        }
        EXPECT_GT(accepted, 0); // harmless flips (a lower version, a data byte) still read
    }
}

const ParamDescriptor kRows[] = {
    {"GAIN", "Gain", "Gain", "", 0.0f, 2.0f, 1.0f, 1.0f, 1, 0.0f, 3, 0, 1},
    {"FREQ", "Freq", "Freq", "", 40.0f, 22050.0f, 1000.0f, 1000.0f, 1, 30.0f, 5, 1, 1},
    {"MIX", "Mix", "Mix", "", -1.0f, 1.0f, 0.0f, 0.0f, 1, 0.0f, 1, 2, 1},
};

TEST(MalformedInput, ParameterChunkReaderRefusesWithoutTouchingTheParameters)
{
    for (bool compress : {true, false})
    {
        CPropertyManager source;
        for (const ParamDescriptor& row : kRows)
            source.CreateParameter(&row);
        if (!compress)
            source.DisableCompression();
        SetValue(source.GetParameter(0), 0.5f);
        SetValue(source.GetParameter(1), 5000.0f);
        SetValue(source.GetParameter(2), -0.5f);
        void* data = nullptr;
        const int32_t size = source.BuildParameterChunk(&data);
        const Bytes good(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);

        int accepted = 0;
        for (const Variant& v : Variants(good, CPropertyManager::kChunkHeaderSize))
        {
            CPropertyManager target;
            for (const ParamDescriptor& row : kRows)
                target.CreateParameter(&row);
            const Bytes before = v.bytes;
            const bool applied =
                target.ReadParameterChunk(v.bytes.data(), static_cast<int32_t>(v.bytes.size()));
            EXPECT_EQ(before, v.bytes) << v.what;
            for (int32_t i = 0; i < target.GetParameterCount(); ++i)
            {
                const CParameter* p = target.GetParameter(i);
                if (!applied)
                {
                    EXPECT_EQ(kRows[i].initialValue, p->value) << v.what;
                }
                EXPECT_GE(p->value, p->min) << v.what;
                EXPECT_LE(p->value, p->max) << v.what;
            }
            accepted += applied ? 1 : 0;
        }
        EXPECT_GT(accepted, 0);
    }
}

} // namespace
