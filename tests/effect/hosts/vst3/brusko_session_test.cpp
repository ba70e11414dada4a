// "KRX brusko.vst3" through the test host: its 40 parameters and their texts, buses, the product's
// own changes reported and the host's never echoed, state, the editor view, and audio equal
// sample for sample to the audio of its VST 2.4 plug-in for the same changes.

#include "tests/effect/hosts/vst3/bundle_session.h"
#include "tests/host/vst2/vst2_plugin.h"
#include "tests/host/vst3/view_host.h"
#include "tests/support/home_sandbox.h"

#include "effect/editor/brusko_editor.h"
#include "effect/framework/chunk_container.h"
#include "effect/product/brusko.h"
#include "effect/product/parameter_table.h"
#include "os/byte_order.h"
#include "os/utf16_text.h"

#include "pluginterfaces/vst/vstspeaker.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

namespace
{

using namespace vst3test;
using Tovrik::kBruskoParameterTable;

constexpr int32 kHostParameterCount = 40;

// Host index (VST 3 id) -> row of the table: every row but the one that is not automatable.
int32 RowOf(int32 id)
{
    int32 seen = -1;
    for (int32 row = 0; row < Tovrik::kBruskoParameterCount; ++row)
    {
        if (kBruskoParameterTable[row].automatable && ++seen == id)
            return row;
    }
    return -1;
}

class BruskoSession : public BundleSession
{
protected:
    BruskoSession() : BundleSession(BRUSKO_BUNDLE) {}

    std::string text(ParamID id, ParamValue value)
    {
        String128 out = {};
        EXPECT_EQ(plugin.controller->getParamStringByValue(id, value, out), kResultOk);
        return ToUtf8(out);
    }

    ParamValue normalizedOf(int32 row, float plain)
    {
        return plugin.controller->plainParamToNormalized(static_cast<ParamID>(IdOf(row)), plain);
    }

