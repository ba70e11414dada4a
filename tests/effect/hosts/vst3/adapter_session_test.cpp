// The adapter around the test product, through the test host: parameters and their texts, buses,
// set-up, processing with the host's changes in and the product's own changes out, gestures and
// state.

#include "tests/effect/hosts/vst3/bundle_session.h"
#include "tests/effect/hosts/vst3/fixture/test_product.h"

#include "os/utf16_text.h"

#include "pluginterfaces/vst/ivstprocesscontext.h"
#include "pluginterfaces/vst/ivstunits.h"
#include "pluginterfaces/vst/vstspeaker.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace
{

using namespace vst3test;

class AdapterSession : public BundleSession
{
protected:
    AdapterSession() : BundleSession(FIXTURE_BUNDLE) {}

    // The plain value of a parameter as the host reads it, through its normalized value.
    float plain(fixture::Id id)
    {
        return static_cast<float>(
            plugin.controller->normalizedParamToPlain(id, plugin.controller->getParamNormalized(id)));
    }

    std::string text(ParamID id, ParamValue value)
    {
        String128 out = {};
        EXPECT_EQ(plugin.controller->getParamStringByValue(id, value, out), kResultOk);
        return ToUtf8(out);
    }

    // Runs one block and forgets what it reported.
    void settle()
    {
        Block block(64);
        ParameterChanges out;
        ASSERT_EQ(run(block, 64, nullptr, &out), kResultOk);
    }

    size_t performEdits() const
    {
        size_t count = 0;
        for (const ComponentHandler::Edit& edit : handler.edits)
            count += edit.kind == ComponentHandler::Edit::kPerform;
        return count;
    }
};

TEST_F(AdapterSession, PublishesTheHostParametersWithTheirInformation)
{
    ASSERT_EQ(plugin.controller->getParameterCount(), fixture::kIdCount);
    // Host index -> row: the hidden row is not published, so ids after it are one row behind.
    const int32 rows[fixture::kIdCount] = {fixture::kRowGain,   fixture::kRowFrequency, fixture::kRowMode,
                                           fixture::kRowAmount, fixture::kRowFollow,    fixture::kRowGesture,
                                           fixture::kRowIdles};
    for (int32 i = 0; i < fixture::kIdCount; ++i)
    {
        const Tovrik::ParamDescriptor& row = fixture::kTable[rows[i]];
        ParameterInfo info;
        ASSERT_EQ(plugin.controller->getParameterInfo(i, info), kResultTrue);
        EXPECT_EQ(info.id, static_cast<ParamID>(i));
        EXPECT_EQ(ToUtf8(info.title), row.longName);
        EXPECT_EQ(ToUtf8(info.shortTitle), row.shortLabel);
        EXPECT_EQ(ToUtf8(info.units), "");
        EXPECT_EQ(info.stepCount, 0);
        EXPECT_EQ(info.unitId, kRootUnitId);
        EXPECT_EQ(info.flags, ParameterInfo::kCanAutomate);
        const float range = row.max - row.min;
        EXPECT_NEAR(plugin.controller->normalizedParamToPlain(i, info.defaultNormalizedValue),
                    row.defaultValue, range * 1e-6)
            << row.key;
        EXPECT_NEAR(plain(static_cast<fixture::Id>(i)), row.initialValue, range * 1e-6) << row.key;
    }
    ParameterInfo info;
    EXPECT_EQ(plugin.controller->getParameterInfo(fixture::kIdCount, info), kResultFalse);
    EXPECT_EQ(plugin.controller->getParameterInfo(-1, info), kResultFalse);
}

TEST_F(AdapterSession, TextsBothWaysArePureConversionsByTheDisplayRules)
{
    struct Case
    {
        fixture::Id id;
        ParamValue value;
        const char* text;
    };
    const Case shown[] = {
        {fixture::kIdGain, 0.5, "+0.00dB"},     {fixture::kIdGain, 0.0, "-oodB"},
        {fixture::kIdGain, 0.25, "-6.02dB"},    {fixture::kIdAmount, 0.75, "+50.00%"},
        {fixture::kIdAmount, 0.25, "-50.00%"},  {fixture::kIdFrequency, 1.0, "22050.0Hz"},
        {fixture::kIdFrequency, 0.0, "40.0Hz"}, {fixture::kIdMode, 1.0, "On"}, // not the row's own "Right"
        {fixture::kIdMode, 0.0, "Off"},         {fixture::kIdIdles, 0.5, "50000"},
        {fixture::kIdAmount, 7.0, "+100.00%"},  {fixture::kIdAmount, -3.0, "-100.00%"},
    };
    for (const Case& c : shown)
        EXPECT_EQ(text(c.id, c.value), c.text) << c.id << " " << c.value;

    // The skewed middle of the frequency, with its unit.
    const double middle = plugin.controller->normalizedParamToPlain(fixture::kIdFrequency, 0.5);
    EXPECT_GT(middle, 40.0);
    EXPECT_LT(middle, 22050.0 / 2);
    char expected[64];
    std::snprintf(expected, sizeof expected, "%.1fHz", middle);
    EXPECT_EQ(text(fixture::kIdFrequency, 0.5), expected);

    // Every text the display makes reads back to (about) the value it came from.
    for (const Case& c : shown)
    {
        if (c.value < 0.0 || c.value > 1.0 || c.id == fixture::kIdIdles)
            continue;
        String128 in = {};
        os::CopyToUtf16(in, 128, c.text);
        ParamValue back = -1.0;
        ASSERT_EQ(plugin.controller->getParamValueByString(c.id, in, back), kResultOk) << c.text;
        EXPECT_NEAR(back, c.value, 1e-4) << c.text;
    }

    struct Parse
    {
        fixture::Id id;
        const char* text;
        tresult result;
        ParamValue value;
    };
    const Parse parsed[] = {
        {fixture::kIdGain, "+0.00", kResultOk, 0.5},     {fixture::kIdGain, "-oo", kResultOk, 0.0},
        {fixture::kIdGain, "+40", kResultOk, 1.0},       {fixture::kIdAmount, "12.5", kResultOk, 0.5625},
        {fixture::kIdAmount, "1e9", kResultOk, 1.0},     {fixture::kIdMode, "on", kResultOk, 1.0},
        {fixture::kIdGain, "abc", kResultFalse, -1.0},   {fixture::kIdGain, "", kResultFalse, -1.0},
        {fixture::kIdMode, "Right", kResultFalse, -1.0},
    };
    const ParamValue before = plugin.controller->getParamNormalized(fixture::kIdAmount);
    for (const Parse& p : parsed)
    {
        String128 in = {};
        os::CopyToUtf16(in, 128, p.text);
        ParamValue value = -1.0;
        EXPECT_EQ(plugin.controller->getParamValueByString(p.id, in, value), p.result) << p.text;
        EXPECT_NEAR(value, p.value, 1e-6) << p.text;
    }
    EXPECT_EQ(plugin.controller->getParamNormalized(fixture::kIdAmount), before)
        << "parsing changed the value";

    String128 out = {};
    String128 in = {};
    ParamValue value = 0.0;
    EXPECT_EQ(plugin.controller->getParamStringByValue(99, 0.5, out), kResultFalse);
    EXPECT_EQ(plugin.controller->getParamValueByString(99, in, value), kResultFalse);
}

TEST_F(AdapterSession, SetParamNormalizedAnswersWhatHappened)
{
    EXPECT_EQ(plugin.controller->setParamNormalized(fixture::kIdAmount, 0.75), kResultOk);
    EXPECT_FLOAT_EQ(plain(fixture::kIdAmount), 0.5f);
    EXPECT_FLOAT_EQ(plain(fixture::kIdFollow), -0.5f) << "the product's handler ran";
    EXPECT_EQ(plugin.controller->setParamNormalized(fixture::kIdGain, 1.5), kResultOk);
    EXPECT_DOUBLE_EQ(plugin.controller->getParamNormalized(fixture::kIdGain), 1.0);
    EXPECT_EQ(
        plugin.controller->setParamNormalized(fixture::kIdGain, std::numeric_limits<double>::quiet_NaN()),
        kResultOk);
    EXPECT_DOUBLE_EQ(plugin.controller->getParamNormalized(fixture::kIdGain), 0.0);
    EXPECT_EQ(plugin.controller->setParamNormalized(fixture::kIdCount, 0.5), kResultFalse);
    EXPECT_EQ(plugin.controller->getParamNormalized(fixture::kIdCount), 0.0);
}

TEST_F(AdapterSession, BusArrangementsOnlyStereo)
{
    SpeakerArrangement stereo = SpeakerArr::kStereo;
    SpeakerArrangement mono = SpeakerArr::kMono;
    SpeakerArrangement two[2] = {SpeakerArr::kStereo, SpeakerArr::kStereo};
    EXPECT_EQ(plugin.processor->setBusArrangements(&stereo, 1, &stereo, 1), kResultTrue);
    EXPECT_EQ(plugin.processor->setBusArrangements(&mono, 1, &mono, 1), kResultFalse);
    EXPECT_EQ(plugin.processor->setBusArrangements(&mono, 1, &stereo, 1), kResultFalse);
    EXPECT_EQ(plugin.processor->setBusArrangements(two, 2, &stereo, 1), kResultFalse);
    EXPECT_EQ(plugin.processor->setBusArrangements(&stereo, 1, two, 2), kResultFalse);
    EXPECT_EQ(plugin.processor->setBusArrangements(nullptr, 0, nullptr, 0), kResultFalse);
    for (BusDirection direction : {kInput, kOutput})
    {
        ASSERT_EQ(plugin.component->getBusCount(kAudio, direction), 1);
        SpeakerArrangement arrangement = 0;
        ASSERT_EQ(plugin.processor->getBusArrangement(direction, 0, arrangement), kResultTrue);
        EXPECT_EQ(arrangement, SpeakerArr::kStereo);
        BusInfo info;
        ASSERT_EQ(plugin.component->getBusInfo(kAudio, direction, 0, info), kResultTrue);
        EXPECT_EQ(ToUtf8(info.name), direction == kInput ? "Stereo In" : "Stereo Out");
        EXPECT_EQ(info.channelCount, 2);
    }
    EXPECT_EQ(plugin.component->getBusCount(kEvent, kInput), 0);
}

TEST_F(AdapterSession, SubBlocksFollowTheSampleRateAndARefusedSetupChangesNothing)
{
    ASSERT_TRUE(plugin.start(44100.0, 1024)) << plugin.error;
    {
        Block block(512);
        ASSERT_EQ(run(block, 512), kResultOk);
        for (int32 i = 0; i < 512; ++i)
        {
            ASSERT_EQ(block.outR[i], i < 440 ? 88.0f : 72.0f) << i;
            ASSERT_EQ(block.outL[i], 1.0f) << i;
        }
        Block small(100);
        ASSERT_EQ(run(small, 100), kResultOk);
        EXPECT_EQ(small.outR[99], 100.0f) << "a block under two sub-blocks is one piece";
    }

    ProcessSetup wide{kRealtime, kSample64, 1024, 96000.0};
    EXPECT_EQ(plugin.processor->setupProcessing(wide), kResultFalse);
    // No rate, or one outside 1 kHz..1 MHz, is refused whole.
    for (double rate : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
                        0.0, 0.5, 999.0, 1.0e6 + 1.0, 1.0e10})
    {
        ProcessSetup broken{kRealtime, kSample32, 1024, rate};
        EXPECT_EQ(plugin.processor->setupProcessing(broken), kResultFalse) << rate;
    }
    {
        Block block(512);
        ASSERT_EQ(run(block, 512), kResultOk);
        EXPECT_EQ(block.outR[0], 88.0f) << "the refused rate reached the adapter";
    }

    plugin.stop();
    ASSERT_TRUE(plugin.start(48000.0, 256)) << plugin.error;
    Block block(256);
    ASSERT_EQ(run(block, 256), kResultOk);
    EXPECT_EQ(block.outR[0], 96.0f);
    EXPECT_EQ(block.outR[255], 64.0f);

    // Above the announced maximum the block is rendered all the same, in the usual sub-blocks.
    Block large(257);
    EXPECT_EQ(run(large, 257), kResultOk);
    EXPECT_EQ(large.outL[0], 1.0f);
    EXPECT_EQ(large.outR[0], 96.0f);
    EXPECT_EQ(large.outR[256], 65.0f);
    plugin.stop();
}

