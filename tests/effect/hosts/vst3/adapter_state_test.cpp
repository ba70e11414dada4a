// The component state of the adapter around the test product: a 32-bit little-endian length, then
// the product's chunk; what is cut short, framed wrongly or foreign changes nothing.

#include "tests/effect/hosts/vst3/bundle_session.h"
#include "tests/effect/hosts/vst3/fixture/test_product.h"

namespace
{

using namespace vst3test;

class AdapterState : public BundleSession
{
protected:
    AdapterState() : BundleSession(FIXTURE_BUNDLE) {}

    std::vector<uint8_t> save()
    {
        MemoryStream stream;
        EXPECT_EQ(plugin.component->getState(&stream), kResultOk);
        return stream.data;
    }

    std::vector<ParamValue> values()
    {
        std::vector<ParamValue> all;
        for (int32 id = 0; id < fixture::kIdCount; ++id)
            all.push_back(plugin.controller->getParamNormalized(id));
        return all;
    }

    static std::vector<uint8_t> Framed(int32 length, const std::vector<uint8_t>& body)
    {
        std::vector<uint8_t> bytes(4);
        for (int i = 0; i < 4; ++i)
            bytes[i] = static_cast<uint8_t>(static_cast<uint32>(length) >> (8 * i));
        bytes.insert(bytes.end(), body.begin(), body.end());
        return bytes;
    }
};

TEST_F(AdapterState, RoundTripWithItsLengthInFront)
{
    ASSERT_EQ(plugin.controller->setParamNormalized(fixture::kIdGain, 0.8), kResultOk);
    ASSERT_EQ(plugin.controller->setParamNormalized(fixture::kIdAmount, 0.1), kResultOk);
    const std::vector<uint8_t> saved = save();
    const int32 chunkSize = 4 + 4 * fixture::kRowCount;
    ASSERT_EQ(saved.size(), static_cast<size_t>(4 + chunkSize));
    EXPECT_EQ(saved[0], chunkSize);
    EXPECT_EQ(saved[1], 0);
    EXPECT_EQ(saved[2], 0);
    EXPECT_EQ(saved[3], 0);
    EXPECT_EQ(std::memcmp(saved.data() + 4, fixture::kStateTag, 4), 0);
    const std::vector<ParamValue> expected = values();

    ASSERT_EQ(plugin.controller->setParamNormalized(fixture::kIdGain, 0.1), kResultOk);
    ASSERT_EQ(plugin.controller->setParamNormalized(fixture::kIdAmount, 0.9), kResultOk);
    handler.restarts.clear();
    // A stream that moves three bytes per call still delivers the whole state.
    MemoryStream stream(saved);
    stream.chunk = 3;
    ASSERT_EQ(plugin.component->setState(&stream), kResultOk);
    EXPECT_EQ(values(), expected);
    ASSERT_EQ(handler.restarts.size(), 1u);
    EXPECT_EQ(handler.restarts[0], kParamValuesChanged);

    // What the host restored is not reported back as if the plug-in had changed it.
    ASSERT_TRUE(plugin.start(44100.0, 256)) << plugin.error;
    Block block(64);
    ParameterChanges out;
    ASSERT_EQ(run(block, 64, nullptr, &out), kResultOk);
    EXPECT_EQ(out.getParameterCount(), 0);
    plugin.stop();

    MemoryStream written;
    written.chunk = 5;
    ASSERT_EQ(plugin.component->getState(&written), kResultOk);
    EXPECT_EQ(written.data, saved);
    EXPECT_EQ(stream.references(), 1);
    EXPECT_EQ(written.references(), 1);
}

TEST_F(AdapterState, WhatIsCutShortFramedWronglyOrForeignChangesNothing)
{
    const std::vector<uint8_t> saved = save();
    const std::vector<uint8_t> body(saved.begin() + 4, saved.end());
    ASSERT_EQ(plugin.controller->setParamNormalized(fixture::kIdGain, 0.3), kResultOk);
    const std::vector<ParamValue> before = values();
    handler.restarts.clear();

    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        int64 readLimit;
        bool sizeable;
        tresult result;
    };
    std::vector<uint8_t> foreign = body;
    foreign[0] = 'X';
    const int32 size = static_cast<int32>(body.size());
    const std::vector<uint8_t> truncated(saved.begin(), saved.end() - 1);
    const Case cases[] = {
        {"empty stream", {}, -1, true, kResultFalse},
        {"half a length", {7, 0}, -1, true, kResultFalse},
        {"stream ends early", saved, static_cast<int64>(saved.size()) - 1, true, kResultFalse},
        {"body cut short", truncated, -1, true, kResultFalse},
        {"body cut short, stream of unknown size", truncated, -1, false, kResultFalse},
        {"negative length", Framed(-5, body), -1, true, kResultFalse},
        {"zero length", Framed(0, body), -1, true, kResultFalse},
        {"length beyond any state", Framed(0x7FFFFFFF, body), -1, false, kResultFalse},
        {"length beyond the stream", Framed(size + 1, body), -1, true, kResultFalse},
        // Framed correctly, but not the product's: the product refuses it, and the host hears so.
        {"foreign chunk", Framed(size, foreign), -1, true, kResultFalse},
        {"shorter chunk", Framed(size - 4, body), -1, true, kResultFalse},
    };
    for (const Case& c : cases)
    {
        MemoryStream stream(c.bytes);
        stream.readLimit = c.readLimit;
        stream.sizeable = c.sizeable;
        stream.seekable = c.sizeable;
        EXPECT_EQ(plugin.component->setState(&stream), c.result) << c.what;
        EXPECT_EQ(values(), before) << c.what;
        EXPECT_EQ(stream.references(), 1) << c.what;
    }
    EXPECT_TRUE(handler.restarts.empty()) << "a refused state restarts nothing";
    EXPECT_EQ(plugin.component->setState(nullptr), kResultFalse);
    EXPECT_EQ(plugin.component->getState(nullptr), kResultFalse);
    EXPECT_EQ(values(), before);
}

TEST_F(AdapterState, TheControllerKeepsNoStateOfItsOwn)
{
    MemoryStream stream;
    EXPECT_EQ(plugin.controller->getState(&stream), kResultFalse);
    EXPECT_TRUE(stream.data.empty());
    MemoryStream saved(save());
    EXPECT_EQ(plugin.controller->setState(&saved), kResultFalse);
    EXPECT_EQ(saved.position, 0);
}

TEST_F(AdapterState, TerminateKeepsTheParametersForTheNextInitialize)
{
    ASSERT_EQ(plugin.controller->setParamNormalized(fixture::kIdGain, 0.8), kResultOk);
    EXPECT_EQ(plugin.component->initialize(&context), kResultFalse) << "a second initialize is refused";
    EXPECT_EQ(plugin.component->terminate(), kResultOk);
    EXPECT_EQ(context.references(), 1);
    EXPECT_EQ(handler.references(), 1);
    EXPECT_EQ(plugin.component->getBusCount(kAudio, kInput), 0);
    EXPECT_EQ(plugin.component->initialize(&context), kResultOk);
    EXPECT_EQ(plugin.controller->getParameterCount(), fixture::kIdCount);
    EXPECT_FLOAT_EQ(plugin.controller->getParamNormalized(fixture::kIdGain), 0.8f);
    EXPECT_EQ(plugin.component->getBusCount(kAudio, kOutput), 1);
    ASSERT_EQ(plugin.controller->setComponentHandler(&handler), kResultOk);
}

} // namespace
