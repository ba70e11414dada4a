// The VST 2.4 adapter around a small product, driven in-process through the effect record as a
// host drives it.

#include "os/byte_order.h"
#include "tests/effect/hosts/vst2/adapter/test_host.h"

#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <thread>

namespace
{

using namespace hosttest;
using P = TestProduct;

constexpr VstInt32 kHostGain = 0, kHostCutoff = 1, kHostMode = 2;

struct Adapter : testing::Test
{
    void SetUp() override { ASSERT_TRUE(host.load()); }
    std::vector<int32_t> cut() const
    {
        std::vector<int32_t> frames;
        for (const SubBlock& s : host.product()->subBlocks)
            frames.push_back(s.frames);
        return frames;
    }
    TestHost host;
};

TEST(AdapterEntry, TheRecordAsTheHostSeesItAndNothingAskedBeforeTheHostHasIt)
{
    TestHost host;
    ASSERT_TRUE(host.load());
    AEffect* e = host.effect;
    EXPECT_EQ(kEffectMagic, e->magic);
    EXPECT_EQ(VstFourCC('H', 'q', '3', 'w'), e->uniqueID);
    EXPECT_EQ(effFlagsHasEditor | effFlagsCanReplacing | effFlagsProgramChunks, e->flags);
    EXPECT_EQ(2, e->numInputs);
    EXPECT_EQ(2, e->numOutputs);
    EXPECT_EQ(1, e->numPrograms);
    EXPECT_EQ(P::kHostCount, e->numParams);
    EXPECT_EQ(1, e->version);
    EXPECT_EQ(P::kLatency, e->initialDelay) << "the latency the product reported while it was made";
    EXPECT_EQ(std::vector<VstInt32>{audioMasterVersion}, host.duringEntry);
    EXPECT_EQ(1, host.product()->sampleRateCalls);
    EXPECT_EQ(std::vector<int32_t>{1024}, host.product()->blockSizes);
    EXPECT_EQ(host.adapter(), host.product()->testEditor.getEffect());

    TestHost noEditor;
    ASSERT_TRUE(noEditor.load(&TestHost::MakeProductWithoutEditor));
    EXPECT_EQ(effFlagsCanReplacing | effFlagsProgramChunks, noEditor.effect->flags);
}

TEST(AdapterEntry, NoEffectWithoutAHostVersionOrAProduct)
{
    TestHost host;
    host.version = 0;
    EXPECT_FALSE(host.load());
    host.version = kVstVersion;
    EXPECT_FALSE(host.load([](TovrikCallback*) -> TovrikOS* { return nullptr; }));
    EXPECT_FALSE(host.load([](TovrikCallback*) -> TovrikOS* { throw std::bad_alloc(); }));
}

TEST_F(Adapter, IdentityCanDoAndPins)
{
    EXPECT_EQ("KRX brusko", host.text(effGetEffectName));
    EXPECT_EQ("Vormex", host.text(effGetVendorString));
    EXPECT_EQ("Kestrunia", host.text(effGetProductString));
    EXPECT_EQ(0x10001, host.dispatch(effGetVendorVersion));
    EXPECT_EQ(2400, host.dispatch(effGetVstVersion));
    EXPECT_EQ(0, host.dispatch(effGetPlugCategory));
    EXPECT_EQ(0, host.dispatch(effGetTailSize));
    struct Case
    {
        const char* text;
        VstIntPtr answer;
    };
    for (const Case& c : {Case{"receiveVstTimeInfo", 1}, Case{"bypass", 1}, Case{"receiveVstMidiEvent", 0},
                          Case{"sendVstEvents", 0}, Case{"", 0}})
    {
        std::string copy = c.text;
        EXPECT_EQ(c.answer, host.dispatch(effCanDo, 0, 0, &copy[0])) << c.text;
    }
    VstPinProperties pin{};
    EXPECT_EQ(1, host.dispatch(effGetInputProperties, 0, 0, &pin));
    EXPECT_EQ(kVstPinIsActive | kVstPinIsStereo, pin.flags);
    EXPECT_EQ(0, host.dispatch(effGetInputProperties, 1, 0, &pin));
    EXPECT_EQ(0, host.dispatch(effGetOutputProperties, 0, 0, &pin));
    EXPECT_EQ("A program name longer th", host.text(effGetProgramName));
    EXPECT_EQ(0, host.dispatch(effString2Parameter, 0, 0, const_cast<char*>("1.0")));
}

TEST_F(Adapter, ParameterTextsByHostIndexBoundedTo24Characters)
{
    EXPECT_EQ("Output Gain Of The Test ", host.text(effGetParamName, kHostGain));
    EXPECT_EQ("x", host.text(effGetParamLabel, kHostGain));
    EXPECT_EQ("1.0", host.text(effGetParamDisplay, kHostGain));
    EXPECT_EQ("Cutoff", host.text(effGetParamName, kHostCutoff));
    EXPECT_EQ("Hz", host.text(effGetParamLabel, kHostCutoff));
    EXPECT_EQ("1000.0", host.text(effGetParamDisplay, kHostCutoff));
    EXPECT_EQ("Mode", host.text(effGetParamName, kHostMode)) << "host index 2 is the fourth parameter";
    EXPECT_EQ("mode 0", host.text(effGetParamDisplay, kHostMode));
    for (VstInt32 missing : {3, -1, 1000})
    {
        EXPECT_EQ("", host.text(effGetParamName, missing));
        EXPECT_EQ("", host.text(effGetParamLabel, missing));
        EXPECT_EQ("", host.text(effGetParamDisplay, missing));
        EXPECT_EQ(0.0f, host.getParameter(missing));
        EXPECT_EQ(0, host.dispatch(effCanBeAutomated, missing));
    }
    EXPECT_EQ(1, host.dispatch(effCanBeAutomated, kHostMode));
}

TEST_F(Adapter, DisplayOfAGivenValueWithBit31)
{
    struct Case
    {
        VstInt32 index;
        float value;
        const char* text;
    };
    const Case cases[] = {
        {kHostCutoff, 1234.5f, "1234.5Hz"},
        {kHostCutoff, 50000.0f, "20000.0Hz"}, // clamped into the range
        {kHostGain, 12.5f, "2.0"},            // the unit text of the parameter is not used
        {kHostMode, 1.0f, "On"},              // nor its own formatter
    };
    for (const Case& c : cases)
    {
        char buffer[64] = {};
        std::memcpy(buffer, &c.value, sizeof c.value);
        host.dispatch(effGetParamDisplay, c.index | TovrikVST::kReadingDisplayBit, 0, buffer);
        EXPECT_STREQ(c.text, buffer) << c.value;
    }
    EXPECT_EQ(1000.0f, host.product()->params[P::kCutoff].value);
    char buffer[64] = {};
    host.dispatch(effGetParamDisplay, 7 | TovrikVST::kReadingDisplayBit, 0, buffer);
    EXPECT_STREQ("", buffer);
}

TEST_F(Adapter, ParameterPropertiesAndTheRangeQueryOfBit31)
{
    VstParameterProperties p;
    std::memset(&p, 0x5A, sizeof p);
    ASSERT_EQ(1, host.dispatch(effGetParameterProperties, kHostCutoff, 0, &p));
    EXPECT_EQ(kHostCutoff, p.displayIndex);
    EXPECT_STREQ("Cutoff Frq", p.label);
    EXPECT_STREQ("Cutoff ", p.shortLabel) << "seven characters and the terminator";
    EXPECT_EQ(0, p.flags);

    std::memset(&p, 0x5A, sizeof p);
    ASSERT_EQ(1,
              host.dispatch(effGetParameterProperties, kHostCutoff | TovrikVST::kReadingDisplayBit, 0, &p));
    const auto* bytes = reinterpret_cast<const uint8_t*>(&p);
    EXPECT_EQ(20.0f, os::LoadFloatLE(bytes + 136));
    EXPECT_EQ(20000.0f, os::LoadFloatLE(bytes + 140));
    EXPECT_EQ(1000.0f, os::LoadFloatLE(bytes + 144));
    EXPECT_EQ(1, bytes[148]);
    for (size_t i = 0; i < sizeof p; ++i)
        EXPECT_TRUE((i >= 136 && i <= 148) || bytes[i] == 0) << "byte " << i;
    EXPECT_EQ(0, host.dispatch(effGetParameterProperties, 3, 0, &p));
    EXPECT_EQ(0, host.dispatch(effGetParameterProperties, 3 | TovrikVST::kReadingDisplayBit, 0, &p));
}

TEST_F(Adapter, WhatTheHostSetsIsWhatItReadsBackAtOnce)
{
    host.start();
    host.setParameter(kHostCutoff, 0.25f);
    const float plain = NormalizedToPlain(&host.product()->params[P::kCutoff], 0.25f);
    EXPECT_NEAR(0.25f, host.getParameter(kHostCutoff), 1e-6f) << "no block has run yet";
    EXPECT_EQ(1000.0f, host.product()->params[P::kCutoff].value);
    char expected[32];
    os::FormatText(expected, sizeof expected, "%.1f", static_cast<double>(plain));
    EXPECT_EQ(expected, host.text(effGetParamDisplay, kHostCutoff));
    host.product()->changes.assign(P::kCount, 0);
    host.process(256);
    EXPECT_EQ(plain, host.product()->params[P::kCutoff].value);
    EXPECT_EQ(1, host.product()->changes[P::kCutoff]);
    EXPECT_NEAR(0.25f, host.getParameter(kHostCutoff), 1e-6f);

    // Out of range and not a number: clamped, refused.
    host.setParameter(kHostGain, 1.5f);
    EXPECT_EQ(1.0f, host.getParameter(kHostGain));
    host.setParameter(kHostGain, std::nanf(""));
    EXPECT_EQ(1.0f, host.getParameter(kHostGain));
    host.process(64);
    EXPECT_EQ(2.0f, host.product()->params[P::kGain].value);
}

TEST_F(Adapter, WhileSuspendedAChangeLandsAtOnce)
{
    host.setParameter(kHostGain, 0.25f);
    EXPECT_EQ(0.5f, host.product()->params[P::kGain].value);
    EXPECT_EQ(1, host.product()->changes[P::kGain]);
}

TEST_F(Adapter, TheStateHoldsWhatTheHostSetEvenWithoutABlock)
{
    host.start();
    host.setParameter(kHostGain, 0.75f);
    std::vector<uint8_t> saved;
    void* data = nullptr;
    const auto before = std::chrono::steady_clock::now();
    const VstIntPtr size = host.dispatch(effGetChunk, 1, 0, &data);
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(1));
    ASSERT_EQ(20, size);
    float gain;
    std::memcpy(&gain, static_cast<uint8_t*>(data) + 4, 4);
    EXPECT_EQ(1.5f, gain) << "resumed, but no block came: the change landed for the state";
    saved.assign(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);