TEST_F(AdapterSession, BlocksWithoutAudioSucceedAndTouchNothing)
{
    ASSERT_TRUE(plugin.start(44100.0, 256)) << plugin.error;
    Block block(64);
    EXPECT_EQ(run(block, 0), kResultOk);
    EXPECT_EQ(plugin.process(nullptr, nullptr, 64, nullptr, nullptr), kResultOk);
    float* nullChannels[2] = {nullptr, nullptr};
    EXPECT_EQ(plugin.process(nullChannels, block.out, 64, nullptr, nullptr), kResultOk);
    EXPECT_EQ(plugin.process(block.in, nullChannels, 64, nullptr, nullptr), kResultOk);
    EXPECT_EQ(block.outL[0], Block::kUntouched);
    EXPECT_EQ(block.outR[63], Block::kUntouched);

    // One channel where two are needed is no audio either.
    StereoBlockData mono(block.in, block.out, 64);
    mono.input.numChannels = 1;
    ProcessData& data = mono.data;
    EXPECT_EQ(plugin.processor->process(data), kResultOk);
    EXPECT_EQ(block.outL[0], Block::kUntouched);
    data.symbolicSampleSize = kSample64;
    mono.input.numChannels = 2;
    EXPECT_EQ(plugin.processor->process(data), kResultFalse) << "64-bit buffers are not read as 32-bit ones";
    EXPECT_EQ(block.outL[0], Block::kUntouched);
    data.numSamples = -1;
    data.symbolicSampleSize = kSample32;
    EXPECT_EQ(plugin.processor->process(data), kResultFalse);
    plugin.stop();
}

