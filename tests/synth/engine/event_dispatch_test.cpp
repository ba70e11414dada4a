// Event dispatch: notes on any channel into the arpeggiator and the held-note list, the
// sustain pedal, all notes and all sound off, program and bank changes, pitch bend, channel
// pressure, and the other controllers through MIDI learn; parameter changes as learn targets.

#include "synth/engine/mod_engine.h"
#include "tests/synth/engine/test_host.h"
#include "tests/synth/engine/test_voices.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{

using namespace OSVEL;
using synthtest::Controller;
using synthtest::Midi;
using synthtest::NoteOff;
using synthtest::NoteOn;
using synthtest::NoteProbe;
using synthtest::RecordingHost;

// An engine whose arpeggiator (off) hands its notes to a probe instead of the voice manager.
struct ProbedEngine
{
    ProbedEngine()
    {
        EXPECT_TRUE(engine.Resume(44100.0f, 128));
        engine.m_pArp->voiceManager = &probe;
    }
    // The notes held, first pressed first.
    std::vector<uint32_t> Held() const
    {
        std::vector<uint32_t> notes;
        for (int32_t i = 0; i < engine.m_HeldNotes.count; ++i)
            notes.push_back(engine.m_HeldNotes.entries[i].note);
        return notes;
    }

    RecordingHost host;
    CModEngine engine{&host};
    NoteProbe probe;
};

uint32_t Status(int32_t status, int32_t channel, int32_t d1, int32_t d2)
{
    return static_cast<uint32_t>(status | channel) | static_cast<uint32_t>(d1) << 8 |
           static_cast<uint32_t>(d2) << 16;
}

TEST(EventDispatch, NotesOnAnyChannelAndVelocityZeroAsANoteOff)
{
    ProbedEngine p;
    Midi(p.engine, Status(0x90, 3, 60, 100), 5);
    Midi(p.engine, Status(0x90, 15, 64, 1), 6);
    Midi(p.engine, Status(0x90, 0, 60, 0), 7);  // a note-off
    Midi(p.engine, Status(0x80, 9, 64, 77), 8); // any velocity
    Midi(p.engine, Status(0x80, 0, 50, 0), 9);  // not held: sent all the same
    Midi(p.engine, Status(0xA0, 0, 50, 10), 9); // key pressure: nothing
    const std::vector<NoteProbe::Note> expected = {
        {5, 0x90u | 60u << 8 | 100u << 16},
        {6, 0x90u | 64u << 8 | 1u << 16},
        {7, 0x80u | 60u << 8},
        {8, 0x80u | 64u << 8},
        {9, 0x80u | 50u << 8},
    };
    const std::vector<NoteProbe::Note> taken = p.probe.Taken();
    ASSERT_EQ(expected.size(), taken.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(expected[i].time, taken[i].time) << i;
        EXPECT_EQ(expected[i].message, taken[i].message) << i;
    }
    EXPECT_TRUE(p.Held().empty());
    // The keyboards were told after every change of the list.
    EXPECT_EQ(5, p.host.heldChanges);
    EXPECT_EQ(0, p.host.held.count);

    // Through the real voice manager: a note sounds, its velocity 0 ends it.
    CModEngine engine;
    ASSERT_TRUE(engine.Resume(44100.0f, 128));
    synthtest::SendSinePartA(engine);
    Midi(engine, Status(0x90, 7, 69, 90));
    engine.ProcessSubBlock(0, 128);
    EXPECT_EQ(1, engine.m_pVoiceMan->playing.count);
    Midi(engine, Status(0x90, 2, 69, 0));
    engine.ProcessSubBlock(0, 128);
    EXPECT_EQ(0, engine.m_pVoiceMan->playing.count);
}

