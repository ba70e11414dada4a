#include "effect/framework/chunk_container.h"
#include "effect/framework/property_manager.h"
#include "effect/product/brusko.h"
#include "tests/effect/product/brusko_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace
{

using namespace brusko_test;
using namespace Tovrik;

using Bytes = std::vector<uint8_t>;

// Everything a state restores.
struct State
{
    std::vector<float> values;
    std::string presetName;
    float globalLimiter;
    bool limiterOn;
    int32_t filterMode;

    bool operator==(const State& o) const
    {
        return values == o.values && presetName == o.presetName && globalLimiter == o.globalLimiter &&
               limiterOn == o.limiterOn && filterMode == o.filterMode;
    }
};

State StateOf(CBrusko& product)
{
    State s;
    for (int32_t row = 0; row < product.getParameterCount(); ++row)
        s.values.push_back(product.getParameter(row)->value);
    s.presetName = product.getPresetName();
    s.globalLimiter = product.getGlobalLimiterProperty()->value;
    s.limiterOn = product.isLimiterOn();
    s.filterMode = product.getFilterMode();
    return s;
}

Bytes ChunkOf(CBrusko& product)
{
    void* data = nullptr;
    const int32_t size = product.getChunk(&data);
    if (size <= 0 || data == nullptr)
        return {};
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    return Bytes(bytes, bytes + size);
}

void Load(CBrusko& product, Bytes bytes)
{
    product.setChunk(bytes.empty() ? nullptr : bytes.data(), static_cast<int32_t>(bytes.size()));
}

void SetPresetName(CBrusko& product, const char* name)
{
    std::strcpy(static_cast<char*>(product.getPresetNameProperty()->userData), name);
}

// Every row somewhere inside its range, unlinked, in serial mode.
void Randomize(CBrusko& product, uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int32_t row = 0; row < product.getParameterCount(); ++row)
    {
        if (row == kRowLinkFilters || row == kRowFilterMode)
            continue;
        SkewMap(product.getParameter(row), unit(random), nullptr);
    }
}

// A container of the product's tag with the given chunks.
Bytes Container(const std::vector<std::pair<std::string, Bytes>>& chunks, const char* presetName = nullptr,
                const char* tag = "KRX-brusko-Preset")
{
    ChunkContainer container;
    container.SetTag(tag);
    if (presetName != nullptr)
        container.SetPresetName(presetName);
    for (const auto& chunk : chunks)
        container.AddChunk(chunk.first.c_str(), chunk.second.data(), static_cast<int32_t>(chunk.second.size()));
    void* data = nullptr;
    const int32_t size = container.Build(&data);
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    return Bytes(bytes, bytes + size);
}

Bytes Text(const char* text, size_t size)
{
    return Bytes(reinterpret_cast<const uint8_t*>(text), reinterpret_cast<const uint8_t*>(text) + size);
}

class BruskoStateTest : public ::testing::Test
{
protected:
    std::unique_ptr<CBrusko> product = MakeProduct();
};

TEST_F(BruskoStateTest, FreshStateHoldsParametersLimiterSwitchAndName)
{
    const Bytes chunk = ChunkOf(*product);
    ChunkContainer container;
    container.SetTag("KRX-brusko-Preset");
    ASSERT_EQ(ChunkContainer::kReadDone, container.Read(chunk.data(), static_cast<int32_t>(chunk.size())));
    ASSERT_EQ(3, container.GetEntryCount());
    EXPECT_STREQ("Parameters", container.GetEntry(0)->name);
    EXPECT_STREQ("GLOBAL.LIMITER.ON", container.GetEntry(1)->name);
    EXPECT_EQ(5, container.GetEntry(1)->size);
    EXPECT_EQ(0, std::memcmp("TRUE", container.GetEntry(1)->data, 5));
    EXPECT_STREQ("PresetName", container.GetEntry(2)->name);
    EXPECT_STREQ("Init", reinterpret_cast<const char*>(container.GetEntry(2)->data));

    // The parameter chunk is the table's own.
    CPropertyManager reader;
    RegisterBruskoParameters(&reader, nullptr);
    ASSERT_TRUE(reader.ReadParameterChunk(container.GetEntry(0)->data, container.GetEntry(0)->size));
    for (int32_t row = 0; row < kBruskoParameterCount; ++row)
        EXPECT_EQ(product->getParameter(row)->value, reader.GetParameter(row)->value) << row;
}

TEST_F(BruskoStateTest, PresetStatesLeaveTheGlobalSwitchOut)
{
    product->setWriteGlobalLimiter(0);
    Bytes chunk = ChunkOf(*product);
    ChunkContainer container;
    container.SetTag("KRX-brusko-Preset");
    ASSERT_EQ(ChunkContainer::kReadDone, container.Read(chunk.data(), static_cast<int32_t>(chunk.size())));
    EXPECT_EQ(nullptr, container.FindChunk("GLOBAL.LIMITER.ON", nullptr));
    EXPECT_NE(nullptr, container.FindChunk("Parameters", nullptr));

    // Loading it leaves the global switch as it is.
    product->setWriteGlobalLimiter(1);
    SetValue(product->getGlobalLimiterProperty(), 0.0f, nullptr);
    Load(*product, chunk);
    EXPECT_EQ(0.0f, product->getGlobalLimiterProperty()->value);
    EXPECT_FALSE(product->isLimiterOn());
}