TEST_F(AdapterSession, TheLastPointOfEachHostQueueAppliesFromTheStartOfTheBlock)
{
    ASSERT_TRUE(plugin.start(44100.0, 512)) << plugin.error;
    ParameterChanges in;
    in.add(fixture::kIdGain, 0, 1.0);
    in.add(fixture::kIdGain, 100, 0.0);
    in.add(fixture::kIdGain, 300, 0.25); // gain 0.5
    Block block(512);
    ASSERT_EQ(run(block, 512, &in), kResultOk);
    for (int32 i = 0; i < 512; ++i)
        ASSERT_EQ(block.outL[i], 0.5f) << i;
    EXPECT_EQ(in.queueReferencesHeld(), 0);

    // Changes without audio wait for the next block with audio.
    in.clear();
    in.add(fixture::kIdGain, 0, 0.375); // gain 0.75
    in.add(77, 0, 0.5);                 // not a parameter: ignored
    EXPECT_EQ(plugin.process(nullptr, nullptr, 0, &in, nullptr), kResultOk);
    ASSERT_EQ(run(block, 512), kResultOk);
    EXPECT_EQ(block.outL[0], 0.75f);
    EXPECT_EQ(block.outL[511], 0.75f);
    EXPECT_FLOAT_EQ(plain(fixture::kIdGain), 0.75f);
    plugin.stop();
}