TEST(EventDispatch, ThePedalHoldsReleasedKeysAndLetsThemGoInTheOrderTheyWerePressed)
{
    for (int32_t down : {1, 64, 127})
    {
        ProbedEngine p;
        for (int32_t note : {60, 64, 67, 71})
            Midi(p.engine, NoteOn(note));
        Midi(p.engine, Controller(64, down));
        EXPECT_TRUE(p.engine.m_bSustain) << down;
        p.probe.Clear();
        // Released while the pedal holds them, in another order: nothing goes out.
        Midi(p.engine, NoteOff(67));
        Midi(p.engine, NoteOff(60));
        Midi(p.engine, NoteOff(71));
        EXPECT_EQ(0, p.probe.count) << down;
        EXPECT_EQ((std::vector<uint32_t>{60, 64, 67, 71}), p.Held()) << down;
        // A second pedal-down changes nothing; pedal up sends one note-off per released key,
        // in the order the keys were pressed, at its own sample; the key still down stays.
        Midi(p.engine, Controller(64, 100));
        Midi(p.engine, Controller(64, 0), 33);
        const std::vector<NoteProbe::Note> taken = p.probe.Taken();
        ASSERT_EQ(3u, taken.size()) << down;
        const uint32_t order[] = {60, 67, 71};
        for (size_t i = 0; i < 3; ++i)
        {
            EXPECT_EQ(0x80u | order[i] << 8, taken[i].message) << down;
            EXPECT_EQ(33, taken[i].time) << down;
        }
        EXPECT_EQ((std::vector<uint32_t>{64}), p.Held()) << down;
        EXPECT_FALSE(p.engine.m_bSustain);
        EXPECT_EQ(1, p.host.held.count);
        // Pedal up again: nothing.
        Midi(p.engine, Controller(64, 0));
        EXPECT_EQ(3, p.probe.count);
    }
}

TEST(EventDispatch, AllNotesAndAllSoundOffReleaseEveryNoteAndLeaveThePedal)
{
    for (int32_t controller : {123, 120})
    {
        ProbedEngine p;
        Midi(p.engine, NoteOn(50));
        Midi(p.engine, Controller(64, 127));
        Midi(p.engine, NoteOn(40));
        Midi(p.engine, NoteOff(50));
        Midi(p.engine, NoteOn(45));
        p.probe.Clear();
        Midi(p.engine, Controller(controller, 0), 70);
        const std::vector<NoteProbe::Note> taken = p.probe.Taken();
        ASSERT_EQ(3u, taken.size()) << controller;
        const uint32_t order[] = {50, 40, 45};
        for (size_t i = 0; i < 3; ++i)
        {
            EXPECT_EQ(0x80u | order[i] << 8, taken[i].message) << controller;
            EXPECT_EQ(70, taken[i].time) << controller;
        }
        EXPECT_TRUE(p.Held().empty()) << controller;
        EXPECT_EQ(0, p.host.held.count) << controller;
        EXPECT_TRUE(p.engine.m_bSustain) << controller;
        // Neither reaches the learn table.
        EXPECT_TRUE(p.host.controllers.empty()) << controller;
    }
}

TEST(EventDispatch, ProgramAndBankChangesSelectWithinTheBank)
{
    const struct
    {
        int32_t current;
        uint32_t message;
        int32_t requested; // -1: no request
        int32_t selected;
    } cases[] = {
        {300, 0x0007C0u, 263, 263},          // program 7 of bank 2
        {5, 0x557FC3u, 127, 127},            // any channel; the second byte does not matter
        {260, 0x0004C0u, 260, 260},          // the current one is selected again
        {5, Controller(0, 2), 261, 261},     // bank 2
        {261, Controller(0, 9), 5, 5},       // above 4: bank 0
        {5, Controller(0, 4), 517, 5},       // beyond the bank's end: the change ignores it
        {133, Controller(0, 1), -1, 133},    // the bank it is in already
        {511, Controller(0, 127), 127, 127}, //
        {0, 0x2200C0u | 0x05u << 8, 5, 5},   // program 5 (data byte 2 ignored)
    };
    for (const auto& c : cases)
    {
        ProbedEngine p;
        p.host.program = c.current;
        Midi(p.engine, c.message, 12);
        if (c.requested < 0)
        {
            EXPECT_TRUE(p.host.programChanges.empty()) << c.message;
        }
        else
        {
            ASSERT_EQ(1u, p.host.programChanges.size()) << std::hex << c.message;
            EXPECT_EQ(12, p.host.programChanges[0].time);
            EXPECT_EQ(c.requested, p.host.programChanges[0].value) << std::hex << c.message;
        }
        EXPECT_EQ(c.selected, p.host.program) << std::hex << c.message;
        EXPECT_TRUE(p.host.controllers.empty());
    }
}