    // Round trip: the chunk restores every value, is not reported as automation, refreshes the host.
    host.setParameter(kHostGain, 0.0f);
    host.setParameter(kHostCutoff, 1.0f);
    host.process(64);
    host.adapter()->beginEdit(P::kGain); // a gesture in progress does not make a load automation
    const size_t automations = host.automation.size();
    const int displays = host.count(audioMasterUpdateDisplay);
    EXPECT_EQ(20, host.dispatch(effSetChunk, 1, static_cast<VstIntPtr>(saved.size()), saved.data()));
    EXPECT_EQ(1.5f, host.product()->params[P::kGain].value);
    EXPECT_EQ(1000.0f, host.product()->params[P::kCutoff].value);
    EXPECT_EQ(0.75f, host.getParameter(kHostGain));
    EXPECT_EQ(automations, host.automation.size());
    EXPECT_EQ(displays + 1, host.count(audioMasterUpdateDisplay));
    host.adapter()->endEdit(P::kGain);
}

TEST_F(Adapter, ChangesPostedBeforeAChunkLoadDoNotOverrideIt)
{
    host.start();
    void* data = nullptr;
    host.dispatch(effGetChunk, 0, 0, &data);
    std::vector<uint8_t> saved(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + 20);
    host.setParameter(kHostGain, 0.0f);
    host.dispatch(effSetChunk, 0, 20, saved.data());
    host.process(128);
    EXPECT_EQ(1.0f, host.product()->params[P::kGain].value);
}