TEST_F(AdapterSession, ReportsTheProductsOwnChangesAndNeverEchoesTheHost)
{
    ASSERT_TRUE(plugin.start(44100.0, 512)) << plugin.error;
    Block block(128);

    // A fresh instance has made no change: the host reads its values itself, and a host that
    // records automation must not take them for the user's.
    ParameterChanges out;
    ASSERT_EQ(run(block, 128, nullptr, &out), kResultOk);
    EXPECT_EQ(out.getParameterCount(), 0);

    // The host automates Amount: the product moves Follow, which the host hears of; Amount itself
    // is not sent back.
    ParameterChanges in;
    in.add(fixture::kIdAmount, 0, 0.9);
    in.add(fixture::kIdAmount, 64, 0.75); // +0.5
    out.clear();
    ASSERT_EQ(run(block, 128, &in, &out), kResultOk);
    EXPECT_EQ(out.find(fixture::kIdAmount), nullptr) << "the host's own change was echoed";
    ParamValue follow = -1.0;
    ASSERT_TRUE(OnlyPoint(out, fixture::kIdFollow, &follow));
    EXPECT_DOUBLE_EQ(follow, 0.25);
    EXPECT_EQ(out.getParameterCount(), 1);

    // The same through the controller.
    ASSERT_EQ(plugin.controller->setParamNormalized(fixture::kIdAmount, 0.5), kResultOk);
    out.clear();
    ASSERT_EQ(run(block, 128, nullptr, &out), kResultOk);
    EXPECT_EQ(out.find(fixture::kIdAmount), nullptr);
    ASSERT_TRUE(OnlyPoint(out, fixture::kIdFollow, &follow));
    EXPECT_DOUBLE_EQ(follow, 0.5);

    // A host without room for a queue loses nothing: the value goes out with a later block.
    ASSERT_EQ(plugin.controller->setParamNormalized(fixture::kIdAmount, 1.0), kResultOk);
    out.clear();
    out.acceptNewQueues = false;
    ASSERT_EQ(run(block, 128, nullptr, &out), kResultOk);
    EXPECT_EQ(out.getParameterCount(), 0);
    out.acceptNewQueues = true;
    ASSERT_EQ(run(block, 128, nullptr, &out), kResultOk);
    ASSERT_TRUE(OnlyPoint(out, fixture::kIdFollow, &follow));
    EXPECT_DOUBLE_EQ(follow, 0.0);
    EXPECT_EQ(out.queueReferencesHeld(), 0);

    // Nothing went through the component handler from the audio thread.
    EXPECT_EQ(performEdits(), 0u);
    plugin.stop();
}