TEST_F(BruskoStateTest, RoundTripRestoresEveryParameterAndProperty)
{
    Randomize(*product, 11);
    SetRow(*product, kRowFilterMode, 1.0f);
    SetRow(*product, kRowLinkFilters, 1.0f);
    SetPresetName(*product, "Evening Sweep");
    SetValue(product->getGlobalLimiterProperty(), 0.0f, nullptr);
    const State saved = StateOf(*product);
    const Bytes chunk = ChunkOf(*product);

    auto other = MakeProduct();
    Load(*other, chunk);
    EXPECT_TRUE(saved == StateOf(*other));
    EXPECT_EQ("Evening Sweep", std::string(other->getPresetName()));
    EXPECT_FALSE(other->isLimiterOn());
    EXPECT_EQ(1, other->getFilterMode());
    // The same state again, byte for byte.
    EXPECT_EQ(chunk, ChunkOf(*other));

    // The host may hand back the very buffer getChunk gave it.
    Randomize(*other, 12);
    void* data = nullptr;
    const int32_t size = product->getChunk(&data);
    product->setChunk(data, size);
    EXPECT_TRUE(saved == StateOf(*product));
}

TEST_F(BruskoStateTest, LoadingNeitherLinksNorSwaps)
{
    auto source = MakeProduct();
    SetRow(*source, kRowFilterMode, 1.0f);
    SetRow(*source, kRowLowPassFreq, 1000.0f);
    SetRow(*source, kRowHighPassFreq, 900.0f);
    SetRow(*source, kRowLinkFilters, 1.0f);
    SetRow(*product, kRowLinkFilters, 1.0f);
    Load(*product, ChunkOf(*source));
    EXPECT_EQ(1000.0f, Row(*product, kRowLowPassFreq));
    EXPECT_EQ(900.0f, Row(*product, kRowHighPassFreq));
    EXPECT_EQ(1, product->getFilterMode());
    // Linked afterwards with the loaded ratio.
    SetRow(*product, kRowLowPassFreq, 2000.0f);
    EXPECT_FLOAT_EQ(1800.0f, Row(*product, kRowHighPassFreq));
}