TEST_F(Adapter, SubBlocksOfAbout2Milliseconds)
{
    host.start(44100.0f, 512);
    host.process(512);
    EXPECT_EQ((std::vector<int32_t>{88, 88, 88, 88, 88, 72}), cut());
    host.product()->subBlocks.clear();
    host.process(100);
    EXPECT_EQ(std::vector<int32_t>{100}, cut());
    host.stop();
    host.product()->subBlocks.clear();
    host.start(48000.0f, 512);
    host.process(512);
    EXPECT_EQ((std::vector<int32_t>{96, 96, 96, 96, 96, 32}), cut());
    // Audio passes through the product's gain sample for sample.
    for (size_t i = 0; i < 512; ++i)
        ASSERT_EQ(host.inLeft[i], host.outLeft[i]);
}

// Growing the product's buses would allocate on the audio thread: the block is cut into the
// usual sub-blocks and the product renders what it is handed in the buses it has.
TEST_F(Adapter, ABlockLargerThanDeclaredLeavesTheBlockSizeAlone)
{
    host.start(44100.0f, 256);
    host.product()->blockSizes.clear();
    host.process(1000);
    EXPECT_TRUE(host.product()->blockSizes.empty());
    EXPECT_EQ(256, host.adapter()->getBlockSize());
    EXPECT_EQ((std::vector<int32_t>{88, 88, 88, 88, 88, 88, 88, 88, 88, 88, 88, 32}), cut());
    for (size_t i = 0; i < 1000; ++i)
        ASSERT_EQ(host.inLeft[i], host.outLeft[i]) << i;
}