    static int32 IdOf(int32 row)
    {
        for (int32 id = 0; id < kHostParameterCount; ++id)
            if (RowOf(id) == row)
                return id;
        return -1;
    }
};

TEST_F(BruskoSession, FortyParametersAsTheTableGivesThem)
{
    ASSERT_EQ(plugin.controller->getParameterCount(), kHostParameterCount);
    EXPECT_EQ(RowOf(32), Tovrik::kRowRatePrePost);
    EXPECT_EQ(RowOf(33), Tovrik::kRowLimitRelease) << "the rate flip row is not the host's";
    for (int32 id = 0; id < kHostParameterCount; ++id)
    {
        const Tovrik::ParamDescriptor& row = kBruskoParameterTable[RowOf(id)];
        ParameterInfo info;
        ASSERT_EQ(plugin.controller->getParameterInfo(id, info), kResultTrue);
        EXPECT_EQ(info.id, static_cast<ParamID>(id));
        EXPECT_EQ(ToUtf8(info.title), row.longName) << row.key;
        EXPECT_EQ(ToUtf8(info.shortTitle), row.shortLabel) << row.key;
        EXPECT_EQ(ToUtf8(info.units), "") << row.key;
        EXPECT_EQ(info.stepCount, 0) << row.key;
        EXPECT_EQ(info.flags, ParameterInfo::kCanAutomate) << row.key;
        // Two rows have defaults outside their range; the host gets the nearest end.
        const double range = row.max - row.min;
        const double defaultValue = std::min(std::max(row.defaultValue, row.min), row.max);
        EXPECT_GE(info.defaultNormalizedValue, 0.0) << row.key;
        EXPECT_LE(info.defaultNormalizedValue, 1.0) << row.key;
        EXPECT_NEAR(plugin.controller->normalizedParamToPlain(id, info.defaultNormalizedValue), defaultValue,
                    range * 1e-5)
            << row.key;
    }
    ParameterInfo info;
    EXPECT_EQ(plugin.controller->getParameterInfo(kHostParameterCount, info), kResultFalse);
}

TEST_F(BruskoSession, TextsBothWays)
{
    using namespace Tovrik;
    const int32 gain = IdOf(kRowInputGain);
    const int32 lowPass = IdOf(kRowLowPassFreq);
    const int32 resonance = IdOf(kRowLowPassQ);
    const int32 slope = IdOf(kRowLowPassSlope);
    const int32 mode = IdOf(kRowFilterMode);
    const int32 release = IdOf(kRowLimitRelease);
    EXPECT_EQ(text(gain, 0.5), "+0.00dB");
    EXPECT_EQ(text(gain, 0.0), "-oodB");
    EXPECT_EQ(text(lowPass, 1.0), "22050.0Hz");
    EXPECT_EQ(text(resonance, 0.5), "50.00%");
    EXPECT_EQ(text(slope, 0.0), "1");
    EXPECT_EQ(text(mode, 1.0), "On");
    EXPECT_EQ(text(release, 0.0), "1.0ms");

    struct Parse
    {
        int32 id;
        const char* text;
        tresult result;
        ParamValue value;
    };
    const Parse cases[] = {
        {gain, "+0.00dB", kResultOk, 0.5},      {gain, "-oo", kResultOk, 0.0},
        {lowPass, "22050.0Hz", kResultOk, 1.0}, {lowPass, "1", kResultOk, 0.0},
        {resonance, "25%", kResultOk, 0.25},    {mode, "On", kResultOk, 1.0},
        {gain, "loud", kResultFalse, -1.0},
    };
    const ParamValue before = plugin.controller->getParamNormalized(gain);
    for (const Parse& c : cases)
    {
        String128 in = {};
        os::CopyToUtf16(in, 128, c.text);
        ParamValue value = -1.0;
        EXPECT_EQ(plugin.controller->getParamValueByString(c.id, in, value), c.result) << c.text;
        EXPECT_NEAR(value, c.value, 1e-6) << c.text;
    }
    EXPECT_EQ(plugin.controller->getParamNormalized(gain), before);

    // Every parameter's text of a few positions reads back to about the same position.
    for (int32 id = 0; id < kHostParameterCount; ++id)
    {
        const Tovrik::ParamDescriptor& row = kBruskoParameterTable[RowOf(id)];
        if (row.displayType == 13 || row.displayType == 8)
            continue; // whole numbers and switches show only steps
        for (ParamValue v : {0.0, 0.3, 1.0})
        {
            String128 shown = {};
            ASSERT_EQ(plugin.controller->getParamStringByValue(id, v, shown), kResultOk);
            ParamValue back = -1.0;
            ASSERT_EQ(plugin.controller->getParamValueByString(id, shown, back), kResultOk) << row.key;
            EXPECT_NEAR(plugin.controller->normalizedParamToPlain(id, back),
                        plugin.controller->normalizedParamToPlain(id, v), (row.max - row.min) * 0.01 + 0.05)
                << row.key << " " << ToUtf8(shown);
        }
    }
}

TEST_F(BruskoSession, BusArrangements)
{
    SpeakerArrangement stereo = SpeakerArr::kStereo;
    SpeakerArrangement mono = SpeakerArr::kMono;
    SpeakerArrangement surround = SpeakerArr::k51;
    EXPECT_EQ(plugin.processor->setBusArrangements(&stereo, 1, &stereo, 1), kResultTrue);
    EXPECT_EQ(plugin.processor->setBusArrangements(&mono, 1, &mono, 1), kResultFalse);
    EXPECT_EQ(plugin.processor->setBusArrangements(&surround, 1, &surround, 1), kResultFalse);
    EXPECT_EQ(plugin.processor->setBusArrangements(&stereo, 1, nullptr, 0), kResultFalse);
    SpeakerArrangement arrangement = 0;
    ASSERT_EQ(plugin.processor->getBusArrangement(kInput, 0, arrangement), kResultTrue);
    EXPECT_EQ(arrangement, SpeakerArr::kStereo);
    ASSERT_EQ(plugin.processor->getBusArrangement(kOutput, 0, arrangement), kResultTrue);
    EXPECT_EQ(arrangement, SpeakerArr::kStereo);
}

TEST_F(BruskoSession, ReportsTheLinkedCutoffButNotTheHostsOwnChanges)
{
    using namespace Tovrik;
    ASSERT_TRUE(plugin.start(44100.0, 512)) << plugin.error;
    Block block(256);
    ParameterChanges out;
    ASSERT_EQ(run(block, 256, nullptr, &out), kResultOk);
    EXPECT_EQ(out.getParameterCount(), 0) << "a fresh instance has changed nothing";

    const int32 lowPass = IdOf(kRowLowPassFreq);
    const int32 highPass = IdOf(kRowHighPassFreq);
    const int32 link = IdOf(kRowLinkFilters);
    ParameterChanges in;
    in.add(highPass, 0, normalizedOf(kRowHighPassFreq, 200.0f));
    in.add(lowPass, 0, normalizedOf(kRowLowPassFreq, 8000.0f));
    out.clear();
    ASSERT_EQ(run(block, 256, &in, &out), kResultOk);
    EXPECT_EQ(out.getParameterCount(), 0) << "the host's changes were echoed";

    in.clear();
    in.add(link, 0, 1.0);
    out.clear();
    ASSERT_EQ(run(block, 256, &in, &out), kResultOk);
    EXPECT_EQ(out.getParameterCount(), 0);

    // With the filters linked, the host's low-pass cutoff moves the high-pass one.
    in.clear();
    in.add(lowPass, 0, normalizedOf(kRowLowPassFreq, 4000.0f));
    in.add(lowPass, 100, normalizedOf(kRowLowPassFreq, 2000.0f));
    out.clear();
    ASSERT_EQ(run(block, 256, &in, &out), kResultOk);
    EXPECT_EQ(out.find(lowPass), nullptr);
    ParamValue value = -1.0;
    ASSERT_TRUE(OnlyPoint(out, highPass, &value));
    EXPECT_NEAR(plugin.controller->normalizedParamToPlain(highPass, value), 50.0, 0.05);
    EXPECT_EQ(out.getParameterCount(), 1);
    EXPECT_EQ(out.queueReferencesHeld(), 0);
    EXPECT_EQ(in.queueReferencesHeld(), 0);
    for (const ComponentHandler::Edit& edit : handler.edits)
        EXPECT_NE(edit.kind, ComponentHandler::Edit::kPerform);
    plugin.stop();
}

TEST_F(BruskoSession, StateRoundTripWithItsLength)
{
    using namespace Tovrik;
    const int32 lowPass = IdOf(kRowLowPassFreq);
    const int32 slope = IdOf(kRowHighPassSlope);
    ASSERT_EQ(plugin.controller->setParamNormalized(lowPass, 0.4), kResultOk);
    ASSERT_EQ(plugin.controller->setParamNormalized(slope, 1.0), kResultOk);
    MemoryStream saved;
    ASSERT_EQ(plugin.component->getState(&saved), kResultOk);
    ASSERT_GT(saved.data.size(), 4u + ChunkContainer::kHeaderSize);
    EXPECT_EQ(os::LoadU32LE(saved.data.data()), saved.data.size() - 4);
    std::vector<ParamValue> expected;
    for (int32 id = 0; id < kHostParameterCount; ++id)
        expected.push_back(plugin.controller->getParamNormalized(id));

    ASSERT_EQ(plugin.controller->setParamNormalized(lowPass, 0.9), kResultOk);
    ASSERT_EQ(plugin.controller->setParamNormalized(slope, 0.0), kResultOk);
    const std::vector<ParamValue> changed = [&]
    {
        std::vector<ParamValue> all;
        for (int32 id = 0; id < kHostParameterCount; ++id)
            all.push_back(plugin.controller->getParamNormalized(id));
        return all;
    }();

    // Cut short, or another plug-in's bytes behind a right length: nothing changes.
    std::vector<uint8_t> foreign = saved.data;
    foreign[4 + 10] ^= 0x5A;
    std::vector<uint8_t> truncated(saved.data.begin(), saved.data.end() - 1);
    for (auto* bytes : {&truncated, &foreign})
    {
        MemoryStream stream(*bytes);
        plugin.component->setState(&stream);
        for (int32 id = 0; id < kHostParameterCount; ++id)
            ASSERT_EQ(plugin.controller->getParamNormalized(id), changed[id]) << id;
    }
    MemoryStream cut(truncated);
    EXPECT_EQ(plugin.component->setState(&cut), kResultFalse);

    saved.rewind();
    ASSERT_EQ(plugin.component->setState(&saved), kResultOk);
    for (int32 id = 0; id < kHostParameterCount; ++id)
        EXPECT_EQ(plugin.controller->getParamNormalized(id), expected[id]) << id;
    MemoryStream again;
    ASSERT_EQ(plugin.component->getState(&again), kResultOk);
    EXPECT_EQ(again.data, saved.data);
}

TEST_F(BruskoSession, EditorViewWithAndWithoutARunLoop)
{
    for (RunLoopSource source : {RunLoopSource::kFrame, RunLoopSource::kNone})
    {
        ViewHost host(source);
        std::string error;
        if (!host.open(600, 520, &error))
            GTEST_SKIP() << error << " (run the tests under xvfb-run)";
        const bool offered = source != RunLoopSource::kNone;
        IPlugView* view = plugin.controller->createView(ViewType::kEditor);
        ASSERT_NE(view, nullptr);
        ViewRect size;
        ASSERT_EQ(view->getSize(&size), kResultTrue);
        EXPECT_EQ(size.getWidth(), CBruskoEditor::kWidth);
        EXPECT_EQ(size.getHeight(), CBruskoEditor::kHeight);
        view->setFrame(&host.frame);
        ASSERT_EQ(view->attached(host.window->parentHandle(), kPlatformTypeX11EmbedWindowID), kResultOk);
        // The editor opens its frame's window in the host's window itself, with or without a run loop.
        EXPECT_EQ(host.window->childWindows().size(), 1u);
        EXPECT_EQ(host.runLoop.timerCount(), offered ? 1u : 0u);
        const int calls = host.runLoop.timerCalls();
        host.runLoop.pump(100);
        EXPECT_EQ(host.runLoop.timerCalls() > calls, offered);
        EXPECT_EQ(view->removed(), kResultOk);
        EXPECT_TRUE(host.window->childWindows().empty());
        view->setFrame(nullptr);
        EXPECT_EQ(host.leftBehind(), "");
        EXPECT_EQ(view->release(), 0u);
    }
}

// --- Audio equal to the VST 2.4 adapter's

uint32_t gNoise = 0x12345678u;
float Noise()
{
    gNoise ^= gNoise << 13;
    gNoise ^= gNoise >> 17;
    gNoise ^= gNoise << 5;
    return static_cast<float>(static_cast<int32_t>(gNoise)) * (0.5f / 2147483648.0f);
}

TEST_F(BruskoSession, AudioEqualsTheVst2PluginsForTheSameChanges)
{
    using namespace Tovrik;
    ASSERT_TRUE(plugin.start(44100.0, 1024)) << plugin.error;
    // "KRX brusko.so" in the VST 2.4 test host, which plays nothing at 120 beats per minute.
    testhost::HostOptions options;
    options.blockSize = 1024;
    std::string error;
    const std::unique_ptr<testhost::Vst2Plugin> vst2 =
        testhost::Vst2Plugin::Load(BRUSKO_VST2_PLUGIN, options, &error);
    ASSERT_TRUE(vst2) << error;
    vst2->setSampleRate(44100.0);
    vst2->setBlockSize(1024);
    vst2->resume();
    // The same transport as the VST 2.4 host's: stopped at the start, 120 beats per minute.
    Vst::ProcessContext transport{};
    transport.sampleRate = 44100.0;
    transport.tempo = 120.0;
    transport.state = Vst::ProcessContext::kTempoValid | Vst::ProcessContext::kProjectTimeMusicValid;

    // Blocks of different lengths, each with the host's changes for it (host id, normalized).
    struct Step
    {
        int32 frames;
        std::vector<std::pair<int32, float>> changes;
    };
    const std::vector<Step> script = {
        {512, {{IdOf(kRowLowPassFreq), 0.45f}, {IdOf(kRowLowPassQ), 0.7f}}},
        {512, {}},
        {100, {{IdOf(kRowLowPassSlope), 1.0f}, {IdOf(kRowHighPassFreq), 0.3f}}},
        {1024, {{IdOf(kRowInputGain), 0.8f}}},
        {333, {{IdOf(kRowLinkFilters), 1.0f}}},
        {512, {{IdOf(kRowLowPassFreq), 0.6f}}},
        {512, {{IdOf(kRowFilterMode), 1.0f}}},
        {700, {{IdOf(kRowOutputGain), 0.3f}, {IdOf(kRowHighPassQ), 0.5f}}},
        {1, {}},
        {512, {{IdOf(kRowHighPassSlope), 0.0f}}},
    };
    bool changedSound = false;
    for (const Step& step : script)
    {
        Block viaVst3(step.frames);
        Block viaVst2(step.frames);
        for (int32 i = 0; i < step.frames; ++i)
        {
            viaVst3.inL[i] = viaVst2.inL[i] = Noise();
            viaVst3.inR[i] = viaVst2.inR[i] = Noise();
        }
        ParameterChanges in;
        for (const auto& change : step.changes)
        {
            // An earlier point of the same block that the last one replaces.
            in.add(change.first, 0, 1.0 - change.second);
            in.add(change.first, step.frames - 1, change.second);
            vst2->setParameter(change.first, change.second);
        }
        ASSERT_EQ(run(viaVst3, step.frames, &in, nullptr, &transport), kResultOk);
        vst2->processBlock(viaVst2.in, viaVst2.out, step.frames);
        for (int32 i = 0; i < step.frames; ++i)
        {
            ASSERT_EQ(viaVst3.outL[i], viaVst2.outL[i]) << "block of " << step.frames << ", frame " << i;
            ASSERT_EQ(viaVst3.outR[i], viaVst2.outR[i]) << "block of " << step.frames << ", frame " << i;
        }
        ASSERT_NE(viaVst3.outL[0], Block::kUntouched);
        for (int32 i = 0; i < step.frames; ++i)
            changedSound = changedSound || viaVst3.outL[i] != viaVst3.inL[i];
    }
    EXPECT_TRUE(changedSound) << "the effect did nothing to compare";
    vst2->suspend();
    plugin.stop();
}

} // namespace
