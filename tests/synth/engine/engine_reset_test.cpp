// The resets: the engine's (suspend) ends every note at index 0 in the order pressed and leaves
// no tail; all sound off clears the tails and lets the voices end through their note-offs; a
// program change clears the effects' memories and leaves them running.

#include "synth/engine/mod_engine.h"
#include "tests/synth/engine/test_host.h"
#include "tests/synth/engine/test_voices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{

using namespace OSVEL;
using synthtest::Controller;
using synthtest::Midi;
using synthtest::NoteOff;
using synthtest::NoteOn;

// The loudest sample of both outputs over blocks whole blocks.
float Loudest(CModEngine& engine, int32_t blocks)
{
    float loudest = 0.0f;
    for (int32_t b = 0; b < blocks; ++b)
    {
        engine.ProcessSubBlock(0, engine.m_BlockLength);
        for (int32_t k = 0; k < engine.m_BlockLength; ++k)
            loudest =
                std::max({loudest, std::fabs(engine.OutputLeft()[k]), std::fabs(engine.OutputRight()[k])});
    }
    return loudest;
}

// The sine of part A into a large reverb and a long echo, both on, with a short release.
void SendTailSound(CModEngine& engine, float release = 0.0f)
{
    synthtest::SendInitProgram(engine);
    synthtest::SendSinePartA(engine);
    engine.SetTempo(0, 120.0f);
    const std::pair<int32_t, float> tail[] = {
        {2, release}, // "AmpEnv A Release"
        {224, 1.0f},  // "xSw ReverbOnOff"
        {145, 1.0f},  // "Reverb Size"
        {143, 0.8f},  // "Reverb Dry/Wet"
        {220, 1.0f},  // "xSw DelayOnOff"
        {26, 0.9f},   // "Delay Feedback"
        {148, 0.0f},  // "Sync": off, the delay times in seconds
        {32, 0.9f},   // "Delay Time Left"
        {33, 0.9f},   // "Delay Time Right"
        {25, 0.5f},   // "Delay Dry/Wet"
        {218, 1.0f},  // "xSw ChorusOnOff"
        {223, 1.0f},  // "xSw PhaserOnOff"
        {222, 1.0f},  // "xSw EQOnOff"
    };
    for (const auto& [index, value] : tail)
        engine.ApplyParameter(0, index, value);
}

TEST(EngineReset, HeldNotesEndAtIndexZeroInTheOrderPressedAndThePedalStays)
{
    synthtest::RecordingHost host;
    CModEngine engine(&host);
    engine.ResetEngine(); // no graph: nothing at all
    EXPECT_EQ(0, host.heldChanges);
    ASSERT_TRUE(engine.Resume(44100.0f, 128));
    synthtest::NoteProbe probe;
    engine.m_pArp->voiceManager = &probe;
    Midi(engine, NoteOn(64), 30);
    Midi(engine, NoteOn(48), 60);
    Midi(engine, Controller(64, 127), 61);
    Midi(engine, NoteOn(71), 90);
    Midi(engine, NoteOff(48), 100); // held by the pedal
    engine.ProcessSubBlock(0, 128);
    probe.Clear();
    engine.ResetEngine();
    const std::vector<synthtest::NoteProbe::Note> taken = probe.Taken();
    ASSERT_EQ(3u, taken.size());
    const uint32_t order[] = {64, 48, 71};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(0x80u | order[i] << 8, taken[i].message) << i;
        EXPECT_EQ(0, taken[i].time) << i;
    }
    EXPECT_EQ(0, engine.m_HeldNotes.count);
    // The keyboards are told: every key released.
    EXPECT_EQ(0, host.held.count);
    EXPECT_TRUE(engine.m_bSustain);
}