TEST_F(Adapter, SampleRatesOutsideWhatHostsUseAreRefused)
{
    host.start(44100.0f, 512);
    const int calls = host.product()->sampleRateCalls;
    for (float bad : {0.0f, -44100.0f, std::nanf(""), INFINITY, 0.5f, 999.0f, 1.0e10f, 3.4e38f})
    {
        host.dispatch(effSetSampleRate, 0, 0, nullptr, bad);
        EXPECT_EQ(44100.0f, host.adapter()->getSampleRate()) << bad;
    }
    EXPECT_EQ(calls, host.product()->sampleRateCalls) << "the product never hears of them";
    // The lowest rate taken still cuts whole sub-blocks (of 2 frames).
    host.stop();
    host.start(1000.0f, 16);
    host.product()->subBlocks.clear();
    host.process(16);
    EXPECT_EQ(std::vector<int32_t>(8, 2), cut());
}

TEST_F(Adapter, HostChangesMoveToTheEighthNoteGridWhilePlaying)
{
    struct Case
    {
        bool playing;
        double position;
        size_t firstWithChange;
    };
    // 120 bpm, 44100 Hz: a boundary 200 frames ahead falls before the third sub-block of 88;
    // one 1024 frames ahead lies beyond the block; stopped, changes apply at once.
    const Case cases[] = {{true, 11025.0 - 200.0, 2}, {true, 10000.0, 0}, {false, 11025.0 - 200.0, 0}};
    host.start(44100.0f, 512);
    float gain = 0.0f; // 0.25, 0.5, 0.75: exact through the gain's range
    for (const Case& c : cases)
    {
        host.time.samplePos = c.position;
        host.time.flags = kVstTempoValid | kVstPpqPosValid | (c.playing ? kVstTransportPlaying : 0);
        gain += 0.25f;
        host.setParameter(kHostGain, gain);
        host.product()->subBlocks.clear();
        host.process(512);
        const auto& s = host.product()->subBlocks;
        ASSERT_EQ(6u, s.size());
        for (size_t i = 0; i < s.size(); ++i)
            EXPECT_EQ(i >= c.firstWithChange, s[i].gain == 2.0f * gain) << c.position << " sub-block " << i;
    }
}

TEST_F(Adapter, AChangeSetWhileABlockRunsIsAppliedInTheNextBlock)
{
    host.start();
    host.product()->duringProcess = [&]
    {
        host.product()->duringProcess = nullptr;
        host.setParameter(kHostGain, 0.0f); // another host thread, late in the block
    };
    host.process(512);
    EXPECT_EQ(1.0f, host.product()->params[P::kGain].value);
    EXPECT_EQ(0.0f, host.getParameter(kHostGain));
    host.process(512);
    EXPECT_EQ(0.0f, host.product()->params[P::kGain].value) << "kept, not dropped at the block's end";
}