TEST(EventDispatch, BendAndPressureReachTheirKnobsAndTheBendIsStored)
{
    const struct
    {
        uint32_t message;
        int32_t knob;
        float value;
    } cases[] = {
        {0x4000E0u, 137, 0.5f},                        // pitch bend, only the second byte counts
        {0x407FE5u, 137, 0.5f},                        // the first byte never matters
        {0x0000E0u, 137, 0.0f},                        //
        {0x7F00E0u, 137, 1.0f},                        //
        {0x2000E0u, 137, 0.25f},                       // 32 / 128
        {0x6000E0u, 137, 96.0f * 0.007874016f},        // above the middle: / 127
        {0x7FD0u, 244, 1.0f},                          // channel pressure
        {0x00D4u, 244, 0.0f},                          //
        {0x4000D0u | 0x40u << 8, 244, 64.0f / 127.0f}, // its second byte does not matter
    };
    for (const auto& c : cases)
    {
        ProbedEngine p;
        p.engine.ProcessSubBlock(0, 128);
        Midi(p.engine, c.message, 21);
        const CModKnob* knob = p.engine.m_pKnob->GetModule(c.knob);
        ASSERT_EQ(1, knob->eventCount) << std::hex << c.message;
        EXPECT_EQ(21, knob->events[knob->eventHead].time);
        EXPECT_FLOAT_EQ(c.value, knob->events[knob->eventHead].floatValue) << std::hex << c.message;
        if (c.knob == 137)
        {
            // The program holds the bend, and the editors are shown it through the plug-in.
            ASSERT_EQ(1u, p.host.fromMidi.size());
            EXPECT_EQ(137, p.host.fromMidi[0].index);
            EXPECT_EQ(knob->events[knob->eventHead].floatValue, p.host.fromMidi[0].value);
        }
        else
        {
            EXPECT_TRUE(p.host.fromMidi.empty());
        }
    }
    // Exact ends and middle.
    for (const auto& [d2, bend] : {std::pair{64u, 0.5f}, std::pair{127u, 1.0f}, std::pair{0u, 0.0f}})
    {
        ProbedEngine p;
        Midi(p.engine, 0xE0u | 0x33u << 8 | d2 << 16);
        EXPECT_EQ(bend, p.host.values[137]) << d2;
    }
}

TEST(EventDispatch, OtherControllersGoThroughMidiLearnAndAParameterTouchedWhileLearningIsTheTarget)
{
    ProbedEngine p;
    p.engine.ProcessSubBlock(0, 128);
    // Not learning: a parameter change is no target.
    p.engine.DispatchEvent(CModEngine::kEventParameter, 42, 0.25f, 3);
    EXPECT_TRUE(p.host.learnTargets.empty());
    // Learning: the parameter is the target before it is applied.
    p.host.learning = true;
    p.engine.DispatchEvent(CModEngine::kEventParameter, 45, 0.6f, 4);
    ASSERT_EQ(1u, p.host.learnTargets.size());
    EXPECT_EQ(45, p.host.learnTargets[0].index);
    EXPECT_EQ(0.6f, p.host.learnTargets[0].value);
    // A controller completes the learn: learn mode ends.
    Midi(p.engine, Controller(21, 10), 5);
    EXPECT_EQ(1, p.host.learnEnded);
    EXPECT_FALSE(p.host.learning);
    EXPECT_TRUE(p.host.fromMidi.empty());
    p.engine.ProcessSubBlock(0, 128);
    // The bound controller sets its parameter: stored and shown, and applied at its sample.
    Midi(p.engine, Controller(21, 127), 50);
    ASSERT_EQ(1u, p.host.fromMidi.size());
    EXPECT_EQ(45, p.host.fromMidi[0].index);
    EXPECT_FLOAT_EQ(1.0f, p.host.fromMidi[0].value);
    const CModKnob* knob = p.engine.m_pKnob->GetModule(45);
    ASSERT_EQ(1, knob->eventCount);
    EXPECT_EQ(50, knob->events[knob->eventHead].time);
    EXPECT_FLOAT_EQ(1.0f, knob->events[knob->eventHead].floatValue);
    // Unbound controllers, the mod wheel among them, reach the table and nothing else here.
    Midi(p.engine, Controller(1, 90));
    Midi(p.engine, Controller(7, 90));
    ASSERT_EQ(4u, p.host.controllers.size());
    EXPECT_EQ(1, p.host.controllers[2].time);
    EXPECT_EQ(90, p.host.controllers[2].value);
    EXPECT_EQ(1u, p.host.fromMidi.size());
    EXPECT_EQ(0, p.probe.count);
}

} // namespace
