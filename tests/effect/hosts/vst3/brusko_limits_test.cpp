// "KRX brusko.vst3" under what hosts and fuzzing throw at it: sample rates no host uses, blocks
// longer than announced, padded and damaged states, and conversions of values beyond the range.

#include "tests/effect/hosts/vst3/bundle_session.h"
#include "tests/support/counting_allocator.h"

#include "effect/product/parameter_table.h"
#include "os/byte_order.h"

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace
{

using namespace vst3test;
using Bytes = std::vector<uint8_t>;

constexpr int32 kHostParameterCount = 40;
constexpr ParamID kLowPassFreq = Tovrik::kRowLowPassFreq;
constexpr ParamID kLowPassRes = Tovrik::kRowLowPassQ;

class BruskoLimits : public BundleSession
{
protected:
    BruskoLimits() : BundleSession(BRUSKO_BUNDLE) {}

    std::vector<ParamValue> values()
    {
        std::vector<ParamValue> all;
        for (int32 id = 0; id < kHostParameterCount; ++id)
            all.push_back(plugin.controller->getParamNormalized(static_cast<ParamID>(id)));
        return all;
    }

    Bytes state()
    {
        MemoryStream saved;
        EXPECT_EQ(plugin.component->getState(&saved), kResultOk);
        return saved.data;
    }

    // Blocks of 512 frames of noise through an instance, with a resonant low-pass set first.
    static std::vector<float> Render(Vst3Instance& instance)
    {
        ParameterChanges in;
        in.add(kLowPassFreq, 0, 0.6);
        in.add(kLowPassRes, 0, 0.5);
        std::mt19937 random(11);
        std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
        std::vector<float> out;
        for (int blocks = 0; blocks < 40; ++blocks)
        {
            Block block(512);
            for (int32 i = 0; i < 512; ++i)
            {
                block.inL[i] = noise(random);
                block.inR[i] = noise(random);
            }
            EXPECT_EQ(instance.process(block.in, block.out, 512, blocks == 0 ? &in : nullptr, nullptr),
                      kResultOk);
            out.insert(out.end(), block.outL.begin(), block.outL.end());
            out.insert(out.end(), block.outR.begin(), block.outR.end());
        }
        return out;
    }
};

TEST_F(BruskoLimits, RatesNoHostUsesAreRefusedAndChangeNothing)
{
    Vst3Instance reference;
    ASSERT_TRUE(reference.create(module.factory(), cid, &context, &handler)) << reference.error;
    ASSERT_TRUE(reference.start(48000.0, 512)) << reference.error;
    ASSERT_TRUE(plugin.start(48000.0, 512)) << plugin.error;
    // 1e10 Hz would size the limiter's look-ahead line to gigabytes; at 0.5 Hz the ring
    // modulator's output would be NaN. Both are refused before anything changes.
    for (double rate : {1.0e10, 0.5, 999.0, 3.4e38})
    {
        ProcessSetup setup{kRealtime, kSample32, 512, rate};
        EXPECT_EQ(plugin.processor->setupProcessing(setup), kResultFalse) << rate;
    }
    EXPECT_EQ(Render(reference), Render(plugin));
    EXPECT_EQ(reference.release(), 0u);
}

TEST_F(BruskoLimits, ABlockLongerThanAnnouncedRendersWithoutAllocating)
{
    ASSERT_TRUE(plugin.start(44100.0, 512)) << plugin.error;
    Block block(4096);
    std::mt19937 random(5);
    std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
    for (int32 i = 0; i < 4096; ++i)
    {
        block.inL[i] = noise(random);
        block.inR[i] = -block.inL[i];
    }
    ASSERT_EQ(run(block, 512), kResultOk); // the host's own first-block work

    tresult result = kResultFalse;
    int64_t allocations = 0;
    {
        testsupport::AllocationScope scope;
        result = run(block, 4096);
        allocations = scope.heapAllocations();
    }
    EXPECT_EQ(result, kResultOk);
    EXPECT_EQ(allocations, 0);
    double in = 0.0, out = 0.0;
    for (int32 i = 0; i < 4096; ++i)
    {
        ASSERT_TRUE(std::isfinite(block.outL[i]) && std::isfinite(block.outR[i])) << i;
        in += static_cast<double>(block.inL[i]) * block.inL[i];
        out += static_cast<double>(block.outL[i]) * block.outL[i];
    }
    // Wide open at its defaults, the effect passes the noise at about its level.
    EXPECT_NEAR(std::sqrt(out / in), 1.0, 0.1);
}

TEST_F(BruskoLimits, APaddedStateLoadsAndADamagedOneIsRefusedWithoutARestart)
{
    ASSERT_EQ(plugin.controller->setParamNormalized(kLowPassFreq, 0.3), kResultOk);
    ASSERT_EQ(plugin.controller->setParamNormalized(kLowPassRes, 0.7), kResultOk);
    const Bytes saved = state();
    const std::vector<ParamValue> expected = values();
    ASSERT_EQ(plugin.controller->setParamNormalized(kLowPassFreq, 0.9), kResultOk);
    const std::vector<ParamValue> before = values();
    handler.restarts.clear();

    auto framed = [](Bytes body)
    {
        Bytes bytes(4);
        os::StoreI32LE(bytes.data(), static_cast<int32_t>(body.size()));
        bytes.insert(bytes.end(), body.begin(), body.end());
        return bytes;
    };
    const Bytes body(saved.begin() + 4, saved.end());
    Bytes flipped = body;
    flipped[body.size() / 2] ^= 0x04;
    const struct
    {
        const char* what;
        Bytes bytes;
    } refused[] = {
        {"five bytes", {0x01, 0x00, 0x00, 0x00, 0x41}},
        {"garbage of the right length", framed(Bytes(body.size(), 0xC3))},
        {"one payload byte flipped", framed(flipped)},
        {"cut short", framed(Bytes(body.begin(), body.end() - 1))},
    };
    for (const auto& r : refused)
    {
        MemoryStream stream(r.bytes);
        EXPECT_EQ(plugin.component->setState(&stream), kResultFalse) << r.what;
        EXPECT_EQ(values(), before) << r.what;
    }
    EXPECT_TRUE(handler.restarts.empty()) << "a refused state restarts nothing";

    // Padded by the host inside the length it stores: the state is what comes before the padding.
    Bytes padded = body;
    padded.insert(padded.end(), 100, 0);
    MemoryStream stream(framed(padded));
    EXPECT_EQ(plugin.component->setState(&stream), kResultOk);
    EXPECT_EQ(values(), expected);
    EXPECT_EQ(handler.restarts, std::vector<int32>{kParamValuesChanged});
}

TEST_F(BruskoLimits, ConversionsStayInsideTheRange)
{
    const ParamValue nan = std::numeric_limits<double>::quiet_NaN();
    const Tovrik::ParamDescriptor& row = Tovrik::kBruskoParameterTable[Tovrik::kRowLowPassFreq];
    for (ParamValue plain : {1e30, -1e30, nan, std::numeric_limits<double>::infinity()})
    {
        const ParamValue normalized = plugin.controller->plainParamToNormalized(kLowPassFreq, plain);
        EXPECT_TRUE(normalized >= 0.0 && normalized <= 1.0) << plain << " gave " << normalized;
    }
    for (ParamValue normalized : {5.0, -5.0, nan})
    {
        const ParamValue plain = plugin.controller->normalizedParamToPlain(kLowPassFreq, normalized);
        EXPECT_TRUE(plain >= row.min && plain <= row.max) << normalized << " gave " << plain;
    }
    EXPECT_EQ(plugin.controller->normalizedParamToPlain(kLowPassFreq, nan), row.min);
    EXPECT_EQ(plugin.controller->normalizedParamToPlain(kLowPassFreq, 5.0), row.max);
}

} // namespace