TEST_F(AdapterSession, AGestureInTheEditorWinsOverTheHost)
{
    ASSERT_TRUE(plugin.start(44100.0, 512)) << plugin.error;
    settle();
    handler.edits.clear();

    // The product begins a gesture on Amount (row 4, host index 3) and drags it: the drag
    // reaches the host inside the gesture, on the thread that began it.
    ASSERT_EQ(plugin.controller->setParamNormalized(fixture::kIdGesture, 1.0), kResultOk);
    ASSERT_EQ(handler.edits.size(), 2u);
    EXPECT_EQ(handler.edits[0].kind, ComponentHandler::Edit::kBegin);
    EXPECT_EQ(handler.edits[0].id, static_cast<ParamID>(fixture::kIdAmount));
    EXPECT_EQ(handler.edits[1].kind, ComponentHandler::Edit::kPerform);
    EXPECT_EQ(handler.edits[1].id, static_cast<ParamID>(fixture::kIdAmount));
    EXPECT_DOUBLE_EQ(handler.edits[1].value, 0.75);

    // The host's automation of Amount is ignored while the user holds it.
    ParameterChanges in;
    in.add(fixture::kIdAmount, 0, 0.0);
    ParameterChanges out;
    Block block(128);
    ASSERT_EQ(run(block, 128, &in, &out), kResultOk);
    EXPECT_FLOAT_EQ(plain(fixture::kIdAmount), fixture::kDragValue);
    ParamValue value = -1.0;
    EXPECT_EQ(out.find(fixture::kIdAmount), nullptr) << "the host knows the drag already: no echo";
    ASSERT_TRUE(OnlyPoint(out, fixture::kIdFollow, &value));
    EXPECT_DOUBLE_EQ(value, 0.25);
    EXPECT_EQ(out.find(fixture::kIdGesture), nullptr);

    ASSERT_EQ(plugin.controller->setParamNormalized(fixture::kIdGesture, 0.0), kResultOk);
    ASSERT_EQ(handler.edits.size(), 3u);
    EXPECT_EQ(handler.edits[2].kind, ComponentHandler::Edit::kEnd);
    EXPECT_EQ(handler.edits[2].id, static_cast<ParamID>(fixture::kIdAmount));
    EXPECT_EQ(performEdits(), 1u);

    // Released, Amount follows the host again.
    ASSERT_EQ(run(block, 128, &in, nullptr), kResultOk);
    EXPECT_FLOAT_EQ(plain(fixture::kIdAmount), -1.0f);
    plugin.stop();
}

TEST_F(AdapterSession, TransportOfTheHostIsReadOnlyWhereItIsValid)
{
    ASSERT_TRUE(plugin.start(44100.0, 512)) << plugin.error;
    Vst::ProcessContext transport{};
    transport.state = Vst::ProcessContext::kPlaying; // tempo and positions not marked valid
    transport.tempo = std::numeric_limits<double>::quiet_NaN();
    transport.projectTimeMusic = std::numeric_limits<double>::infinity();
    Block block(256);
    EXPECT_EQ(run(block, 256, nullptr, nullptr, &transport), kResultOk);
    EXPECT_EQ(block.outL[0], 1.0f);
    transport.state |= Vst::ProcessContext::kTempoValid | Vst::ProcessContext::kProjectTimeMusicValid;
    transport.tempo = 1e300;
    EXPECT_EQ(run(block, 256, nullptr, nullptr, &transport), kResultOk);
    plugin.stop();
}

} // namespace
