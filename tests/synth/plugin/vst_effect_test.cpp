// The plug-in object against the recording engine, driven through its AEffect record as a host
// drives it: the entry, the set-up at resume, the cutting of host blocks into sub-blocks, the
// events of a block at their offsets, the host's tempo, parameters, suspend during a block,
// double precision, editors, bad event lists, and no allocation on the audio thread.

#include "os/module.h"
#include "sdk/vst2/plugin_entry.h"
#include "synth/editor/gui_editor.h"
#include "synth/plugin/vst_effect.h"
#include "tests/support/counting_allocator.h"
#include "tests/synth/plugin/recording_engine.h"
#include "tests/synth/plugin/test_host.h"

#include <cmath>
#include <gtest/gtest.h>
#include <utility>

namespace
{

using namespace synthtest;
using OSVEL::CVSTEffect;
using OSVEL::EventRecord;
using Pair = std::pair<int32_t, int32_t>;

// Drives the plug-in through its AEffect record and judges it by the list of calls that the
// recording engine keeps in order of arrival. A test sends events or sets parameters, renders host
// blocks, and then compares sub-blocks, events or tempo calls filtered from that list. The engine
// works in sub-blocks of at most 128 frames, and the position within one carries over from one
// host block to the next. Tests that depend on the position therefore start from Running or count
// the frames rendered since the start. The host's answers are shared state that must be in place
// before the call that asks for them.
std::vector<Pair> SubBlocks(const RecordingEngine& engine)
{
    std::vector<Pair> found;
    for (const EngineCall& c : engine.Calls(EngineCall::kSubBlock))
        found.push_back({c.first, c.second});
    return found;
}

// The MIDI events the engine received: (buffer index, packed message).
std::vector<Pair> MidiDispatched(const RecordingEngine& engine)
{
    std::vector<Pair> found;
    for (const EngineCall& c : engine.Calls(EngineCall::kDispatch))
        if (c.event.type == OSVEL::kMidiEvent)
            found.push_back({c.first, c.event.data});
    return found;
}

// The parameter events the engine received: (index, value).
std::vector<std::pair<int32_t, float>> ParametersDispatched(const RecordingEngine& engine)
{
    std::vector<std::pair<int32_t, float>> found;
    for (const EngineCall& c : engine.Calls(EngineCall::kDispatch))
        if (c.event.type == OSVEL::kParameterEvent)
            found.push_back({c.event.data, c.event.value});
    return found;
}

// A plug-in that has been resumed and has rendered one whole sub-block, so that the values
// sent at resume are through and the next block starts a sub-block; the engine's records
// start empty.
struct Running
{
    explicit Running(VstInt32 blockSize = 512, float rate = 44100.0f)
    {
        plugin.start(rate, blockSize);
        // One sub-block is 128 frames, or the announced block if that is shorter: 128 for a block
        // size of 512, 64 for one of 64. The render also uses up the first tempo message, so later
        // call counts do not include it.
        plugin.render(std::min<VstInt32>(blockSize, CVSTEffect::kMaxSubBlock));
        plugin.engine().calls.clear();
    }
    TestPlugin plugin;
};

TEST(SynthPlugin, TheEntryGivesNothingToAHostWithoutAVersion)
{
    // No TestPlugin is made here, so the shared host answers are put back to their defaults by
    // hand before one is changed.
    Answers() = HostAnswers();
    Answers().version = 0;
    EXPECT_EQ(nullptr, CVSTEffect::CreateInstance(&HostCallback, RecordingParts()));
    EXPECT_EQ(nullptr, CVSTEffect::CreateInstance(nullptr, RecordingParts()));
}

TEST(SynthPlugin, AnAllocationFailureInTheEntryGivesNull)
{
    Answers() = HostAnswers();
    // Binds the recording parts, because CallEntry takes a function whose one argument is the host
    // callback.
    const auto create = [](audioMasterCallback audioMaster)
    { return CVSTEffect::CreateInstance(audioMaster, RecordingParts()); };
    // Each round lets a later allocation fail, starting with the first. The round in which none
    // fails has gone past the last allocation of the entry, so every failure point has been tried
    // by then.
    int64_t failAt = 1;
    for (;; ++failAt)
    {
        AEffect* effect = nullptr;
        bool failed = false;
        {
            // The failure is armed only around the entry call; allocations by the test framework's
            // own checks would otherwise be counted too.
            testsupport::FailingAllocation failing(failAt);
            effect = vst2::CallEntry(create, &HostCallback);
            failed = failing.fired();
        }
        if (!failed)
        {
            ASSERT_NE(nullptr, effect);
            // The round that succeeds leaves a live plug-in, and closing it through the dispatcher
            // releases it.
            effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
            break;
        }
        // The sanitizer build's leak check sees whatever a failure left behind.
        EXPECT_EQ(nullptr, effect) << "allocation " << failAt;
        // Ends the search if the failure keeps firing, as the loop has no other limit.
        ASSERT_LT(failAt, 1000);
    }
    EXPECT_GT(failAt, 1) << "making the plug-in allocates";
}

TEST(SynthPlugin, ConstructionSetsUpTheRecordOnlyForAHost)
{
    TestPlugin plugin;
    const AEffect* e = plugin.effect();
    ASSERT_NE(nullptr, e);
    EXPECT_EQ(0x1131, e->flags);
    EXPECT_EQ(0, e->numInputs);
    EXPECT_EQ(2, e->numOutputs);
    EXPECT_EQ(CVSTEffect::kUniqueId, e->uniqueID);
    // Asserted, so that the static_cast on the next line is reached only with an editor of that
    // type.
    ASSERT_NE(nullptr, dynamic_cast<VSTGUI::CGuiEditor*>(plugin.object().getEditor()));
    EXPECT_FALSE(static_cast<VSTGUI::CGuiEditor*>(plugin.object().getEditor())->IsOpen());
    EXPECT_EQ(0, plugin.dispatch(effEditOpen, 0, 0, nullptr)) << "the editor has no window yet";

    // Identifier 8: the folder of the library the code is in, here the test program's.
    const std::string path = os::ModulePath();
    // The expected folder keeps its final slash: "/a/b/test" gives "/a/b/".
    EXPECT_EQ(path.substr(0, path.rfind('/') + 1), plugin.object().Values().PluginFolder());

    // Without a host callback the SDK's defaults stay; the editor still attaches itself.
    CVSTEffect bare(nullptr, RecordingParts());
    // Made directly with no host callback, so the steps that depend on a host are skipped: one
    // input instead of none, two flags and another identifier.
    const AEffect* b = bare.getAeffect();
    EXPECT_EQ(effFlagsHasEditor | effFlagsCanReplacing, b->flags);
    EXPECT_EQ(1, b->numInputs);
    EXPECT_EQ(2, b->numOutputs);
    EXPECT_NE(CVSTEffect::kUniqueId, b->uniqueID);
}

TEST(SynthPlugin, ProgramsStartAsInitAndSelectWithinTheBank)
{
    TestPlugin plugin;
    CVSTEffect& object = plugin.object();
    char text[kPluginTextBufferSize] = {};
    // The first program, one in the middle and the last.
    for (VstInt32 p : {0, 255, 511})
    {
        ASSERT_TRUE(object.getProgramNameIndexed(0, p, text));
        EXPECT_STREQ("Init", text) << p;
    }
    for (VstInt32 p : {-1, 512})
        EXPECT_FALSE(object.getProgramNameIndexed(0, p, text)) << p;
    // A selection outside the bank is ignored here and the current program stays. Identifier 0
    // behaves differently and goes to the opposite end of the bank.
    for (VstInt32 p : {512, -1})
    {
        object.setProgram(p);
        EXPECT_EQ(0, object.getProgram()) << p;
    }
    char name[] = "A name longer than thirty-two characters";
    object.setProgramName(name);
    // The bank keeps 32 characters of the name; the host's shorter text below is cut from that.
    EXPECT_STREQ("A name longer than thirty-two ch", object.Bank().Name(0));
    object.getProgramName(text);
    EXPECT_STREQ("A name longer than thirt", text) << "24 characters for the host";

    object.setParameter(5, 0.7f);
    object.setProgram(3);
    EXPECT_EQ(3, object.getProgram());
    // The 0.7 was set while program 0 was current, so selecting 3 must not carry it along, and the
    // bank must still hold it for program 0.
    EXPECT_EQ(0.0f, object.getParameter(5)) << "program 3 keeps its own values";
    EXPECT_EQ(0.7f, object.Bank().Value(0, 5));
}

TEST(SynthPlugin, ResumeBuildsTheGraphOnlyWhenRateOrBlockLengthChange)
{
    struct Case
    {
        float rate;
        VstInt32 blockSize;
        size_t builds; // after this resume
        int32_t blockLength;
    };
    // The graph depends on the rate and on the sub-block length, not on the announced size: going
    // from 512 to 256 leaves the length at 128 and builds nothing, while 64 shortens it and builds
    // again. A block size of 0 or a rate of 0 or NAN leaves the graph and its length as they were.
    const Case steps[] = {
        {44100.0f, 512, 1, 128}, {44100.0f, 512, 1, 128}, {44100.0f, 256, 1, 128},
        {48000.0f, 256, 2, 128}, {48000.0f, 64, 3, 64},   {48000.0f, 0, 3, 64},
        {0.0f, 64, 3, 64},       {NAN, 64, 3, 64},        {48000.0f, 1, 4, 1},
    };
    TestPlugin plugin;
    RecordingEngine& engine = plugin.engine();
    EXPECT_EQ(0u, engine.Count(EngineCall::kBuild)) << "no graph before the first resume";
    size_t resets = 0;
    for (const Case& s : steps)
    {
        plugin.start(s.rate, s.blockSize);
        EXPECT_EQ(s.builds, engine.Count(EngineCall::kBuild)) << s.rate << " " << s.blockSize;
        EXPECT_EQ(s.blockLength, engine.BlockLength());
        // NAN > 0 is false, so a rate of NAN counts as invalid here along with 0.
        if (s.blockSize >= 1 && s.rate > 0.0f)
            ++resets;
        EXPECT_EQ(resets, engine.Count(EngineCall::kResetVoicesAndKnobs)) << "every valid resume resets";
        // Suspended after every step, so that the next start is a resume again.
        plugin.dispatch(effMainsChanged, 0, 0);
    }
}

TEST(SynthPlugin, ResumeSendsEveryParameterAtTheStartOfTheNextBlock)
{
    TestPlugin plugin;
    // Set before the resume, so its own change and the resume's full set meet in one block. The
    // exact count below shows that parameter 42 is still sent just once.
    plugin.object().setParameter(42, 0.25f);
    plugin.start();
    plugin.render(64);
    const auto sent = ParametersDispatched(plugin.engine());
    ASSERT_EQ(static_cast<size_t>(OSVEL::kParameterCount), sent.size());
    for (int32_t i = 0; i < OSVEL::kParameterCount; ++i)
    {
        EXPECT_EQ(i, sent[static_cast<size_t>(i)].first);
        // Events arrive in index order and carry the stored values, including the 0.25 set above.
        EXPECT_EQ(plugin.object().getParameter(i), sent[static_cast<size_t>(i)].second);
    }
    for (const EngineCall& c : plugin.engine().Calls(EngineCall::kDispatch))
        EXPECT_EQ(0, c.first);
}

TEST(SynthPlugin, ProcessingBeforeAValidResumeIsSilent)
{
    struct Case
    {
        float rate;
        VstInt32 blockSize;
        bool failBuild;
    };
    // Three ways to end up without a graph: no block length, no rate, and a build that fails
    // although both are valid.
    for (const Case& c : {Case{44100.0f, 0, false}, Case{0.0f, 512, false}, Case{44100.0f, 512, true}})
    {
        TestPlugin plugin;
        plugin.engine().failBuild = c.failBuild;
        // A suspend before any resume must be harmless too.
        plugin.dispatch(effMainsChanged, 0, 0);
        plugin.render(100); // before any resume
        plugin.renderDouble(100);
        plugin.start(c.rate, c.blockSize);
        // A note waiting in the queue must not reach an engine that has no graph; the dispatch
        // count below stays 0.
        plugin.sendMidi({{0, 0x90, 60, 100}});
        plugin.render(100);
        for (float v : plugin.left())
            ASSERT_EQ(0.0f, v);
        plugin.renderDouble(100);
        for (double v : plugin.rightDouble())
            ASSERT_EQ(0.0, v);
        EXPECT_EQ(0u, plugin.engine().Count(EngineCall::kSubBlock));
        EXPECT_EQ(0u, plugin.engine().Count(EngineCall::kDispatch));
        // Blocks that were answered with silence are not counted.
        EXPECT_EQ(0, plugin.object().BlockCount());
    }
}

TEST(SynthPlugin, HostBlocksAreCutIntoSubBlocksThatRunOnAcrossBlocks)
{
    struct Case
    {
        VstInt32 blockSize; // announced
        std::vector<VstInt32> blocks;
        std::vector<Pair> subBlocks;
    };
    // In the first case 100 frames leave 28 open in a 128-frame sub-block; the second block fills
    // those and starts a new one with the remaining 72. In the case announced as 64, a block of
    // 100 is longer than announced and is still rendered, as 64 and 36. Lengths of 0 and -5
    // produce nothing and do not move the position.
    const Case cases[] = {
        {512, {100, 100}, {{0, 100}, {100, 28}, {0, 72}}},
        {512, {300}, {{0, 128}, {0, 128}, {0, 44}}},
        {512, {128, 1, 255}, {{0, 128}, {0, 1}, {1, 127}, {0, 128}}},
        {64, {64, 100}, {{0, 64}, {0, 64}, {0, 36}}},
        {100, {100, 50, 50}, {{0, 100}, {0, 50}, {50, 50}}},
        {1, {3}, {{0, 1}, {0, 1}, {0, 1}}},
        {512, {0, -5, 2}, {{0, 2}}},
    };
    for (const Case& c : cases)
    {
        TestPlugin plugin;
        plugin.start(44100.0f, c.blockSize);
        RecordingEngine& engine = plugin.engine();
        engine.calls.clear();
        std::vector<float> output;
        for (VstInt32 frames : c.blocks)
        {
            plugin.render(frames);
            // A block without frames adds nothing to the expected signal.
            if (frames > 0)
                output.insert(output.end(), plugin.left().begin(), plugin.left().end());
        }
        EXPECT_EQ(c.subBlocks, SubBlocks(engine)) << "block size " << c.blockSize;
        // The host's output is the rendered signal, frame for frame, in order.
        ASSERT_EQ(static_cast<size_t>(engine.Rendered()), output.size());
        // Sample i of the joined output must be sample i of the engine's signal, so a frame lost,
        // repeated or swapped at a cut shows up at its exact place.
        for (size_t i = 0; i < output.size(); ++i)
            ASSERT_EQ(RenderedSample(static_cast<int64_t>(i)), output[i]) << i;
    }
}

TEST(SynthPlugin, EventsReachTheEngineAtTheirOffsetInTheirSubBlock)
{
    struct Case
    {
        VstInt32 firstBlock; // rendered before, moves the sub-block position
        VstInt32 frames;
        std::vector<int32_t> times;
        // (sub-block number in this block, buffer index) of each event, in the order taken
        std::vector<Pair> taken;
    };
    // Offsets count from the start of the host block, buffer indices from the start of the
    // sub-block. Without a first block, 150 is index 150 - 128 = 22 in sub-block 1. After a first
    // block of 100 frames, offset 10 is index 110, 27 is the last index, 127, and 28 opens the
    // next sub-block at 0.
    const Case cases[] = {
        {0, 300, {150}, {{1, 22}}},
        {0, 300, {0, 127, 128, 299}, {{0, 0}, {0, 127}, {1, 0}, {2, 43}}},
        {100, 100, {10, 27, 28, 50}, {{0, 110}, {0, 127}, {1, 0}, {1, 22}}},
        // An event at the block's length plays on its last frame; a later one is dropped.
        {0, 100, {100, 101, 5000}, {{0, 99}}},
        {0, 300, {300}, {{2, 43}}},
    };
    for (const Case& c : cases)
    {
        Running running;
        TestPlugin& plugin = running.plugin;
        if (c.firstBlock > 0)
            plugin.render(c.firstBlock);
        RecordingEngine& engine = plugin.engine();
        engine.calls.clear();
        std::vector<Midi> midi;
        // Each event has a note of its own, starting at 60.
        for (size_t i = 0; i < c.times.size(); ++i)
            midi.push_back({c.times[i], 0x90, static_cast<uint8_t>(60 + i), 100});
        plugin.sendMidi(midi);
        plugin.render(c.frames);
        std::vector<Pair> taken;
        // Starts at -1 because an event is dispatched before the sub-block it belongs to is
        // rendered: what is seen before the first render call belongs to number 0, hence the + 1
        // below.
        int32_t subBlock = -1;
        for (const EngineCall& call : engine.calls)
        {
            if (call.kind == EngineCall::kSubBlock)
                ++subBlock;
            else if (call.kind == EngineCall::kDispatch)
                taken.push_back({subBlock + 1, call.first});
        }
        EXPECT_EQ(c.taken, taken) << "first block " << c.firstBlock << ", block " << c.frames;
        // Nothing is left for the next block.
        engine.calls.clear();
        plugin.render(c.frames);
        EXPECT_EQ(0u, engine.Count(EngineCall::kDispatch));
    }
}

TEST(SynthPlugin, MidiIsQueuedInTimeOrderWithItsDataBytesKeptTo7Bits)
{
    Running running;
    TestPlugin& plugin = running.plugin;
    using OSVEL::PackMidi;
    // Out of order on purpose. The expected list is sorted by time, and the two events at 10 keep
    // the order in which they were sent.
    plugin.sendMidi({{10, 0x90, 60, 100},
                     {10, 0x91, 61, 101},
                     {5, 0x80, 62, 0},
                     {7, 0xF8, 0, 0},   // a clock: system messages are not queued
                     {7, 0xF0, 1, 2},   // nor the start of a system exclusive message
                     {-1, 0x90, 63, 1}, // before the block: dropped
                     {20, 0xB0, 0xBC, 0xFF},
                     {20, 0xE5, 0x80, 0x7F}});
    plugin.render(64);
    // The top bit of a data byte is dropped, so 0xBC becomes 0x3C, 0xFF becomes 0x7F and 0x80
    // becomes 0. The status byte keeps its channel.
    EXPECT_EQ((std::vector<Pair>{{5, PackMidi(0x80, 62, 0)},
                                 {10, PackMidi(0x90, 60, 100)},
                                 {10, PackMidi(0x91, 61, 101)},
                                 {20, PackMidi(0xB0, 0x3C, 0x7F)},
                                 {20, PackMidi(0xE5, 0x00, 0x7F)}}),
              MidiDispatched(plugin.engine()));
}

TEST(SynthPlugin, MalformedEventListsAreRefusedEntryByEntry)
{
    Running running;
    TestPlugin& plugin = running.plugin;
    RecordingEngine& engine = plugin.engine();
    // Null lists and impossible counts.
    EXPECT_EQ(0, plugin.dispatch(effProcessEvents, 0, 0, nullptr));
    VstEvents empty{};
    // A negative count is treated as an empty list: the call is answered with 1, whereas a null
    // list is answered with 0.
    empty.numEvents = -3;
    EXPECT_EQ(1, plugin.dispatch(effProcessEvents, 0, 0, &empty));

    // One list: a null entry, a system exclusive record, a record too small for its data, and
    // the one good note between them.
    VstMidiEvent records[4] = {};
    // Every record starts as a valid note 64 and is then spoiled in one respect. If a bad one got
    // through, it would appear as note 64, while the good one is changed to 65.
    for (VstMidiEvent& r : records)
    {
        r.type = kVstMidiType;
        r.byteSize = sizeof(VstMidiEvent);
        r.midiData[0] = static_cast<char>(0x90);
        r.midiData[1] = 64;
        r.midiData[2] = 90;
    }
    records[0].type = kVstSysExType;
    records[1].byteSize = 8;
    records[3].midiData[1] = 65;
    records[3].deltaFrames = 3;
    // VstEvents declares room for two pointers, so the storage is made longer by hand. It is
    // filled with zeros, which makes the entries that are not set below, 2, 4 and 5, null.
    std::vector<uint8_t> storage(sizeof(VstEvents) + 6 * sizeof(VstEvent*), 0);
    auto* list = reinterpret_cast<VstEvents*>(storage.data());
    list->numEvents = 6;
    // The host allocates the pointers past the two the record declares.
    auto** entries = reinterpret_cast<VstEvent**>(storage.data() + offsetof(VstEvents, events));
    entries[0] = reinterpret_cast<VstEvent*>(&records[0]);
    entries[1] = reinterpret_cast<VstEvent*>(&records[1]);
    entries[3] = reinterpret_cast<VstEvent*>(&records[3]);
    EXPECT_EQ(1, plugin.dispatch(effProcessEvents, 0, 0, list));
    plugin.render(32);
    EXPECT_EQ((std::vector<Pair>{{3, OSVEL::PackMidi(0x90, 65, 90)}}), MidiDispatched(engine));
}

TEST(SynthPlugin, BeyondTheQueuesRecordsTheNewestEventsAreDropped)
{
    Running running;
    TestPlugin& plugin = running.plugin;
    std::vector<Midi> midi;
    // The velocity tells repeats of a pitch apart: events 0 and 128 both have pitch 0, but
    // velocities 1 and 2. That way the check sees exactly which events were kept.
    for (int i = 0; i < 600; ++i)
        midi.push_back({i % 100, 0x90, static_cast<uint8_t>(i % 128), static_cast<uint8_t>(1 + i / 128)});
    plugin.sendMidi(midi);
    // Earliest in time but last to arrive. The order of arrival decides what is dropped, so this
    // one does not get in.
    plugin.sendMidi({{0, 0x80, 1, 0}});
    plugin.object().setParameter(3, 0.5f); // waits for the next block instead of being lost
    plugin.render(128);
    const auto taken = MidiDispatched(plugin.engine());
    ASSERT_EQ(static_cast<size_t>(OSVEL::EventQueue::kCapacity), taken.size());
    std::vector<Pair> expected;
    for (int i = 0; i < OSVEL::EventQueue::kCapacity; ++i)
        expected.push_back({i % 100, OSVEL::PackMidi(0x90, static_cast<uint8_t>(i % 128),
                                                     static_cast<uint8_t>(1 + i / 128))});
    // The sort has to be stable: frame 0 alone receives events 0, 100, 200, 300, 400 and 500, and
    // they must stay in that order.
    std::stable_sort(expected.begin(), expected.end(),
                     [](const Pair& a, const Pair& b) { return a.first < b.first; });
    EXPECT_EQ(expected, taken) << "the first 512 to arrive, in time order";
    // MIDI filled the whole queue, so the parameter change found no place in this block.
    EXPECT_TRUE(ParametersDispatched(plugin.engine()).empty());
    plugin.engine().calls.clear();
    plugin.render(128);
    EXPECT_EQ((std::vector<std::pair<int32_t, float>>{{3, 0.5f}}), ParametersDispatched(plugin.engine()));
}

TEST(SynthPlugin, ParameterChangesAreClampedStoredAndQueuedNewestFirst)
{
    Running running;
    TestPlugin& plugin = running.plugin;
    CVSTEffect& object = plugin.object();
    struct Case
    {
        std::vector<float> set;
        float stored;
    };
    // Several changes between two blocks reach the engine as one event with the latest value: 0.2
    // and then 0.4 gives a single 0.4. NAN is stored as 0 and INFINITY as 1, so no value outside 0
    // to 1 is kept or sent.
    const Case cases[] = {
        {{0.2f, 0.4f}, 0.4f}, {{1.5f}, 1.0f}, {{-0.2f}, 0.0f}, {{NAN}, 0.0f}, {{0.3f, INFINITY}, 1.0f},
    };
    for (const Case& c : cases)
    {
        plugin.engine().calls.clear();
        for (float v : c.set)
            plugin.effect()->setParameter(plugin.effect(), 5, v);
        EXPECT_EQ(c.stored, plugin.effect()->getParameter(plugin.effect(), 5));
        plugin.render(16);
        EXPECT_EQ((std::vector<std::pair<int32_t, float>>{{5, c.stored}}),
                  ParametersDispatched(plugin.engine()))
            << c.set.front();
    }

    // Indices outside the table answer 0 and an empty text and change nothing.
    plugin.engine().calls.clear();
    for (VstInt32 index : {-1, 243, 0x7FFFFFFF})
    {
        object.setParameter(index, 0.5f);
        EXPECT_EQ(0.0f, object.getParameter(index));
        for (VstInt32 opcode : {effGetParamName, effGetParamLabel, effGetParamDisplay})
        {
            // Filled beforehand, so that an empty result proves the call wrote a terminator and
            // did not simply leave the buffer alone.
            char text[64] = "unchanged";
            plugin.dispatch(opcode, index, 0, text);
            EXPECT_STREQ("", text) << index << " " << opcode;
        }
    }
    plugin.render(16);
    EXPECT_EQ(0u, plugin.engine().Count(EngineCall::kDispatch));
}

TEST(SynthPlugin, AValueSetBeforeANoteArrivesFirstAndOneSetDuringABlockWaitsForTheNext)
{
    Running running;
    TestPlugin& plugin = running.plugin;
    RecordingEngine& engine = plugin.engine();
    plugin.object().setParameter(46, 1.0f);
    plugin.sendMidi({{0, 0x90, 60, 100}});
    bool setOnce = false;
    // Runs once per sub-block, twice for the 256 frames below; the flag limits the change to the
    // first of them.
    engine.onSubBlock = [&](int32_t, int32_t)
    {
        if (!setOnce)
            plugin.object().setParameter(9, 0.7f);
        setOnce = true;
    };
    plugin.render(256);
    // One parameter event and one note, nothing else. The tempo does not appear, because the
    // render in Running has already sent it.
    ASSERT_EQ(2u, engine.calls.size() - engine.Count(EngineCall::kSubBlock));
    EXPECT_EQ(EngineCall::kDispatch, engine.calls[0].kind);
    // The value and the note fall on the same frame, so their order matters: the note must start
    // with the new value already set.
    EXPECT_EQ(OSVEL::kParameterEvent, engine.calls[0].event.type);
    EXPECT_EQ(46, engine.calls[0].event.data);
    EXPECT_EQ(OSVEL::kMidiEvent, engine.calls[1].event.type);
    EXPECT_EQ((std::vector<std::pair<int32_t, float>>{{46, 1.0f}}), ParametersDispatched(engine))
        << "the change made during the block is not taken by it";
    engine.calls.clear();
    plugin.render(64);
    EXPECT_EQ((std::vector<std::pair<int32_t, float>>{{9, 0.7f}}), ParametersDispatched(engine));
    EXPECT_EQ(0, engine.Calls(EngineCall::kDispatch)[0].first) << "at the start of the next block";
}

TEST(SynthPlugin, TheHostTempoIsSentWhenItChangesAndOnlyWhenTheHostVouchesForIt)
{
    struct Case
    {
        bool answer;
        VstInt32 flags;
        double tempo;
        float sent;
    };
    // Whatever cannot be used falls back to 120. The flag must be set and the tempo positive and
    // finite, also as a float: 1e300 is finite as a double but too large for a float.
    const Case cases[] = {
        {true, kVstTempoValid | kVstPpqPosValid, 140.0, 140.0f},
        {true, kVstTempoValid, 87.5, 87.5f},
        {true, kVstPpqPosValid, 140.0, 120.0f}, // not valid
        {true, kVstTempoValid, 0.0, 120.0f},
        {true, kVstTempoValid, -90.0, 120.0f},
        {true, kVstTempoValid, NAN, 120.0f},
        {true, kVstTempoValid, INFINITY, 120.0f},
        {true, kVstTempoValid, 1e300, 120.0f},
        {false, 0, 0.0, 120.0f},
    };
    for (const Case& c : cases)
    {
        TestPlugin plugin;
        plugin.start();
        // Set after the start and before the first render, because the tempo is asked for when a
        // block is processed.
        Answers().answerTime = c.answer;
        Answers().time.flags = c.flags;
        Answers().time.tempo = c.tempo;
        plugin.render(100);
        plugin.render(100); // the same tempo is not sent again
        const auto tempi = plugin.engine().Calls(EngineCall::kTempo);
        // The first block sends a tempo even when it is the fallback, and the second adds none.
        ASSERT_EQ(1u, tempi.size()) << c.tempo;
        EXPECT_EQ(c.sent, tempi[0].value) << c.tempo;
        EXPECT_EQ(0, tempi[0].first);
        // A change is sent at the sub-block position where the next block starts.
        Answers().answerTime = true;
        Answers().time.flags = kVstTempoValid;
        Answers().time.tempo = 133.0;
        plugin.render(10);
        const auto later = plugin.engine().Calls(EngineCall::kTempo);
        ASSERT_EQ(2u, later.size());
        EXPECT_EQ(133.0f, later[1].value);
        // 200 frames have been rendered by then, and 200 - 128 = 72.
        EXPECT_EQ(72, later[1].first);
    }
}

TEST(SynthPlugin, SuspendDuringABlockResetsTheEngineAfterIt)
{
    Running running;
    TestPlugin& plugin = running.plugin;
    RecordingEngine& engine = plugin.engine();
    bool suspended = false;
    // The suspend arrives from inside the first sub-block, as if another thread had switched the
    // plug-in off in the middle of a block. The flag keeps it to one call.
    engine.onSubBlock = [&](int32_t, int32_t)
    {
        if (!suspended)
            plugin.dispatch(effMainsChanged, 0, 0);
        suspended = true;
    };
    plugin.render(300);
    engine.onSubBlock = nullptr;
    // The block of 300 is finished as 128, 128 and 44 frames before the reset, so the engine is
    // not reset while it is rendering.
    ASSERT_EQ(4u, engine.calls.size());
    EXPECT_EQ(EngineCall::kSubBlock, engine.calls[0].kind);
    EXPECT_EQ(EngineCall::kSubBlock, engine.calls[1].kind);
    EXPECT_EQ(EngineCall::kSubBlock, engine.calls[2].kind);
    EXPECT_EQ(EngineCall::kResetEngine, engine.calls[3].kind);

    // Between blocks a suspend resets at once, and only once.
    engine.calls.clear();
    plugin.dispatch(effMainsChanged, 0, 0);
    EXPECT_EQ(1u, engine.Count(EngineCall::kResetEngine));
    plugin.render(10);
    // Rendering after the suspend does not bring a second reset.
    EXPECT_EQ(1u, engine.Count(EngineCall::kResetEngine));
}

TEST(SynthPlugin, DoublePrecisionIsTheFloatRenderingWidened)
{
    struct Case
    {
        VstInt32 blockSize; // announced, also the scratch capacity
        std::vector<VstInt32> blocks;
    };
    // Includes blocks longer than the scratch buffer: 300 frames at an announced 64 have to pass
    // through it in several pieces.
    for (const Case& c : {Case{512, {100, 300, 512}}, Case{64, {300, 64, 1}}, Case{1, {5}}})
    {
        TestPlugin single, twice;
        for (TestPlugin* p : {&single, &twice})
        {
            p->start(48000.0f, c.blockSize);
            p->object().setParameter(3, 0.25f);
        }
        for (VstInt32 frames : c.blocks)
        {
            // The second event lies at the block's length and so plays on its last frame. This
            // checks that splitting a double-precision block does not move an event at its end.
            const std::vector<Midi> midi = {{frames / 2, 0x90, 60, 100}, {frames, 0x80, 60, 0}};
            single.sendMidi(midi);
            twice.sendMidi(midi);
            single.render(frames);
            twice.renderDouble(frames);
            for (size_t i = 0; i < static_cast<size_t>(frames); ++i)
            {
                // Exact equality is right here, because every float converts to double without
                // rounding.
                ASSERT_EQ(static_cast<double>(single.left()[i]), twice.leftDouble()[i]) << frames << " " << i;
                ASSERT_EQ(static_cast<double>(single.right()[i]), twice.rightDouble()[i])
                    << frames << " " << i;
            }
        }
        // The same events reached the engine at the same places.
        auto strip = [](const RecordingEngine& e)
        {
            // Kind, position, length and event data of every call in order. Extra cuts made by the
            // double-precision path would show up as different sub-blocks.
            std::vector<std::tuple<int, int32_t, int32_t, int32_t>> calls;
            for (const EngineCall& call : e.calls)
                calls.emplace_back(call.kind, call.first, call.second, call.event.data);
            return calls;
        };
        EXPECT_EQ(strip(single.engine()), strip(twice.engine())) << c.blockSize;
    }
}

TEST(SynthPlugin, EditorsAreShownChangesAtTheirIdleOnly)
{
    Running running;
    TestPlugin& plugin = running.plugin;
    CVSTEffect& object = plugin.object();
    RecordingEditor open, closed;
    closed.open = false;
    object.setParameter(1, 0.3f); // before the editor entered: not shown
    ASSERT_TRUE(object.RegisterEditor(&open));
    ASSERT_TRUE(object.RegisterEditor(&closed));
    ASSERT_TRUE(object.RegisterEditor(&open)) << "entering again keeps one entry";
    object.setParameter(5, 1.5f);
    object.setParameter(6, 0.2f);
    object.setParameter(6, 0.4f);
    object.SetParameterFromMidi(7, 0.9f);
    plugin.render(64); // the audio thread shows nothing itself
    EXPECT_TRUE(open.shown.empty());

    object.setParameter(8, 0.5f);
    // Four parameters, 5 to 8. The two changes to 6 count once, and the change that came from MIDI
    // is shown like those from the host.
    EXPECT_EQ(4, object.ApplyEditorUpdates(&open));
    // Collected in a map, so the test does not depend on the order in which the parameters are
    // shown.
    std::map<VstInt32, float> shown;
    for (const auto& s : open.shown)
        shown[s.index] = s.value;
    EXPECT_EQ((std::map<VstInt32, float>{{5, 1.0f}, {6, 0.4f}, {7, 0.9f}, {8, 0.5f}}), shown);
    EXPECT_EQ(0, object.ApplyEditorUpdates(&open)) << "nothing new";
    EXPECT_EQ(0, object.ApplyEditorUpdates(&closed)) << "a closed window shows nothing";
    EXPECT_TRUE(closed.shown.empty());
    // Resume sends every parameter again, and an editor shows each once.
    plugin.dispatch(effMainsChanged, 0, 0);
    // The suspend before it makes this a real resume, which marks every parameter as changed.
    plugin.dispatch(effMainsChanged, 0, 1);
    EXPECT_EQ(OSVEL::kParameterCount, object.ApplyEditorUpdates(&open));

    object.UnregisterEditor(&open);
    object.setParameter(5, 0.1f);
    EXPECT_EQ(0, object.ApplyEditorUpdates(&open));
    EXPECT_FALSE(object.Editors().Contains(&open));
    EXPECT_TRUE(object.Editors().Contains(&closed));

    // The list has a fixed capacity.
    std::vector<RecordingEditor> many(OSVEL::EditorList::kCapacity);
    int entered = 0;
    for (RecordingEditor& e : many)
        entered += object.RegisterEditor(&e) ? 1 : 0;
    // The closed editor is still in the list and takes one place, so one editor fewer than the
    // capacity gets in and the last is refused.
    EXPECT_EQ(OSVEL::EditorList::kCapacity - 1, entered);
}

TEST(SynthPlugin, TheAudioThreadAllocatesNothing)
{
    Running running(256);
    TestPlugin& plugin = running.plugin;
    AEffect* e = plugin.effect();
    std::vector<float> left(300), right(300);
    std::vector<double> leftDouble(300), rightDouble(300);
    float* outputs[2] = {left.data(), right.data()};
    double* doubleOutputs[2] = {leftDouble.data(), rightDouble.data()};
    // The buffers and the event list are made before the scope opens, as their own allocations
    // would be counted.
    MidiList notes({{50, 0x90, 60, 100}, {150, 0x80, 60, 100}});

    testsupport::AllocationScope scope;
    // Blocks of 300 frames are longer than the announced 256, and float and double calls
    // alternate, so both paths are covered beyond their announced length.
    for (int block = 0; block < 20; ++block)
    {
        e->setParameter(e, block, 0.5f);
        e->dispatcher(e, effProcessEvents, 0, 0, notes.list(), 0.0f);
        if (block % 2 == 0)
            e->processReplacing(e, nullptr, outputs, 300);
        else
            e->processDoubleReplacing(e, nullptr, doubleOutputs, 300);
        (void)e->getParameter(e, block);
    }
    EXPECT_EQ(0, scope.allocations());
    // Both notes of every block, at 50 and 150, reached the engine. Without this, a loop that
    // rendered nothing would also pass the allocation check.
    EXPECT_EQ(20u * 2u,
              static_cast<size_t>(std::count_if(plugin.engine().calls.begin(), plugin.engine().calls.end(),
                                                [](const EngineCall& c) {
                                                    return c.kind == EngineCall::kDispatch &&
                                                           c.event.type == OSVEL::kMidiEvent;
                                                })));
}

TEST(SynthPlugin, IdentityTextsAndPins)
{
    TestPlugin plugin;
    CVSTEffect& object = plugin.object();
    struct CanDo
    {
        const char* text;
        VstInt32 answer;
    };
    // Only the whole text counts: "receiveVstEvent" is one letter short and "receiveVstEventsX"
    // one too long, and both are answered with -1.
    for (const CanDo& c : {CanDo{"receiveVstEvents", 1}, CanDo{"receiveVstMidiEvent", 1},
                           CanDo{"wantsUTF8Paths", 1}, CanDo{"receiveVstEvent", -1},
                           CanDo{"receiveVstEventsX", -1}, CanDo{"receiveVstTimeInfo", -1}, CanDo{"", -1}})
    {
        // A writable copy, because the dispatcher takes a pointer that is not const.
        std::string text = c.text;
        EXPECT_EQ(c.answer, plugin.dispatch(effCanDo, 0, 0, &text[0])) << c.text;
    }
    VstPinProperties pin{};
    for (VstInt32 index : {0, 1})
    {
        ASSERT_EQ(1, plugin.dispatch(effGetOutputProperties, index, 0, &pin));
        EXPECT_EQ(std::string("Marvane1") + std::to_string(index + 1), pin.label);
        EXPECT_EQ(kVstPinIsActive | kVstPinIsStereo, pin.flags);
    }
    // The fill shows whether the call for a pin that does not exist wrote anything into the
    // record.
    std::memset(&pin, 0x5A, sizeof pin);
    EXPECT_EQ(0, plugin.dispatch(effGetOutputProperties, 2, 0, &pin));
    EXPECT_EQ(0x5A, static_cast<uint8_t>(pin.label[0])) << "left untouched";
    char text[32];
    object.int2string(100000000, text, 10);
    EXPECT_STREQ("Huge!", text);
    // The smallest negative number that is refused; -9999999 below, one digit shorter, is still
    // written out.
    object.int2string(-10000000, text, 10);
    EXPECT_STREQ("-Huge!", text);
    object.int2string(-9999999, text, 10);
    EXPECT_STREQ("-9999999", text);
    object.float2string(2.5f, text, 4);
    // The length limit includes the leading spaces, so only four characters remain and the digit
    // after the point is cut off.
    EXPECT_STREQ("  2.", text);
    EXPECT_EQ(1, plugin.dispatch(effGetNumMidiInputChannels));
    EXPECT_EQ(2202, plugin.dispatch(effGetVendorVersion));
    EXPECT_EQ(kPlugCategSynth, plugin.dispatch(effGetPlugCategory));
}

TEST(SynthPlugin, DisplaysReadTheCurrentProgramAndTheHostsTempo)
{
    TestPlugin plugin;
    CVSTEffect& object = plugin.object();
    auto display = [&](VstInt32 index)
    {
        char text[64] = {};
        plugin.dispatch(effGetParamDisplay, index, 0, text);
        return std::string(text);
    };
    auto label = [&](VstInt32 index)
    {
        char text[64] = {};
        plugin.dispatch(effGetParamLabel, index, 0, text);
        return std::string(text);
    };
    // With sync at its default the value is shown as a note length and has no unit. Switching it
    // off turns the same parameter into seconds, and its label follows.
    EXPECT_EQ("1/8", display(11));
    EXPECT_EQ("", label(11));
    object.setParameter(OSVEL::kParamSync, 0.0f);
    EXPECT_EQ("s", label(11));
    Answers().time.tempo = 60.0;
    // No block has been rendered here: the host's tempo is asked for when the text is made.
    EXPECT_EQ(" 0.505", display(11)) << "the seconds at the host's tempo";
    Answers().time.flags = kVstPpqPosValid;
    // Twice the tempo gives half the time, 0.505 at 60 and about 0.252 at 120. The host still
    // reports 60, but without the flag that number is not used.
    EXPECT_EQ(" 0.252", display(11)) << "a tempo the host does not vouch for counts as 120";
    object.setParameter(5, 0.25f);
    EXPECT_EQ("  2.50", display(5));
}

} // namespace