TEST_F(Adapter, TransportAndTempoReachTheContext)
{
    host.start();
    host.time.ppqPos = 1.25;
    host.time.samplePos = 1234.0;
    host.time.tempo = 0.0; // counts as 120 bpm
    host.time.flags = kVstTransportPlaying | kVstTempoValid | kVstPpqPosValid;
    host.process(176);
    const auto& s = host.product()->subBlocks;
    ASSERT_EQ(2u, s.size());
    EXPECT_EQ(16537, s[0].samplesToNextBeat);
    EXPECT_EQ(16537 - 88, s[1].samplesToNextBeat);
    EXPECT_EQ(1234.0, s[0].samplePosition);
    EXPECT_EQ(1234.0 + 88, s[1].samplePosition);
    EXPECT_TRUE(s[0].playing);

    host.answerTime = false; // the defaults: 120 bpm, stopped
    host.product()->subBlocks.clear();
    host.process(100);
    EXPECT_EQ(120.0f, s[0].tempo);
    EXPECT_FALSE(s[0].playing);
    EXPECT_EQ(0, s[0].samplesToNextBeat);
}

TEST_F(Adapter, AutomationOnlyInsideAGesture)
{
    TestProduct* product = host.product();
    TovrikCallback* callback = host.adapter();
    CParameter& cutoff = product->params[P::kCutoff];
    SetValue(&cutoff, 2000.0f); // the product or a preset, no gesture
    EXPECT_TRUE(host.automation.empty());

    EXPECT_TRUE(callback->beginEdit(P::kMode));
    SetValue(&product->params[P::kMode], 1.0f);
    EXPECT_TRUE(callback->endEdit(P::kMode));
    ASSERT_EQ(1u, host.automation.size());
    EXPECT_EQ(kHostMode, host.automation[0].index) << "reported by host index";
    EXPECT_EQ(1.0f, host.automation[0].value);
    EXPECT_TRUE(host.automation[0].insideEdit);
    EXPECT_EQ((std::vector<std::pair<VstInt32, bool>>{{kHostMode, true}, {kHostMode, false}}), host.edits);
    EXPECT_FALSE(product->params[P::kMode].editing);

    // Not automatable, or not a parameter: no gesture for the host.
    EXPECT_FALSE(callback->beginEdit(P::kHidden));
    EXPECT_FALSE(callback->beginEdit(P::kCount));
    EXPECT_EQ(2u, host.edits.size());

    // A host that sets the reported value again on the same thread is not fed back.
    host.onAutomate = [&](VstInt32 index, float value) { host.setParameter(index, value * 0.5f); };
    callback->beginEdit(P::kGain);
    SetValue(&product->params[P::kGain], 2.0f);
    callback->endEdit(P::kGain);
    EXPECT_EQ(2.0f, product->params[P::kGain].value);
    EXPECT_EQ(1.0f, host.getParameter(kHostGain));
}

TEST_F(Adapter, CallbackAnswersFromTheHost)
{
    TovrikCallback* callback = host.adapter();
    char vendor[64];
    std::memset(vendor, 'x', sizeof vendor);
    EXPECT_TRUE(callback->getHostVendorString(vendor));
    EXPECT_EQ(63u, strnlen(vendor, sizeof vendor)) << "a 64-byte buffer, terminated";
    EXPECT_EQ(7, callback->getHostVendorVersion());
    EXPECT_TRUE(callback->updateDisplay());
    EXPECT_TRUE(callback->setLatency(100));
    EXPECT_EQ(100, host.effect->initialDelay);
    EXPECT_EQ(1, host.count(audioMasterIOChanged));
    EXPECT_TRUE(callback->setOutputPairs(1));
    EXPECT_EQ(2, host.effect->numOutputs);
    EXPECT_FALSE(callback->setInputPairs(-1));
    EXPECT_FALSE(callback->reservedCheck(1));
}

TEST_F(Adapter, BypassResetsOnceAndPassesTheInputDelayedByTheLatency)
{
    host.start();
    host.process(256);
    const int resets = host.product()->resets;
    const size_t processed = host.product()->subBlocks.size();
    EXPECT_EQ(1, host.dispatch(effSetBypass, 0, 1));
    host.setParameter(kHostGain, 0.25f);
    host.process(256);
    EXPECT_EQ(resets + 1, host.product()->resets.load());
    EXPECT_EQ(processed, host.product()->subBlocks.size()) << "the product is not called";
    EXPECT_EQ(0.5f, host.product()->params[P::kGain].value) << "changes are still applied";
    for (size_t i = 0; i < 256; ++i)
    {
        const float expected = i < P::kLatency ? 0.0f : host.inLeft[i - P::kLatency];
        ASSERT_EQ(expected, host.outLeft[i]) << i;
        ASSERT_EQ(-expected, host.outRight[i]) << i;
    }
    host.dispatch(effSetBypass, 0, 0);
    host.process(64);
    EXPECT_EQ(resets + 2, host.product()->resets.load());
    EXPECT_EQ(host.inLeft[10] * 0.5f, host.outLeft[10]);
}

