// The wiring of what exists once: every voice into the two sums and through the effect chain
// to the output, the tempo-sync times, the LFO restart, and the LFO gains of each voice through
// its feedback delay.

#include "synth/engine/mod_engine.h"
#include "tests/synth/engine/test_voices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace
{

using namespace OSVEL;
using synthtest::Destination;
using synthtest::Midi;
using synthtest::NoteOn;
using synthtest::RenderBlocks;
using synthtest::Source;

int32_t SlotOf(const CModEngine& engine, int32_t note)
{
    for (int32_t v = 0; v < CModEngine::kVoices; ++v)
        if (engine.m_pVoiceMan->voiceStates[v].on && engine.m_pVoiceMan->voiceStates[v].note == note)
            return v;
    return -1;
}

TEST(MonoWiring, WithEveryEffectOffTheOutputIsTheSumOfAllVoicesTimesTheMainVolume)
{
    CModEngine engine;
    ASSERT_TRUE(engine.Resume(44100.0f, 128));
    synthtest::SendInitProgram(engine);  // every effect off
    engine.ApplyParameter(0, 139, 1.0f); // "Polyphony": 16
    engine.ApplyParameter(0, 68, 0.3f);  // "Main Volume": 0.6
    engine.ApplyParameter(0, 89, 1.0f);  // "Osc A1 Stereo"
    engine.ApplyParameter(0, 90, 0.5f);  // "Osc A1 Voices": 4, spread apart
    engine.ApplyParameter(0, 81, 0.5f);  // "Osc A1 Detune"
    RenderBlocks(engine, 1);
    // 32 notes: each takes the slot free the longest, the last one slot 31; the first 16 are
    // stolen and fade.
    for (int32_t n = 0; n < 32; ++n)
        Midi(engine, NoteOn(40 + n, 40 + 2 * n), n);
    RenderBlocks(engine, 40);
    ASSERT_EQ(31, SlotOf(engine, 71));
    float slot31 = 0.0f;
    for (int32_t block = 0; block < 20; ++block)
    {
        engine.ProcessSubBlock(0, 128);
        for (int32_t k = 0; k < 128; ++k)
        {
            float left = 0.0f, right = 0.0f;
            for (int32_t v = 0; v < CModEngine::kVoices; ++v)
            {
                left += engine.m_pFilter->GetModule(v)->outputL[k];
                right += engine.m_pFilter->GetModule(v)->outputR[k];
            }
            const float gain = engine.m_pCompressor->gain[k];
            ASSERT_FLOAT_EQ(0.6f, gain);
            ASSERT_NEAR(left * gain, engine.OutputLeft()[k], 1e-6f) << block << " " << k;
            ASSERT_NEAR(right * gain, engine.OutputRight()[k], 1e-6f) << block << " " << k;
            slot31 = std::max(slot31, std::fabs(engine.m_pFilter->GetModule(31)->outputL[k]) +
                                          std::fabs(engine.m_pFilter->GetModule(31)->outputR[k]));
        }
    }
    EXPECT_GT(slot31, 0.05f);
    // Each slot reaches the distortion through its own input of both sums.
    for (int32_t v = 0; v < CModEngine::kVoices; ++v)
    {
        EXPECT_EQ(engine.m_pFilter->GetModule(v)->outputL, engine.m_pAddPoly2Mono->GetModule(0)->inputs[v])
            << v;
        EXPECT_EQ(engine.m_pFilter->GetModule(v)->outputR, engine.m_pAddPoly2Mono->GetModule(1)->inputs[v])
            << v;
    }
    EXPECT_EQ(engine.m_pAddPoly2Mono->GetModule(0)->output, engine.m_pDistortion->inputL);
    EXPECT_EQ(engine.m_pAddPoly2Mono->GetModule(1)->output, engine.m_pDistortion->inputR);
}

TEST(MonoWiring, SyncMovesAllSixTempoSyncTimesAndArpTimeTheArpeggiatorsStep)
{
    CModEngine engine;
    ASSERT_TRUE(engine.Resume(44100.0f, 128));
    synthtest::SendInitProgram(engine);
    engine.SetTempo(0, 100.0f);
    for (int32_t time : {61, 66, 11, 32, 33, 133}) // the six times' controls
        engine.ApplyParameter(0, time, 0.4f);
    RenderBlocks(engine, 400);
    const auto times = [&engine]
    {
        std::vector<float> out;
        for (int32_t t = 0; t < 6; ++t)
            out.push_back(engine.m_pSyncTime->GetModule(t)->output[127]);
        return out;
    };
    const std::vector<float> synced = times();
    engine.ApplyParameter(0, 148, 0.0f); // "Sync" off
    RenderBlocks(engine, 3);
    const std::vector<float> free = times();
    for (int32_t t = 0; t < 6; ++t)
        EXPECT_NE(synced[t], free[t]) << "tempo-sync time " << t;
    // The arpeggiator's step is tempo-sync time 2, which "Arp Time" moves.
    EXPECT_EQ(engine.m_pSyncArpTime->output, engine.m_pArp->time);
    engine.ApplyParameter(0, 11, 0.9f);
    RenderBlocks(engine, 400); // the knob glides there
    EXPECT_NE(free[2], engine.m_pArp->time[127]);
    EXPECT_EQ(engine.m_pSyncArpTime->OutputFor(0.9f * 0.52f + 0.28f), engine.m_pArp->time[127]);
    // The echo's delays are times 3 and 4, the phaser's LFO rate time 5.
    EXPECT_EQ(engine.m_pSyncDelayLeft->output, engine.m_pEcho->delayL);
    EXPECT_EQ(engine.m_pSyncDelayRight->output, engine.m_pEcho->delayR);
    EXPECT_EQ(engine.m_pSyncPhaserRate->output, engine.m_pPhaserLFO->pitch);
}

// LFO 1 as a sine, switched on by a slot that uses it, one sample per sub-block from the
// build on; free or restarting. Returns its output and the arpeggiator's gate per sample.
struct LfoRun
{
    std::vector<float> lfo;
    std::vector<int32_t> gate;
};
// notes: (sample, note) of the note-ons, in order.
LfoRun RunLfo(bool free, bool arp, const std::vector<std::pair<int32_t, int32_t>>& notes, int32_t samples)
{
    CModEngine engine;
    EXPECT_TRUE(engine.Resume(44100.0f, 128));
    synthtest::SendInitProgram(engine);
    engine.SetTempo(0, 120.0f);
    engine.ApplyParameter(0, 61, 0.3f);               // "LFO 1 Rate"
    engine.ApplyParameter(0, 58, free ? 1.0f : 0.0f); // "LFO 1 Free"
    engine.ApplyParameter(0, 201, 0.75f);             // "xModLFO1 Dest1Am"
    engine.ApplyParameter(0, 229, Destination(20));   // "yModLFO1 Dest1": "Mix A"
    engine.ApplyParameter(0, 217, arp ? 1.0f : 0.0f); // "xSw ArpOnOff"
    engine.ApplyParameter(0, 11, 0.2f);               // "Arp Time": short steps
    LfoRun run;
    size_t next = 0;
    for (int32_t s = 0; s < samples; ++s)
    {
        const int32_t at = s % 128;
        for (; next < notes.size() && notes[next].first == s; ++next)
            Midi(engine, NoteOn(notes[next].second), at);
        engine.ProcessSubBlock(at, 1);
        run.lfo.push_back(engine.m_pLFO1->output[at]);
        run.gate.push_back(engine.m_pArp->gateOut);
    }
    return run;
}

TEST(MonoWiring, LfoOneRestartsWithTheFirstNoteOfAPhraseOrTheArpeggiatorsGateUnlessFree)
{
    const int32_t length = 30000;
    for (bool free : {false, true})
    {
        const LfoRun alone = RunLfo(free, false, {}, length);
        ASSERT_NE(alone.lfo[5000], alone.lfo[0]);
        // The first note restarts the wave at its sample; a second one while it is held does
        // not.
        const LfoRun played = RunLfo(free, false, {{9000, 60}, {20000, 64}}, length);
        const LfoRun first = RunLfo(free, false, {{9000, 60}}, length);
        for (int32_t s = 0; s < length; ++s)
        {
            ASSERT_EQ(first.lfo[s], played.lfo[s]) << free << " at " << s;
            if (free || s < 9000)
            {
                ASSERT_EQ(alone.lfo[s], played.lfo[s]) << free << " at " << s;
            }
            else
            {
                ASSERT_NEAR(alone.lfo[s - 9000], played.lfo[s], 1e-5f) << "restarted, at " << s;
            }
        }
    }
    // With the arpeggiator on, its gate starts with the phrase and restarts the wave there.
    for (bool free : {false, true})
    {
        const LfoRun alone = RunLfo(free, false, {}, length);
        const LfoRun arp = RunLfo(free, true, {{9000, 60}}, length);
        int32_t rise = -1;
        for (int32_t s = 1; s < length && rise < 0; ++s)
            if (arp.gate[s] != 0 && arp.gate[s - 1] == 0)
                rise = s;
        ASSERT_GE(rise, 9000) << free;
        for (int32_t s = 0; s < length; ++s)
        {
            if (free || s < rise)
            {
                ASSERT_EQ(alone.lfo[s], arp.lfo[s]) << free << " at " << s;
            }
            else
            {
                ASSERT_NEAR(alone.lfo[s - rise], arp.lfo[s], 1e-5f) << "restarted, at " << s;
            }
        }
    }
    // Both restart signals meet in "LFOSync", whose output goes to LFO 1 and LFO 2.
    CModEngine engine;
    ASSERT_TRUE(engine.Resume(44100.0f, 128));
    const auto targets = [](CModBase* module, const char* output)
    {
        std::vector<std::pair<CModBase*, std::string>> found;
        for (const PortConnection* c = PortByName(module, output, kPortOutput)->first; c != nullptr;
             c = c->next)
            found.emplace_back(c->target->owner, c->target->name);
        return found;
    };
    using Targets = std::vector<std::pair<CModBase*, std::string>>;
    EXPECT_EQ((Targets{{engine.m_pLFOSync, "Input1"}}),
              targets(engine.m_pPorta->GetModule(0), "GateSyncMono"));
    EXPECT_EQ((Targets{{engine.m_pLFOSync, "Input2"}}), targets(engine.m_pArp, "GateOut"));
    EXPECT_EQ((Targets{{engine.m_pLFO1, "Sync"}, {engine.m_pLFO2, "Sync"}}),
              targets(engine.m_pLFOSync, "Output"));
}

TEST(MonoWiring, AnLfoGainRoutedInOneVoiceChangesThatVoicesLevelOneBlockLater)
{
    CModEngine engine;
    ASSERT_TRUE(engine.Resume(44100.0f, 128));
    synthtest::SendInitProgram(engine);
    engine.ApplyParameter(0, 139, 1.0f);            // "Polyphony": 16
    engine.ApplyParameter(0, 207, Source(1));       // "xModMisc1A Source": "Velocity"
    engine.ApplyParameter(0, 205, 1.0f);            // "xModMisc1A Dest1Am": 1
    engine.ApplyParameter(0, 233, Destination(24)); // "yModMisc1A Dest1": "LFO1Gain"
    engine.ApplyParameter(0, 201, 0.75f);           // LFO 1 runs: its own slot uses it
    engine.ApplyParameter(0, 229, Destination(20));
    for (int32_t n = 0; n < 5; ++n)
        Midi(engine, NoteOn(50 + n, 127));
    RenderBlocks(engine, 3);
    // The note of slot 5 at sample 300 of the run.
    std::vector<std::vector<float>> gains(CModEngine::kVoices), levels(CModEngine::kVoices);
    std::vector<float> lfo;
    for (int32_t block = 0; block < 6; ++block)
    {
        if (block == 2)
            Midi(engine, NoteOn(70, 64), 44);
        engine.ProcessSubBlock(0, 128);
        for (int32_t v = 0; v < CModEngine::kVoices; ++v)
        {
            const float* sum = engine.m_pAddLFO1Volume->GetModule(v)->output;
            const float* level = engine.m_pMultLFO1Gain->GetModule(v)->output;
            gains[v].insert(gains[v].end(), sum, sum + 128);
            levels[v].insert(levels[v].end(), level, level + 128);
        }
        lfo.insert(lfo.end(), engine.m_pLFO1->output, engine.m_pLFO1->output + 128);
    }
    ASSERT_EQ(5, SlotOf(engine, 70));
    const int32_t noteAt = 2 * 128 + 44;
    const float velocity = 64.0f / 127.0f;
    for (int32_t v = 0; v < CModEngine::kVoices; ++v)
        for (int32_t k = 0; k < 6 * 128; ++k)
        {
            float expected = 0.0f;
            if (v < 5)
                expected = 1.0f;
            else if (v == 5 && k >= noteAt + 128)
                expected = velocity;
            ASSERT_FLOAT_EQ(expected, gains[v][k]) << "voice " << v << " at " << k;
            if (v <= 5)
            {
                ASSERT_FLOAT_EQ(expected * lfo[k], levels[v][k]) << "voice " << v << " at " << k;
            }
        }
}

} // namespace
