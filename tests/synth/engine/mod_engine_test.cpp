// The engine: the graph built at resume and only when the rate or block length changes,
// torn down whole, failing cleanly, rendered in its fixed order without allocating.

#include "synth/engine/mod_engine.h"
#include "tests/support/counting_allocator.h"
#include "tests/synth/engine/test_voices.h"
#include "tests/synth/support/module_rig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

namespace
{

using namespace OSVEL;
using synthtest::RenderBlocks;
using synthtest::SubBlockClock;
using synthtest::Timeline;

// The pointers are borrowed from the graph: a rebuild or DestroyGraph invalidates the whole list,
// so take it again after either.
std::vector<CModBase*> Modules(CModEngine& engine)
{
    std::vector<CModBase*> all;
    engine.ForEachModule([&](CModBase* m) { all.push_back(m); });
    return all;
}

// Every signal buffer of the graph and what it holds.
std::vector<std::vector<float>> BufferContents(CModEngine& engine)
{
    // Samples are copied out rather than pointed to, so a snapshot taken before rendering can be
    // compared with one taken after it. Both have the same order as long as the graph is not
    // rebuilt in between.
    std::vector<std::vector<float>> contents;
    engine.ForEachModule(
        [&](CModBase* m)
        {
            // A port may have no buffer, and those are skipped. Each copy is m_BlockLength samples
            // long, the length the graph was built for.
            for (int32_t p = 0; p < m->portCount; ++p)
                if (const float* b = m->ports[p]->buffer)
                    contents.emplace_back(b, b + engine.m_BlockLength);
        });
    // The silent buffer belongs to the engine itself, so it is added by hand; a module that wrote
    // into it would otherwise go unnoticed.
    contents.emplace_back(engine.m_pSilentBuffer, engine.m_pSilentBuffer + engine.m_BlockLength);
    return contents;
}

int32_t ActiveModules(CModEngine& engine)
{
    int32_t active = 0;
    engine.ForEachModule([&](CModBase* m) { active += m->active ? 1 : 0; });
    return active;
}

TEST(ModEngine, ResumeBuildsTheGraphForTheRateAndBlockLength)
{
    CModEngine engine;
    EXPECT_FALSE(engine.m_bBuilt);
    EXPECT_EQ(nullptr, engine.m_pKnob);
    // The requested 512 is above the longest block the engine uses, so the graph is built for 128
    // and every module below must report 128, not 512.
    ASSERT_TRUE(engine.Resume(48000.0f, 512));
    EXPECT_EQ(128, engine.m_BlockLength);
    EXPECT_EQ(48000.0f, engine.m_SampleRate);
    // Resume leaves the tempo at 0 until SetTempo is called.
    EXPECT_EQ(0.0f, engine.m_Tempo);
    for (CModBase* m : Modules(engine))
    {
        EXPECT_EQ(128, m->blockLength) << m->name;
        EXPECT_EQ(48000.0f, m->sampleRate) << m->name;
        EXPECT_EQ(&engine, m->engine) << m->name;
    }
    EXPECT_EQ(246, engine.m_pKnob->count);
    EXPECT_EQ(32, engine.m_pFdbkDelay->count);
    EXPECT_EQ(32, engine.m_pFilter->count);
    EXPECT_STREQ("Filter 31", engine.m_pFilter->GetModule(31)->name);
    EXPECT_STREQ("Knob 245", engine.m_pKnob->GetModule(245)->name);
    EXPECT_STREQ("Output 10", engine.m_pOutput->name);
    EXPECT_STREQ("Const0 31", engine.m_pConst0->name);
    EXPECT_STREQ("Const1 11", engine.m_pConst1->name);
    EXPECT_STREQ("VUMeter 15", engine.m_pVUMeter->name);
    EXPECT_STREQ("LFOSync 30", engine.m_pLFOSync->name);
    // The names are compared as exact text, container name plus index, so this one keeps its "m_p"
    // prefix although its neighbours have none.
    EXPECT_STREQ("m_pFdbkDelay 31", engine.m_pFdbkDelay->GetModule(31)->name);
    EXPECT_STREQ("AddOscB2Pan 5", engine.m_pAddOscB2Pan->GetModule(5)->name);
    // Index 127 is the last sample of a 128-sample block, which shows that the constant fills the
    // buffer to its end.
    EXPECT_EQ(1.0f, engine.m_pConst1->output[127]);
    EXPECT_EQ(0.0f, engine.m_pConst0->output[0]);
    EXPECT_EQ(CModAddInt::kModeOrRetrigger, engine.m_pLFOSync->mode);
    // Some engine members are second names for a module that sits inside a container. The
    // addresses are compared here, so a separate module with equal settings would not pass.
    EXPECT_EQ(engine.m_pAddLFOPitch->GetModule(1), engine.m_pAddLFO2Pitch);
    EXPECT_EQ(engine.m_pAddMulti->GetModule(1), engine.m_pAddPhaserFreq);
    EXPECT_STREQ("VoiceMan 12", engine.m_pVoiceMan->name);
    EXPECT_STREQ("Porta 5", engine.m_pPorta->GetModule(5)->name);
    EXPECT_STREQ("ADSR4 31", engine.m_pADSR4->GetModule(31)->name);
    EXPECT_STREQ("OscB2 0", engine.m_pOscB2->GetModule(0)->name);
    for (CModContainer* voices : std::initializer_list<CModContainer*>{
             engine.m_pPorta, engine.m_pADSR1, engine.m_pADSR2, engine.m_pADSR3, engine.m_pADSR4,
             engine.m_pOscA1, engine.m_pOscA2, engine.m_pOscB1, engine.m_pOscB2})
        EXPECT_EQ(32, voices->count) << voices->name;
    // The voice manager drives the portamento container, and its slots are free.
    EXPECT_EQ(engine.m_pPorta, engine.m_pVoiceMan->voiceModules);
    EXPECT_EQ(CModPortamento::kPitchFloat, engine.m_pVoiceMan->pitchPort);
    EXPECT_EQ(CModPortamento::kLastVelo, engine.m_pVoiceMan->lastVeloPort);
    EXPECT_EQ(32, engine.m_pVoiceMan->free.count);
    // The amplitude envelopes are switched on by the first block; the modulation envelopes wait
    // for their switches.
    RenderBlocks(engine, 1);
    EXPECT_EQ(1, engine.m_pADSR1->GetModule(0)->onOff);
    EXPECT_EQ(1, engine.m_pADSR2->GetModule(31)->onOff);
    EXPECT_EQ(0, engine.m_pADSR3->GetModule(0)->onOff);
    EXPECT_EQ(0, engine.m_pADSR4->GetModule(31)->onOff);
    // The output reads the end of the effect chain.
    EXPECT_EQ(engine.m_pCompressor->outputL, engine.OutputLeft());
    EXPECT_EQ(engine.m_pCompressor->outputR, engine.OutputRight());
}

// Covers the three states in which DestroyGraph can be called: before any build, with a graph, and
// a second time after the graph has gone. Every pointer into the graph has to be null afterwards,
// including the ones that only name a module inside a container.
TEST(ModEngine, DestroyGraphWithoutAGraphDoesNothing)
{
    CModEngine engine;
    engine.DestroyGraph();
    EXPECT_FALSE(engine.m_bBuilt);
    ASSERT_TRUE(engine.Resume(44100.0f, 128));
    engine.DestroyGraph();
    EXPECT_FALSE(engine.m_bBuilt);
    EXPECT_EQ(nullptr, engine.m_pKnob);
    EXPECT_EQ(nullptr, engine.m_pAddLFO1Pitch);
    EXPECT_EQ(nullptr, engine.m_pSilentBuffer);
    engine.DestroyGraph();
    // Nothing is expected of the result; the call just has to return without touching the graph
    // that was released.
    engine.ProcessSubBlock(0, 128);
    // The next resume builds again, even at the same rate.
    EXPECT_TRUE(engine.Resume(44100.0f, 128));
}

// The rows run in order on one engine, so each starts from the state the previous one left. A rate
// that is zero, negative or not finite, or a block size of 0, still returns true and keeps the
// current graph.
TEST(ModEngine, OnlyANewRateOrBlockLengthRebuilds)
{
    CModEngine engine;
    ASSERT_TRUE(engine.Resume(44100.0f, 256));
    CModKnob* knob = engine.m_pKnob->GetModule(7);
    struct Case
    {
        float rate;
        int32_t blockSize;
        bool rebuilds;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The row with 44100 and 64 also checks the bad-rate rows before it. Had one of those taken
    // over its block size of 64, this row would find nothing new and would not rebuild. After it,
    // 48000 with 64 changes the rate alone, and its repeat changes nothing.
    const Case cases[] = {
        {44100.0f, 256, false}, {44100.0f, 128, false}, {44100.0f, 4096, false}, // all give 128
        {0.0f, 64, false},      {-1.0f, 64, false},     {nan, 64, false},        {inf, 64, false},
        {44100.0f, 0, false},   {44100.0f, 64, true},   {48000.0f, 64, true},    {48000.0f, 64, false},
    };
    for (const Case& c : cases)
    {
        // A rebuild is recognised by its allocations, so the scope must open after the previous
        // row is finished and cover this Resume.
        testsupport::AllocationScope scope;
        EXPECT_TRUE(engine.Resume(c.rate, c.blockSize));
        EXPECT_EQ(c.rebuilds, scope.allocations() != 0) << c.rate << " " << c.blockSize;
        // The address is compared only when no rebuild is expected, because a new graph may happen
        // to get the same memory and prove nothing either way.
        if (!c.rebuilds)
        {
            EXPECT_EQ(knob, engine.m_pKnob->GetModule(7)) << c.rate << " " << c.blockSize;
        }
        // After a rebuild the old pointer dangles, so it is fetched again for the next row and for
        // the sample rate check after the loop.
        knob = engine.m_pKnob->GetModule(7);
    }
    EXPECT_EQ(64, engine.m_BlockLength);
    EXPECT_EQ(48000.0f, knob->sampleRate);
}

// The second Resume has the same rate and block length, so it resets the modules in place. That is
// why the slot and delay pointers taken before it can still be used after it.
TEST(ModEngine, ResumeStartsTheKnobsVoicesCountsAndDelaysOver)
{
    CModEngine engine;
    ASSERT_TRUE(engine.Resume(44100.0f, 128));
    engine.ApplyParameter(0, 3, 0.5f);
    engine.m_pVoiceMan->HandleMidiEvent(0, synthtest::NoteOn(60));
    RenderBlocks(engine, 1);
    EXPECT_TRUE(engine.m_pKnob->GetModule(3)->started);
    CModPortamento* slot = engine.m_pPorta->GetModule(0);
    // Sample 5 stands for the whole buffer: the note starts at time 0, so its gate is already 1
    // there.
    EXPECT_EQ(1.0f, slot->gate[5]);
    EXPECT_EQ(1, engine.m_pVoiceMan->playing.count);
    EXPECT_EQ(1, engine.m_pActiveVoices->activeA);
    CModFdbkDelay* delay = engine.m_pFdbkDelay->GetModule(0);
    // Set by hand so that the reset has something visible to clear.
    delay->delayedCount = 1;
    EXPECT_TRUE(engine.Resume(44100.0f, 128));
    // Checked before the next block is rendered, so it is Resume itself that clears the count and
    // not the processing that follows.
    EXPECT_EQ(0, engine.m_pActiveVoices->activeA);
    RenderBlocks(engine, 1);
    EXPECT_FALSE(engine.m_pKnob->GetModule(3)->started);
    EXPECT_EQ(0, delay->delayedCount);
    EXPECT_EQ(0, engine.m_pVoiceMan->playing.count);
    EXPECT_EQ(32, engine.m_pVoiceMan->free.count);
    EXPECT_EQ(0.0f, slot->gate[5]);
    EXPECT_EQ(0.0f, slot->pitch[5]);
}

// The reference is each buffer's content right after Resume, not zero, since the constant modules
// hold values such as 1. The comparison is exact, so a single altered sample in one buffer fails
// it. Block lengths 1 and 128 are the two ends of the range.
TEST(ModEngine, WithEveryModuleIdleNoBufferChanges)
{
    for (int32_t blockSize : {1, 128})
    {
        CModEngine engine;
        ASSERT_TRUE(engine.Resume(44100.0f, blockSize));
        const auto before = BufferContents(engine);
        RenderBlocks(engine, 4);
        EXPECT_EQ(before, BufferContents(engine)) << blockSize;
        EXPECT_EQ(0, ActiveModules(engine)) << blockSize;
        engine.ProcessSubBlock(0, engine.m_BlockLength);
        EXPECT_EQ(before, BufferContents(engine)) << blockSize;
    }
}

TEST(ModEngine, EveryBufferIsSixteenByteAligned)
{
    CModEngine engine;
    // An odd length is the telling case: 77 floats take 308 bytes, and 308 leaves 4 when divided
    // by 16, so buffers packed end to end without padding would lose their alignment.
    ASSERT_TRUE(engine.Resume(44100.0f, 77));
    const auto aligned = [](const void* p) { return reinterpret_cast<uintptr_t>(p) % 16 == 0; };
    EXPECT_TRUE(aligned(engine.m_pSilentBuffer));
    for (CModBase* m : Modules(engine))
    {
        EXPECT_TRUE(aligned(m)) << m->name;
        EXPECT_TRUE(aligned(m->events.get())) << m->name;
        for (int32_t p = 0; p < m->portCount; ++p)
        {
            EXPECT_TRUE(aligned(m->ports[p].get())) << m->name;
            EXPECT_TRUE(aligned(m->ports[p]->buffer)) << m->name << " " << m->ports[p]->name;
        }
    }
}

TEST(ModEngine, RebuildingLeaksNothing)
{
    // Other instances at the same rates hold the tables every engine of a rate shares, as they
    // would in a host: those outlive any one engine and are not its to release.
    CModEngine others[3];
    ASSERT_TRUE(others[0].Resume(44100.0f, 128));
    ASSERT_TRUE(others[1].Resume(48000.0f, 128));
    ASSERT_TRUE(others[2].Resume(96000.0f, 32));
    // Opened after the other engines are built, so the shared tables they hold are not counted as
    // live memory of the engine under test.
    testsupport::AllocationScope scope;
    {
        CModEngine engine;
        // The rate alternates, so none of the 100 calls can take the path that keeps the graph:
        // each one destroys and builds.
        for (int i = 0; i < 100; ++i)
            ASSERT_TRUE(engine.Resume(i % 2 == 0 ? 44100.0f : 48000.0f, 128));
        engine.DestroyGraph();
        // The engine object still exists here, so DestroyGraph alone has to bring the balance to
        // 0. The build that follows is left for the destructor to release, which the check after
        // the block covers.
        EXPECT_EQ(0, scope.live());
        ASSERT_TRUE(engine.Resume(96000.0f, 32));
    }
    EXPECT_EQ(0, scope.live());
    // Guards the test itself: a counter that saw nothing would also report 0 live allocations.
    EXPECT_GT(scope.allocations(), 0);
}

TEST(ModEngine, AnAllocationFailureDuringTheBuildLeavesSilenceAndTheNextResumeBuilds)
{
    // Another instance holds the tables this rate shares (and those of the process), so every
    // build below makes the same allocations, all of them its own.
    CModEngine other;
    ASSERT_TRUE(other.Resume(44100.0f, 128));
    int64_t perBuild;
    {
        CModEngine engine;
        // The scope opens after the constructor, so perBuild counts the allocations of Resume and
        // nothing else. The failure positions below are taken from it.
        testsupport::AllocationScope scope;
        ASSERT_TRUE(engine.Resume(44100.0f, 128));
        perBuild = scope.allocations();
    }
    // The positions cover the first steps, the middle and the end of the build. The last one,
    // perBuild, fails the final allocation, when almost the whole graph exists and has to be taken
    // down again.
    for (int64_t nth : {int64_t{1}, int64_t{2}, int64_t{3}, int64_t{40}, perBuild / 3, perBuild / 2,
                        perBuild - 1, perBuild})
    {
        testsupport::AllocationScope scope;
        {
            CModEngine engine;
            {
                // The injected failure lives only in this inner block, so the second Resume
                // further down can allocate normally. Checking fired() shows that the build really
                // reached the nth allocation and did not fail for another reason.
                testsupport::FailingAllocation failing(nth);
                EXPECT_FALSE(engine.Resume(44100.0f, 128)) << nth;
                EXPECT_TRUE(failing.fired()) << nth;
            }
            EXPECT_FALSE(engine.m_bBuilt);
            // Rate and block length go back to 0, as in an engine that was never resumed, so the
            // later call with the same 44100 and 128 counts as a new build.
            EXPECT_EQ(0.0f, engine.m_SampleRate);
            EXPECT_EQ(0, engine.m_BlockLength);
            EXPECT_EQ(nullptr, engine.m_pKnob);
            EXPECT_EQ(nullptr, engine.m_pVUMeter);
            EXPECT_EQ(nullptr, engine.m_pSilentBuffer);
            EXPECT_NE(nullptr, std::strstr(engine.BuildFailure(), "alloc")) << engine.BuildFailure();
            EXPECT_EQ(0, scope.live()) << "the partial graph is released, " << nth;
            // Blocks render silence and events go nowhere.
            engine.DispatchEvent(CModEngine::kEventParameter, 5, 0.5f, 3);
            engine.ProcessSubBlock(0, 128);
            // Both output pointers must stay readable for 128 samples even though there is no
            // graph behind them.
            for (int32_t k = 0; k < 128; ++k)
                ASSERT_EQ(0.0f, engine.OutputLeft()[k] + engine.OutputRight()[k]);
            // The same rate and size build at the next resume.
            EXPECT_TRUE(engine.Resume(44100.0f, 128)) << nth;
            // A successful build also clears the text left by the failed one.
            EXPECT_EQ(engine.BuildFailure()[0], '\0');
        }
        EXPECT_EQ(0, scope.live()) << nth;
    }
}

// Renders frames in host blocks through the engine, dispatching the timeline's events like
// the plug-in, and returns the left and right output and the voices' sum before the effects.
struct Rendered
{
    std::vector<float> left, right, voices;
};
// Each sub-block is copied out as soon as it is rendered, because a later one reuses the same
// buffers. The start argument is a position within the engine's block, and it serves both as the
// place to render and as the place to read. The last host block is shortened to fit: 1000 frames
// in blocks of 29 make 34 full blocks (986 frames) and one of 14.
Rendered Render(CModEngine& engine, Timeline& timeline, int32_t frames, int32_t hostBlock)
{
    Rendered out;
    SubBlockClock clock(engine.m_BlockLength, &timeline);
    for (int32_t done = 0; done < frames; done += hostBlock)
        clock.HostBlock(std::min(hostBlock, frames - done),
                        [&](int32_t start, int32_t count)
                        {
                            engine.ProcessSubBlock(start, count);
                            out.left.insert(out.left.end(), engine.OutputLeft() + start,
                                            engine.OutputLeft() + start + count);
                            out.right.insert(out.right.end(), engine.OutputRight() + start,
                                             engine.OutputRight() + start + count);
                            for (int32_t k = start; k < start + count; ++k)
                                out.voices.push_back(synthtest::VoicesLeft(engine, k));
                        });
    return out;
}

// The event runs later, when the clock reaches its sample, so index and value are captured by copy
// and the engine by reference. The engine must therefore outlive the rendering. The time passed in
// is the position within the engine's block, not the absolute sample.
void Parameter(Timeline& timeline, CModEngine& engine, int64_t sample, int32_t index, float value)
{
    timeline.At(sample, [&engine, index, value](int32_t time)
                { engine.DispatchEvent(CModEngine::kEventParameter, index, value, time); });
}

void Midi(Timeline& timeline, CModEngine& engine, int64_t sample, uint32_t message)
{
    timeline.At(sample, [&engine, message](int32_t time) { synthtest::Midi(engine, message, time); });
}

// Sample 300 is not on a boundary: with blocks of 128 it is sample 44 of the third one, and with
// host blocks of 29 it is sample 10 of the eleventh. The change must still show at exactly 300 for
// every block size.
TEST(ModEngine, AChangeReachesTheOutputAtItsSampleThroughTheOrderOfSteps)
{
    // "Main Volume" acts last in the chain, on the voices' sum that its knob's step, run first,
    // scales from the same sample on.
    for (int32_t blockSize : {1, 37, 128})
    {
        CModEngine engine;
        ASSERT_TRUE(engine.Resume(44100.0f, blockSize));
        Timeline timeline;
        timeline.At(0, [&engine](int32_t time) { synthtest::SendSinePartA(engine, time); });
        Parameter(timeline, engine, 0, 68, 0.25f); // the first value is taken at once: a gain of 0.5
        Midi(timeline, engine, 0, synthtest::NoteOn(69));
        Parameter(timeline, engine, 300, 68, 0.5f); // towards 1
        const Rendered out = Render(engine, timeline, 1000, 29);
        // Dividing the output by the voices' sum at the same sample cancels the waveform and
        // leaves the volume gain alone. It needs a non-zero sum at the sample asked for, which is
        // asserted for 299 below.
        const auto gain = [&out](int32_t k) { return out.left[k] / out.voices[k]; };
        ASSERT_NE(0.0f, out.voices[299]);
        EXPECT_NEAR(0.5f, gain(299), 1e-5f) << blockSize;
        EXPECT_NEAR(0.5f, gain(200), 1e-5f) << blockSize;
        // The gain must have left 0.5 by more than the tolerance used just before, yet stay under
        // 0.51, which rules out both a late start and a jump. At sample 999, 699 samples on, it is
        // still rising and has not reached 1.
        EXPECT_GT(gain(300) - 0.5f, 1e-5f) << blockSize; // gliding from this sample on
        EXPECT_LT(gain(300), 0.51f) << blockSize;
        EXPECT_GT(gain(999), gain(400)) << blockSize;
        EXPECT_LT(gain(999), 1.0f) << blockSize;
    }
}

// The expected 0.375 is the wheel at 0.75 times the amount 0.5. It appears in the matrix output at
// sample 10 and in the gain sum at 128 + 10 = 138. The delay is one engine block of 128, so it
// must not vary with the host's block size, be it 1 or 300.
TEST(ModEngine, AChangeThroughAFeedbackDelayArrivesOneBlockLater)
{
    // The mod wheel through slot Misc 1A (amount 0.5) into "LFO1Gain": the matrix writes it
    // into the delays' buffers at once, each voice's LFO 1 gain sum takes it a block later.
    for (int32_t hostBlock : {1, 37, 128, 300})
    {
        CModEngine engine;
        ASSERT_TRUE(engine.Resume(44100.0f, 128));
        Timeline timeline;
        // The numerator ends in .5 to aim at the middle of a step in the list, so float rounding
        // cannot tip the choice into a neighbouring entry. The destination below does the same
        // with 24.5 of 33.
        Parameter(timeline, engine, 0, 207, 2.5f / 12.0f);  // "xModMisc1A Source": "ModWheel"
        Parameter(timeline, engine, 0, 205, 0.75f);         // "xModMisc1A Dest1Am": 0.5
        Parameter(timeline, engine, 0, 233, 24.5f / 33.0f); // "yModMisc1A Dest1": "LFO1Gain"
        Parameter(timeline, engine, 10, 79, 0.75f);         // "ModWheel", taken at once
        SubBlockClock clock(128, &timeline);
        std::vector<float> matrix, gainSum;
        for (int32_t done = 0; done < 600; done += hostBlock)
            clock.HostBlock(std::min(hostBlock, 600 - done),
                            [&](int32_t start, int32_t count)
                            {
                                engine.ProcessSubBlock(start, count);
                                // Entry 24 of the destination list is output 23 counted from
                                // kOut1, one lower. No note is played, so voice 5 carries the
                                // modulation while it is silent.
                                const float* out =
                                    engine.m_pModMatrix->GetModule(5)->ports[CModMatrix::kOut1 + 23]->buffer;
                                const float* sum = engine.m_pAddLFO1Volume->GetModule(5)->output;
                                matrix.insert(matrix.end(), out + start, out + start + count);
                                gainSum.insert(gainSum.end(), sum + start, sum + start + count);
                            });
        for (int32_t k = 0; k < 600; ++k)
        {
            // Exact comparison is possible because 0.75, 0.5 and 0.375 are all exact in binary
            // floating point.
            ASSERT_EQ(k < 10 ? 0.0f : 0.375f, matrix[k]) << hostBlock << " at " << k;
            ASSERT_EQ(k < 128 + 10 ? 0.0f : 0.375f, gainSum[k]) << hostBlock << " at " << k;
        }
    }
}

TEST(ModEngine, TheMeterSeesTheFinalSignal)
{
    CModEngine engine;
    ASSERT_TRUE(engine.Resume(44100.0f, 128));
    synthtest::SendSinePartA(engine);
    // Sent before the note, so that the envelope already has its shortest release when the key is
    // let go.
    engine.ApplyParameter(0, 2, 0.0f); // "AmpEnv A Release": at once
    synthtest::Midi(engine, synthtest::NoteOn(69, 127));
    // An editor's idle after every host block: the held note's level, then, once it has
    // ended, 0.
    uint32_t seen = 0;
    std::vector<float> shown;
    float peak = 0.0f;
    // Each pass is 4 sub-blocks of 128, or 512 samples. The key is released at pass 40, sample
    // 20480, which leaves as many samples again for the sound to end and the meter to fall to 0.
    for (int32_t block = 0; block < 80; ++block)
    {
        if (block == 40)
            synthtest::Midi(engine, synthtest::NoteOff(69));
        for (int32_t sub = 0; sub < 4; ++sub)
        {
            engine.ProcessSubBlock(0, 128);
            for (int32_t k = 0; k < 128; ++k)
                peak = std::max(peak, std::fabs(engine.OutputLeft()[k]));
        }
        float level;
        // The variable seen remembers the last value taken, so a level is stored only when a newer
        // one has been published; otherwise level stays unset and is not read.
        if (engine.m_Displays.outputLevelL.TakeIfNewer(&seen, &level))
            shown.push_back(level);
    }
    // Two values are the least that can show both the held note and the return to 0.
    ASSERT_GE(shown.size(), 2u);
    ASSERT_GT(peak, 0.1f);
    EXPECT_NEAR(CModVUMeter::LevelOf(peak), *std::max_element(shown.begin(), shown.end()), 0.1f);
    EXPECT_EQ(0.0f, shown.back());
}

TEST(ModEngine, RenderingAndDispatchingAllocateNothing)
{
    CModEngine engine;
    ASSERT_TRUE(engine.Resume(44100.0f, 128));
    Timeline timeline;
    // Every parameter at a middle value, then each moving, the effects switched on among them.
    for (int32_t i = 0; i < CModEngine::kParameterCount; ++i)
    {
        Parameter(timeline, engine, 0, i, 0.5f);
        // The second values run from 1 at index 0 down to 1 - 242/243, about 0.004, at the last
        // index. They are 7 samples apart, so the changes fall at many positions within a block,
        // the last at sample 2194.
        Parameter(timeline, engine, 500 + i * 7, i, 1.0f - static_cast<float>(i) / 243.0f);
    }
    // Every kind of message: notes, the pedal, bend, pressure, program and bank changes, a
    // learnable controller, all notes and all sound off.
    const uint32_t messages[] = {
        synthtest::NoteOn(60),
        synthtest::NoteOn(64),
        synthtest::Controller(64, 127),
        synthtest::NoteOff(60),
        0x407FE0u,
        0x007FD0u,
        0x000BC0u,
        synthtest::Controller(0, 2),
        synthtest::Controller(1, 90),
        synthtest::Controller(64, 0),
        synthtest::NoteOn(67, 90),
        synthtest::Controller(123, 0),
        synthtest::NoteOn(72, 20),
        synthtest::Controller(120, 0),
        synthtest::NoteOn(48),
    };
    int64_t at = 0;
    // The time is advanced before it is used, so the messages fall at 911, 1822 and so on up to
    // 13665, well within the 300 * 97 = 29100 samples rendered.
    for (uint32_t message : messages)
        Midi(timeline, engine, at += 911, message);
    SubBlockClock clock(128, &timeline);
    float loudest = 0.0f;
    // Filling the timeline allocates, so counting starts only once it is complete. ResetEngine is
    // called before the count is read and must not allocate either.
    testsupport::AllocationScope scope;
    for (int32_t block = 0; block < 300; ++block)
        clock.HostBlock(97,
                        [&](int32_t start, int32_t count)
                        {
                            engine.ProcessSubBlock(start, count);
                            for (int32_t k = start; k < start + count; ++k)
                                loudest = std::max(loudest, std::fabs(engine.OutputLeft()[k]));
                        });
    engine.ResetEngine();
    EXPECT_EQ(0, scope.allocations());
    // Without some sound the test would pass on an engine that renders nothing.
    EXPECT_GT(loudest, 0.0f);
}

TEST(ModEngine, VoicesStartStealAndDieWithoutAllocating)
{
    CModEngine engine;
    ASSERT_TRUE(engine.Resume(44100.0f, 128));
    synthtest::SendSinePartA(engine);
    CModVoiceMan* voices = engine.m_pVoiceMan;
    Timeline timeline;
    // The inner lambda copies the pointer and the message because it runs long after this call has
    // returned. Events go straight to the voice manager here and bypass DispatchEvent.
    const auto midi = [&](int64_t sample, uint32_t message)
    { timeline.At(sample, [voices, message](int32_t t) { voices->HandleMidiEvent(t, message); }); };
    // Seventeen notes (the last steals), a repeated one, releases, a narrower polyphony (kills),
    // mono legato with a return, back to poly, and polyphony 0 (every voice stolen).
    for (int32_t n = 0; n < 17; ++n)
        midi(n * 50, synthtest::NoteOn(40 + n));
    midi(1000, synthtest::NoteOn(45));
    for (int32_t n = 0; n < 8; ++n)
        midi(3000 + n, synthtest::NoteOff(40 + n));
    timeline.At(4000, [voices](int32_t t) { voices->SetPolyphony(t, 2); });
    timeline.At(5000, [voices](int32_t t) { voices->SetMode(t, 1); });
    midi(6000, synthtest::NoteOn(70));
    midi(7000, synthtest::NoteOff(70));
    timeline.At(8000, [voices](int32_t t) { voices->SetMode(t, 0); });
    midi(9000, synthtest::NoteOn(60));
    timeline.At(10000, [voices](int32_t t) { voices->SetPolyphony(t, 0); });

    SubBlockClock clock(128, &timeline);
    float loudest = 0.0f;
    testsupport::AllocationScope scope;
    // 130 blocks of 97 make 12610 samples. The last event is at 10000, which leaves 2610 samples
    // for the stolen voices to fade before the final checks.
    for (int32_t block = 0; block < 130; ++block)
        clock.HostBlock(97,
                        [&](int32_t start, int32_t count)
                        {
                            engine.ProcessSubBlock(start, count);
                            for (int32_t k = start; k < start + count; ++k)
                                loudest = std::max(loudest, std::fabs(synthtest::VoicesLeft(engine, k)));
                        });
    EXPECT_EQ(0, scope.allocations());
    EXPECT_GT(loudest, 0.1f);
    EXPECT_EQ(0, voices->playing.count);
    // Every kill has faded: nothing sounds any more.
    EXPECT_EQ(0.0f, synthtest::VoicesLeft(engine, 5));
}

TEST(ModEngine, TheHostTempoGoesToItsKnob)
{
    CModEngine engine;
    engine.SetTempo(0, 90.0f); // no graph: only kept
    EXPECT_EQ(90.0f, engine.m_Tempo);
    ASSERT_TRUE(engine.Resume(44100.0f, 128));
    // Building the graph discards the tempo kept earlier, so the host's value has to be set again
    // after a resume.
    EXPECT_EQ(0.0f, engine.m_Tempo);
    // Consumes the events scheduled by the build, so that the single event counted below can only
    // come from SetTempo.
    RenderBlocks(engine, 1);
    engine.SetTempo(500, 140.0f);
    EXPECT_EQ(140.0f, engine.m_Tempo);
    const CModKnob* knob = engine.m_pKnob->GetModule(CModEngine::kTempoKnob);
    ASSERT_EQ(1, knob->eventCount);
    // Time 500 lies beyond the block and is moved to its last sample, 127. The tempo itself
    // arrives as given, not scaled to the range 0 to 1.
    EXPECT_EQ(127, knob->events[knob->eventHead].time);
    EXPECT_EQ(140.0f, knob->events[knob->eventHead].floatValue);
}

TEST(ModEngine, EventsOutsideTheTableOrTheBuffersAreKeptInBounds)
{
    CModEngine engine;
    engine.DispatchEvent(CModEngine::kEventParameter, 0, 1.0f, 0); // no graph: nothing
    ASSERT_TRUE(engine.Resume(44100.0f, 64));
    RenderBlocks(engine, 1); // the values the build scheduled
    // With a block of 64, a time of 500 becomes 63 and -9 becomes 0. Index 242 is the last
    // parameter, so 243 and -1 fall on either side of the table and reach no knob.
    const struct
    {
        int32_t type, data, time;
        int32_t knob, pendingAt; // -1: no knob receives it
    } cases[] = {
        {CModEngine::kEventParameter, 4, 10, 4, 10},  {CModEngine::kEventParameter, 242, 0, 242, 0},
        {CModEngine::kEventParameter, 5, 500, 5, 63}, {CModEngine::kEventParameter, 6, -9, 6, 0},
        {CModEngine::kEventParameter, 243, 3, -1, 0}, {CModEngine::kEventParameter, -1, 3, -1, 0},
        {CModEngine::kEventMidi, 0x7F3CA0, 3, -1, 0}, {7, 2, 3, -1, 0}, // key pressure: nothing
    };
    for (const auto& c : cases)
    {
        engine.DispatchEvent(c.type, c.data, 0.5f, c.time);
        if (c.knob >= 0)
        {
            const CModKnob* knob = engine.m_pKnob->GetModule(c.knob);
            ASSERT_EQ(1, knob->eventCount) << c.data;
            EXPECT_EQ(c.pendingAt, knob->events[knob->eventHead].time) << c.data;
        }
        int32_t pending = 0;
        // Pending events are summed over the whole graph, so an event that went to a wrong module
        // is caught as well as one that was lost.
        engine.ForEachModule([&](CModBase* m) { pending += m->eventCount; });
        EXPECT_EQ(c.knob >= 0 ? 1 : 0, pending) << c.type << " " << c.data;
        // Uses up the pending event, so the next case starts from a count of 0.
        RenderBlocks(engine, 1);
    }
    // Sub-blocks outside the buffers render nothing.
    engine.ApplyParameter(0, 9, 1.0f);
    engine.ProcessSubBlock(60, 5);
    engine.ProcessSubBlock(-1, 4);
    engine.ProcessSubBlock(0, 0);
    EXPECT_EQ(1, engine.m_pKnob->GetModule(9)->eventCount);
}

} // namespace