TEST(EngineReset, AfterTheEngineResetNoVoiceAndNoTailSounds)
{
    for (bool reset : {false, true})
    {
        CModEngine engine;
        ASSERT_TRUE(engine.Resume(44100.0f, 128));
        SendTailSound(engine, 0.3f);
        for (int32_t note : {57, 64, 69})
            Midi(engine, NoteOn(note));
        ASSERT_GT(Loudest(engine, 300), 0.03f);
        if (reset)
            engine.ResetEngine();
        // However long the tails were, a block after the reset carries nothing (the effects
        // keep their denormal guards).
        const float after = Loudest(engine, 100);
        if (reset)
        {
            EXPECT_LT(after, 1e-9f);
            EXPECT_EQ(0, engine.m_pVoiceMan->playing.count);
            EXPECT_EQ(0, engine.m_pADSR1->activeCount);
            EXPECT_EQ(0.0f, engine.m_Displays.outputLevelL.Load());
            EXPECT_EQ(0.0f, engine.m_Displays.outputLevelR.Load());
        }
        else
        {
            EXPECT_GT(after, 0.01f) << "the notes and their tails go on without a reset";
        }
    }
}

TEST(EngineReset, AllSoundOffClearsTheTailsAndTheVoicesEndThroughTheirNoteOffs)
{
    // With the shortest release the voices end at once: after all sound off only the echoes of
    // their last milliseconds remain; after all notes off the tails of the whole note go on.
    for (int32_t controller : {123, 120})
    {
        CModEngine engine;
        ASSERT_TRUE(engine.Resume(44100.0f, 128));
        SendTailSound(engine);
        Midi(engine, NoteOn(60));
        Midi(engine, NoteOn(67));
        ASSERT_GT(Loudest(engine, 300), 0.03f);
        Midi(engine, Controller(controller, 0));
        Loudest(engine, 10);
        const float tail = Loudest(engine, 50);
        if (controller == 120)
            EXPECT_LT(tail, 1e-4f);
        else
            EXPECT_GT(tail, 0.01f);
    }
    // With a long release the envelopes are not reset: the voices release and are heard on
    // through the drained effects, which take up the signal again; so is a new note played
    // while they release. With the effects on and off.
    for (float on : {1.0f, 0.0f})
    {
        CModEngine engine;
        ASSERT_TRUE(engine.Resume(44100.0f, 128));
        SendTailSound(engine, 0.6f);
        for (int32_t effectSwitch : {218, 220, 222, 223, 224})
            engine.ApplyParameter(0, effectSwitch, on);
        Midi(engine, NoteOn(60));
        const float before = Loudest(engine, 100);
        Midi(engine, Controller(120, 0));
        EXPECT_EQ(kRunDraining, engine.m_pReverb->runState) << on;
        EXPECT_EQ(kRunDraining, engine.m_pEcho->runState) << on;
        EXPECT_EQ(kRunDraining, engine.m_pChorus->runState) << on;
        Loudest(engine, 10);
        EXPECT_EQ(1, engine.m_pADSR1->activeCount) << on;
        EXPECT_EQ(0, engine.m_HeldNotes.count) << on;
        EXPECT_GT(Loudest(engine, 10), 0.1f * before) << on;
        Midi(engine, NoteOn(72));
        Loudest(engine, 20);
        EXPECT_GT(Loudest(engine, 20), 0.1f * before) << on;
    }
}

TEST(EngineReset, AProgramChangeClearsTheEffectsMemoriesWithoutDrainingThem)
{
    CModEngine engine;
    ASSERT_TRUE(engine.Resume(44100.0f, 128));
    SendTailSound(engine);
    engine.ApplyParameter(0, 17, 0.8f); // "Chorus Feedback": a tail of its own
    Midi(engine, NoteOn(60));
    Loudest(engine, 300);
    Midi(engine, NoteOff(60));
    Loudest(engine, 5);
    // The voice has ended; the tails sound.
    ASSERT_EQ(0, engine.m_pADSR1->activeCount);
    ASSERT_GT(Loudest(engine, 1), 0.001f);
    const int32_t reverb = engine.m_pReverb->runState, echo = engine.m_pEcho->runState,
                  chorus = engine.m_pChorus->runState;
    ASSERT_NE(kRunDraining, reverb);
    engine.ResetEffects(false);
    EXPECT_EQ(reverb, engine.m_pReverb->runState);
    EXPECT_EQ(echo, engine.m_pEcho->runState);
    EXPECT_EQ(chorus, engine.m_pChorus->runState);
    // The final buffers are cleared at once, and nothing is left to sound.
    for (int32_t k = 0; k < 128; ++k)
        ASSERT_EQ(0.0f, engine.OutputLeft()[k] + std::fabs(engine.OutputRight()[k])) << k;
    EXPECT_LT(Loudest(engine, 50), 1e-6f);
}

} // namespace