TEST_F(BruskoStateTest, ShortTruncatedAndForeignStatesChangeNothing)
{
    auto source = MakeProduct();
    Randomize(*source, 21);
    SetPresetName(*source, "Source");
    const Bytes chunk = ChunkOf(*source);
    Randomize(*product, 22);
    SetPresetName(*product, "Kept");
    const State before = StateOf(*product);

    for (size_t length = 0; length < chunk.size(); ++length)
    {
        Load(*product, Bytes(chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(length)));
        ASSERT_TRUE(before == StateOf(*product)) << length;
    }
    product->setChunk(nullptr, 100);
    // The same chunks under another tag.
    Bytes parameters;
    {
        CPropertyManager manager;
        RegisterBruskoParameters(&manager, nullptr);
        void* data = nullptr;
        const int32_t size = manager.BuildParameterChunk(&data);
        parameters.assign(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    }
    Load(*product, Container({{"Parameters", parameters}}, "Foreign", "ppst"));
    EXPECT_TRUE(before == StateOf(*product));
    // A damaged parameter chunk in a sound container refuses the whole state.
    Bytes damaged = parameters;
    damaged.resize(damaged.size() / 2);
    Load(*product, Container({{"Parameters", damaged}, {"GLOBAL.LIMITER.ON", Text("FALSE", 6)}}, "Damaged"));
    EXPECT_TRUE(before == StateOf(*product));
    Load(*product, Container({{"Parameters", Text("KRX brusko", 11)}}, "Damaged"));
    EXPECT_TRUE(before == StateOf(*product));
}

TEST_F(BruskoStateTest, BitFlippedStatesChangeNothing)
{
    auto source = MakeProduct();
    Randomize(*source, 31);
    SetPresetName(*source, "Source");
    const Bytes chunk = ChunkOf(*source);
    const State sourceState = StateOf(*source);
    Randomize(*product, 32);
    SetPresetName(*product, "Kept");
    const State before = StateOf(*product);

    for (size_t bit = 0; bit < chunk.size() * 8; ++bit)
    {
        Bytes flipped = chunk;
        flipped[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
        Load(*product, flipped);
        const State after = StateOf(*product);
        if (after == before)
            continue;
        // A flip that leaves the stored state intact (the header's unused word, a lower version,
        // a compressed bit that decodes to the same bytes) loads that state; no flip loads any
        // other.
        EXPECT_TRUE(after == sourceState) << bit;
        product = MakeProduct();
        Randomize(*product, 32);
        SetPresetName(*product, "Kept");
    }
}

TEST_F(BruskoStateTest, MissingParametersMeanDefaultsAndUnknownKeysAreSkipped)
{
    Randomize(*product, 41);
    Load(*product, Container({{"Other", Text("x", 1)}}, "Only A Name"));
    for (int32_t row = 0; row < kBruskoParameterCount; ++row)
    {
        const CParameter* p = product->getParameter(row);
        EXPECT_EQ(ClampToRange(p, p->defaultValue), p->value) << row;
    }
    EXPECT_STREQ("Only A Name", product->getPresetName());

    CPropertyManager writer;
    writer.SetName("KRX brusko");
    writer.DisableCompression();
    const ParamDescriptor rows[] = {
        {"LOWPASSQ", "", "", "", 0.0f, 1.0f, 0.5f, 0.0f, 1, 0.0f, 1, 2, 1},
        {"NOT A ROW", "", "", "", 0.0f, 10.0f, 7.0f, 0.0f, 1, 0.0f, 1, 77, 1},
    };
    for (const ParamDescriptor& row : rows)
        writer.CreateParameter(&row);
    void* data = nullptr;
    const int32_t size = writer.BuildParameterChunk(&data);
    Randomize(*product, 42);
    Load(*product, Container({{"Parameters", Bytes(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size)}},
                             "Partial"));
    for (int32_t row = 0; row < kBruskoParameterCount; ++row)
    {
        const CParameter* p = product->getParameter(row);
        EXPECT_EQ(row == kRowLowPassQ ? 0.5f : ClampToRange(p, p->defaultValue), p->value) << row;
    }
}

TEST_F(BruskoStateTest, GlobalLimiterChunkIsReadBounded)
{
    struct Case
    {
        Bytes text;
        float expected;
    };
    const Case cases[] = {
        {Text("TRUE", 5), 1.0f}, {Text("TRUEISH", 7), 1.0f}, {Text("TRUE", 4), 1.0f},
        {Text("true", 5), 0.0f}, {Text("FALSE", 6), 0.0f},   {Text("TRU", 3), 0.0f},
        {Text("T", 1), 0.0f},
    };
    for (const Case& c : cases)
    {
        for (float start : {0.0f, 1.0f})
        {
            SetValue(product->getGlobalLimiterProperty(), start, nullptr);
            Load(*product, Container({{"GLOBAL.LIMITER.ON", c.text}}, "Name"));
            EXPECT_EQ(c.expected, product->getGlobalLimiterProperty()->value);
            EXPECT_EQ(c.expected >= 0.5f, product->isLimiterOn());
        }
    }
    // Without the chunk the switch stays as it was, on or off; getChunk writes what it is.
    for (float start : {0.0f, 1.0f})
    {
        SetValue(product->getGlobalLimiterProperty(), start, nullptr);
        Load(*product, Container({{"Other", Text("x", 1)}}, "Name"));
        EXPECT_EQ(start, product->getGlobalLimiterProperty()->value);
        ChunkContainer container;
        container.SetTag("KRX-brusko-Preset");
        const Bytes chunk = ChunkOf(*product);
        ASSERT_EQ(ChunkContainer::kReadDone, container.Read(chunk.data(), static_cast<int32_t>(chunk.size())));
        int32_t size = 0;
        const char* text = static_cast<const char*>(container.FindChunk("GLOBAL.LIMITER.ON", &size));
        ASSERT_NE(nullptr, text);
        EXPECT_STREQ(start >= 0.5f ? "TRUE" : "FALSE", text);
    }
}

TEST_F(BruskoStateTest, PresetNameChunkIsReadBounded)
{
    struct Case
    {
        Bytes text;
        std::string expected;
    };
    const std::string longName(300, 'x');
    const Case cases[] = {
        {Text("Abc", 3), "Abc"},
        {Text("Name\0Junk", 9), "Name"},
        {Text(longName.c_str(), longName.size()), std::string(255, 'x')},
        {Text(longName.c_str(), longName.size() + 1), std::string(255, 'x')},
    };
    for (const Case& c : cases)
    {
        Load(*product, Container({{"PRESETNAME", c.text}}, "Container Name"));
        EXPECT_EQ(c.expected, std::string(product->getPresetName()));
    }
    // Without it the container's own name counts.
    Load(*product, Container({{"Other", Text("x", 1)}}, "Container Name"));
    EXPECT_STREQ("Container Name", product->getPresetName());
}

TEST_F(BruskoStateTest, EmptyPresetNameIsWrittenAsNoName)
{
    SetPresetName(*product, "");
    const Bytes chunk = ChunkOf(*product);
    auto other = MakeProduct();
    Load(*other, chunk);
    EXPECT_STREQ("NoName", other->getPresetName());
    EXPECT_EQ(0, product->getChunk(nullptr));
}

} // namespace