TEST_F(Adapter, SuspendResumeAndTheResetMessageResetTheProduct)
{
    const int resets = host.product()->resets;
    host.start();
    host.stop();
    EXPECT_EQ(resets + 2, host.product()->resets.load());
    EXPECT_EQ(1,
              host.dispatch(effVendorSpecific, VstFourCC('V', 'm', 'e', 'x'), VstFourCC('V', 'R', 'S', 'T')));
    EXPECT_EQ(resets + 3, host.product()->resets.load());
    EXPECT_EQ(0,
              host.dispatch(effVendorSpecific, VstFourCC('V', 'm', 'e', 'y'), VstFourCC('V', 'R', 'S', 'T')));
}

TEST_F(Adapter, TheWheelMessageReachesTheEditor)
{
    for (VstInt32 index : {VstFourCC('s', 't', 'C', 'A'), VstFourCC('s', 't', 'C', 'a')})
        EXPECT_EQ(1, host.dispatch(effVendorSpecific, index, VstFourCC('W', 'h', 'e', 'e'), nullptr, -2.5f));
    EXPECT_EQ(-2.5f, host.product()->testEditor.wheel);
    TestHost noEditor;
    ASSERT_TRUE(noEditor.load(&TestHost::MakeProductWithoutEditor));
    EXPECT_EQ(0, noEditor.dispatch(effVendorSpecific, VstFourCC('s', 't', 'C', 'A'),
                                   VstFourCC('W', 'h', 'e', 'e')));
}

TEST_F(Adapter, MidiEventsReachTheProductInOrder)
{
    VstMidiEvent notes[3] = {};
    VstEvent sysex{};
    sysex.type = kVstSysExType;
    for (int i = 0; i < 3; ++i)
    {
        notes[i].type = kVstMidiType;
        notes[i].byteSize = sizeof(VstMidiEvent);
        notes[i].midiData[0] = static_cast<char>(0x90);
        notes[i].midiData[1] = static_cast<char>(60 + i);
    }
    struct
    {
        VstInt32 numEvents;
        VstIntPtr reserved;
        VstEvent* events[4];
    } list{4,
           0,
           {reinterpret_cast<VstEvent*>(&notes[0]), &sysex, reinterpret_cast<VstEvent*>(&notes[1]),
            reinterpret_cast<VstEvent*>(&notes[2])}};
    EXPECT_EQ(1, host.dispatch(effProcessEvents, 0, 0, &list));
    EXPECT_EQ((std::vector<unsigned char>{0x90, 0x90, 0x90}), host.product()->events);
}

TEST_F(Adapter, TheEditorIdleMessageDrivesTheIdleTimer)
{
    ERect* rect = nullptr;
    ASSERT_EQ(1, host.dispatch(effEditGetRect, 0, 0, &rect));
    EXPECT_EQ(300, rect->right);
    ASSERT_EQ(1, host.dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(0x1234)));
    TestEditor& editor = host.product()->testEditor;
    // Hosts call more often than every 30 ms; the editor gets its idle at the timer's pace.
    EXPECT_EQ(1, host.dispatch(effEditIdle));
    EXPECT_EQ(1, host.dispatch(effEditIdle));
    EXPECT_EQ(1, editor.idles);
    std::this_thread::sleep_for(std::chrono::milliseconds(35));
    host.dispatch(effEditIdle);
    EXPECT_EQ(2, editor.idles);
    const int idles = editor.idles;
    host.adapter()->editorIdle();
    EXPECT_EQ(idles + 1, editor.idles);
    host.dispatch(effEditClose);
    std::this_thread::sleep_for(std::chrono::milliseconds(35));
    host.dispatch(effEditIdle);
    host.dispatch(effEditIdle);
    EXPECT_EQ(idles + 1, editor.idles);
}

TEST_F(Adapter, ProgramsGoToTheProduct)
{
    host.dispatch(effSetProgram, 0, 0);
    EXPECT_EQ(0, host.dispatch(effGetProgram));
    host.dispatch(effSetProgram, 0, 1); // only program 0 exists
    EXPECT_EQ(0, host.dispatch(effGetProgram));
}

} // namespace
