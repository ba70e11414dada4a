// The arpeggiator: its ten pattern modes over held keys and the grid, octaves and wrap, the
// clock's step and gate lengths, passing notes through while off, ties, chords that late keys
// join, the step output, and what it sends the voice manager.

#include "synth/modules/mod_arp.h"
#include "synth/modules/mod_portamento.h"
#include "synth/modules/mod_voice_man.h"
#include "tests/synth/support/module_rig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{

using namespace OSVEL;
using synthtest::ModuleRig;
using synthtest::ProbeModule;
using synthtest::SourceModule;

// Stands in for the voice manager: records the messages with their sample numbers.
class RecordingVoiceManager : public CModBase
{
public:
    struct Message
    {
        // Counted from the start of the rig's life, not from the start of the block, so distances
        // between messages can be measured across blocks.
        int64_t sample;
        uint32_t message;
        int32_t Note() const { return static_cast<int32_t>((message >> 8) & 0x7F); }
        int32_t Velocity() const { return static_cast<int32_t>((message >> 16) & 0x7F); }
        // The status is in the low byte, and its lower four bits, the channel, are masked off. A
        // note-on with velocity 0 counts as a note-off, as MIDI defines it, so for a note message
        // exactly one of On and Off holds.
        bool On() const { return (message & 0xF0) == 0x90 && Velocity() > 0; }
        bool Off() const { return (message & 0xF0) == 0x80 || ((message & 0xF0) == 0x90 && Velocity() == 0); }
    };
    void HandleMidiEvent(int32_t time, uint32_t message) override
    {
        // The incoming time is relative to the block; adding the block's start makes it absolute.
        // base is read at each message and must be set before the first one arrives.
        messages.push_back({*base + time, message});
    }

    std::vector<Message> messages;
    const int64_t* base = nullptr;
};

// Packs status, note and velocity from the low byte up: note 60 with velocity 90 gives 0x5A3C90. A
// velocity of 0 gives the message that Key uses for a release.
uint32_t NoteMessage(int32_t note, int32_t velocity)
{
    return 0x90u | (static_cast<uint32_t>(note) << 8) | (static_cast<uint32_t>(velocity) << 16);
}

struct ArpSettings
{
    // The grid velocities need a loop, as an initialiser list would set only the entries it names.
    // The default of 100 gives each step a velocity above 0.
    ArpSettings() { std::fill(gridVelocity, gridVelocity + kArpSteps, 100); }

    float stepSeconds = 0.125f;
    // The part of the step for which the note sounds: 0.5 of a 441-sample step is about 220
    // samples.
    float gate = 0.5f;
    int32_t mode = kArpUp;
    // Octaves added to the played one: 0 plays the keys as held, 2 spreads them over three
    // octaves.
    int32_t octave = 0;
    int32_t veloMode = CModArp::kVeloKey;
    // The number of steps after which the pattern starts over; 0 lets it run its full length.
    int32_t wrap = 0;
    int32_t on = 1;
    int32_t stepOn = 0;
    int32_t gridPitch[kArpSteps] = {}; // transpose per step
    int32_t gridVelocity[kArpSteps];
    int32_t gridHold[kArpSteps] = {};
};

struct ArpRig
{
    explicit ArpRig(const ArpSettings& s = ArpSettings(), float rate = 44100.0f)
        : rig(128, rate), arp(rig.Make<CModArp>("Arp", 0)), time(rig.Make<SourceModule>("Time", 0)),
          length(rig.Make<SourceModule>("Length", 0)), probe(rig.Make<ProbeModule>("Probe", 0))
    {
        // The recorder points at this object's base, and the arpeggiator at its voices. The rig
        // must therefore stay where it was built; a moved copy would keep pointers to the old one.
        voices.base = &base;
        arp->voiceManager = &voices;
        ConnectByName(time.get(), "Signal", arp.get(), "Time");
        ConnectByName(length.get(), "Signal", arp.get(), "Length");
        ConnectByName(arp.get(), "GateOut", probe.get(), "Int");
        ConnectByName(arp.get(), "StepOut", probe.get(), "Signal");
        time->Fill(s.stepSeconds);
        time->SendSignal(0, kActivityIdle);
        length->Fill(s.gate);
        length->SendSignal(0, kActivityIdle);
        Set(CModArp::kMode, s.mode);
        Set(CModArp::kOctave, s.octave);
        Set(CModArp::kVeloMode, s.veloMode);
        Set(CModArp::kWrap, s.wrap);
        Set(CModArp::kOnOff, s.on);
        Set(CModArp::kStepOnOff, s.stepOn);
        for (int32_t n = 0; n < kArpSteps; ++n)
        {
            Set(CModArp::kVelo1 + n, s.gridVelocity[n]);
            // The port takes the transpose shifted up by 24, so a grid pitch of 0 is sent as 24
            // and 7 as 31.
            Set(CModArp::kPitch1 + n, s.gridPitch[n] + 24);
            Set(CModArp::kHold1 + n, s.gridHold[n]); // "Hold16" last, as the graph sets it
        }
        // Takes in the settings before a test presses its first key. A test therefore begins with
        // base at 128 and no setup events waiting.
        Run(128);
    }
    void Set(int32_t port, int32_t value, int32_t at = 0)
    {
        arp->ScheduleEvent(at, kActivityIdle, value, 0.0f, port);
    }
    void Key(int32_t note, int32_t velocity = 90, int32_t at = 0)
    {
        // Goes straight to the handler instead of the event queue. The time is an offset into the
        // block that the next Run renders, because base already stands at that block's start.
        arp->HandleMidiEvent(at, NoteMessage(note, velocity));
    }
    void Run(int64_t samples)
    {
        // Renders whole blocks and rounds up: Run(300) renders 384 samples. base moves on only
        // after the step, so that messages sent during it are stamped with the block they belong
        // to.
        for (int64_t done = 0; done < samples; done += 128, base += 128)
            arp->RunStep(0, 128);
    }
    std::vector<int32_t> Played() const
    {
        std::vector<int32_t> notes;
        for (const auto& m : voices.messages)
            if (m.On())
                notes.push_back(m.Note());
        return notes;
    }
    std::vector<RecordingVoiceManager::Message> Ons() const
    {
        std::vector<RecordingVoiceManager::Message> ons;
        for (const auto& m : voices.messages)
            if (m.On())
                ons.push_back(m);
        return ons;
    }

    // Declared first because the modules below are made from it in the initialiser list, and
    // members are initialised in the order of their declaration.
    ModuleRig rig;
    std::unique_ptr<CModArp> arp;
    std::unique_ptr<SourceModule> time, length;
    std::unique_ptr<ProbeModule> probe;
    RecordingVoiceManager voices;
    int64_t base = 0;
};

std::vector<int32_t> FirstOf(const std::vector<int32_t>& v, size_t n)
{
    // n is capped at the size, so a list that came out too short is returned whole and shows up as
    // a mismatch instead of being read past its end.
    return {v.begin(), v.begin() + static_cast<std::ptrdiff_t>(std::min(n, v.size()))};
}

// All keys of a case go down before the first step is rendered, so the pattern is complete when it
// starts: Up plays 60 first although 64 was pressed first. The plain up and down modes play the
// end notes once per turn, while the variants ending in 2 repeat them.
TEST(ModArp, PatternModesOverTheHeldKeys)
{
    struct Case
    {
        const char* what;
        int32_t mode, octave, wrap;
        std::vector<int32_t> keys; // in press order
        std::vector<int32_t> played;
    } cases[] = {
        {"Up", kArpUp, 0, 0, {64, 60, 67}, {60, 64, 67, 60, 64, 67}},
        {"Down", kArpDown, 0, 0, {64, 60, 67}, {67, 64, 60, 67, 64, 60}},
        {"Up/Down", kArpUpDown, 0, 0, {60, 64, 67}, {60, 64, 67, 64, 60, 64, 67, 64}},
        {"Up/Down2", kArpUpDown2, 0, 0, {60, 64, 67}, {60, 64, 67, 67, 64, 60, 60, 64}},
        {"Down/Up", kArpDownUp, 0, 0, {60, 64, 67}, {67, 64, 60, 64, 67, 64, 60, 64}},
        {"Down/Up2", kArpDownUp2, 0, 0, {60, 64, 67}, {67, 64, 60, 60, 64, 67, 67, 64}},
        {"Ordered", kArpOrdered, 0, 0, {64, 60, 67}, {64, 60, 67, 64, 60, 67}},
        {"Up over three octaves", kArpUp, 2, 0, {60, 64}, {60, 64, 72, 76, 84, 88, 60, 64}},
        {"Up/Down over two octaves", kArpUpDown, 1, 0, {60, 64}, {60, 64, 72, 76, 72, 64, 60, 64}},
        {"Wrap 3 over four keys", kArpUp, 0, 3, {60, 62, 64, 65}, {60, 62, 64, 60, 62, 64, 60}},
        {"one key up and down", kArpUpDown, 0, 0, {60}, {60, 60, 60}},
    };
    for (const Case& c : cases)
    {
        ArpSettings s;
        s.mode = c.mode;
        s.octave = c.octave;
        s.wrap = c.wrap;
        // 441 samples at 44100 Hz, a whole number, so the steps fall on exact multiples.
        s.stepSeconds = 0.01f;
        ArpRig m(s);
        for (int32_t key : c.keys)
            m.Key(key);
        // Stops short of the step after the last one expected, even with the rounding to blocks:
        // six notes need 2546 samples, which become 2560, and a seventh would start at 2646.
        m.Run(static_cast<int64_t>(c.played.size()) * 441 - 100);
        EXPECT_EQ(c.played, FirstOf(m.Played(), c.played.size())) << c.what;
    }
}

TEST(ModArp, RandomModePlaysOnlyTheSequence)
{
    ArpSettings s;
    s.mode = kArpRandom;
    s.stepSeconds = 0.001f;
    ArpRig m(s);
    m.rig.m_NoiseState.FixSeed(0x123456u); // the same draws in every run
    for (int32_t key : {60, 63, 67})
        m.Key(key);
    m.Run(44100);
    const std::vector<int32_t> played = m.Played();
    // Steps of 44.1 samples give about 1000 notes in one second. The bound leaves room for the
    // start, and the later bound of 200 per key lies well below an even share of about 333.
    ASSERT_GT(played.size(), 900u);
    int32_t seen[3] = {};
    for (int32_t note : played)
    {
        ASSERT_TRUE(note == 60 || note == 63 || note == 67) << note;
        ++seen[note == 60 ? 0 : note == 63 ? 1 : 2];
    }
    for (int32_t count : seen)
        EXPECT_GT(count, 200);
}

TEST(ModArp, StepAndChordModesPlayTheGrid)
{
    ArpSettings s;
    s.stepSeconds = 0.01f;
    // Three grid steps transposed by 0, 7 and 12 make up the whole pattern.
    s.wrap = 3;
    s.gridPitch[1] = 7;
    s.gridPitch[2] = 12;
    {
        // Step: the grid transposed by the most recently pressed key.
        s.mode = kArpStep;
        ArpRig m(s);
        m.Key(48);
        // The later key sets the transposition, so 48 is not heard: 50 + 0, 50 + 7, 50 + 12, and
        // round again.
        m.Key(50);
        m.Run(5 * 441);
        EXPECT_EQ((std::vector<int32_t>{50, 57, 62, 50, 57}), FirstOf(m.Played(), 5));
    }
    {
        // Chord: every held key on each step, transposed by the grid.
        s.mode = kArpChord;
        ArpRig m(s);
        m.Key(60);
        m.Key(64);
        // 1223 samples are rendered as 1280, still short of the fourth step at 1323. That is why
        // the notes can be compared without cutting the list.
        m.Run(3 * 441 - 100);
        EXPECT_EQ((std::vector<int32_t>{60, 64, 67, 71, 72, 76}), m.Played());
    }
    {
        // A key pressed while the first chord sounds joins it at once.
        s.mode = kArpChord;
        ArpRig m(s);
        m.Key(60);
        m.Run(128);
        // The chord's gate is about 220 samples long. This key comes 133 samples after the start
        // of the block in which the first chord began, while that chord still sounds.
        m.Key(67, 90, 5);
        m.Run(128);
        const auto ons = m.Ons();
        ASSERT_GE(ons.size(), 2u);
        EXPECT_EQ(60, ons[0].Note());
        EXPECT_EQ(67, ons[1].Note());
        // Run has already moved base to the next block, so 128 is taken off again to get the start
        // of the block the key fell in.
        EXPECT_EQ(m.base - 128 + 5, ons[1].sample);
        m.Run(441);
        EXPECT_EQ((std::vector<int32_t>{60, 67, 67, 74}), FirstOf(m.Played(), 4));
    }
}

TEST(ModArp, ReleasingEveryKeyInStepModeStopsAndTransposesByNothing)
{
    ArpSettings s;
    s.mode = kArpStep;
    s.stepSeconds = 0.01f;
    s.gridPitch[0] = 7;
    ArpRig m(s);
    m.Key(60);
    // Rendered as 384 samples, less than one step of 441, so the release below comes while the
    // first step is still under way.
    m.Run(300);
    m.Key(60, 0, 20);
    m.Run(128);
    // Nothing held: the grid is not transposed by a key outside the held list.
    EXPECT_EQ(0, m.arp->heldCount);
    // With the key held this entry would be 67. The bare grid value shows that the pattern was
    // rebuilt without any key.
    EXPECT_EQ(7, m.arp->pattern.sequence[0].pitch);
    EXPECT_FALSE(m.arp->running);
    // Every note it started has ended.
    int32_t sounding = 0;
    // Each note-on adds one and each note-off takes one away, so a note left hanging would make
    // the balance positive.
    for (const auto& msg : m.voices.messages)
        sounding += msg.On() ? 1 : msg.Off() ? -1 : 0;
    EXPECT_EQ(0, sounding);
    ASSERT_FALSE(m.probe->received().empty());
    EXPECT_EQ(0, m.probe->received().back().intValue); // "GateOut"
}

TEST(ModArp, StepsFollowTheTempoAndGatesStayInsideThem)
{
    // A 1/16 step at 120 beats per minute: 5512.5 samples, played as 5513 and 5512 in turn.
    ArpSettings s;
    s.stepSeconds = 0.125f;
    ArpRig m(s);
    m.Key(60);
    m.Run(44100 * 3);
    const auto ons = m.Ons();
    // Three seconds hold 24 steps of 5512.5 samples. 21 note-ons are needed to measure 20 full
    // steps.
    ASSERT_GE(ons.size(), 21u);
    for (size_t i = 1; i < ons.size(); ++i)
    {
        const int64_t step = ons[i].sample - ons[i - 1].sample;
        EXPECT_TRUE(step == 5512 || step == 5513) << i << ": " << step;
    }
    // The half samples must be carried over: 20 steps take exactly 110250 samples. The product is
    // formed before the division, as 11025 / 2 on its own would be cut to 5512 and give 110240.
    EXPECT_EQ(20 * 11025 / 2, ons[20].sample - ons[0].sample);

    struct Case
    {
        float stepSamples, gate;
        // Expected lengths in samples. A full gate on a step of 10 ends after 7, which keeps a gap
        // before the next note, and a gate of 0 still sounds for 1. A step length of 0 falls back
        // to the shortest step, so the clock keeps going.
        int32_t step, gateSamples;
    } cases[] = {
        {2756.25f, 0.5f, 2756, 1378}, {10.0f, 1.0f, 10, 7}, {10.0f, 0.0f, 10, 1},
        {3.0f, 0.9f, 5, 1}, // the shortest step is 5; the bounds of the gate cross: 1 wins
        {0.0f, 0.5f, 5, 1},
    };
    for (const Case& c : cases)
    {
        ArpSettings t;
        t.stepSeconds = c.stepSamples / 44100.0f;
        t.gate = c.gate;
        ArpRig r(t);
        r.Key(60);
        // At least 30 blocks, or eight steps if that is longer: 22050 samples for the step of
        // 2756.25.
        r.Run(std::max<int64_t>(128 * 30, static_cast<int64_t>(c.stepSamples * 8.0f)));
        const auto& messages = r.voices.messages;
        ASSERT_GE(messages.size(), 6u) << c.stepSamples;
        // Messages come in pairs of on and off, so i moves by two and i + 2 is the next note-on.
        // At most the first 20 steps are checked.
        for (size_t i = 0; i + 2 < messages.size() && i < 40; i += 2)
        {
            ASSERT_TRUE(messages[i].On() && messages[i + 1].Off()) << c.stepSamples << ", " << i;
            EXPECT_EQ(c.gateSamples, messages[i + 1].sample - messages[i].sample) << c.stepSamples;
            const int64_t step = messages[i + 2].sample - messages[i].sample;
            // One sample of tolerance, because steps with a fraction alternate between two
            // lengths: 2756.25 gives 2756 and now and then 2757.
            EXPECT_NEAR(c.step, step, 1) << c.stepSamples;
            EXPECT_GE(step, CModArp::kMinimumStep) << c.stepSamples;
        }
    }
}

TEST(ModArp, OffItPassesNotesThroughAndOnItTakesTheHeldKeysOver)
{
    ArpSettings s;
    s.on = 0;
    s.stepSeconds = 0.01f;
    ArpRig m(s);
    m.Key(60, 90, 3);
    m.arp->HandleMidiEvent(4, 0xE0u | (0x40u << 16)); // pitch bend: always passed on
    // Longer than two steps of 441 samples. Exactly four messages are expected at the end, so the
    // switched-off arpeggiator must add no notes of its own in that time.
    m.Run(1000);
    m.Key(60, 0, 7);
    m.Key(64, 80, 9);
    m.Run(128);
    const auto& seen = m.voices.messages;
    ASSERT_EQ(4u, seen.size());
    EXPECT_EQ(NoteMessage(60, 90), seen[0].message);
    EXPECT_EQ(0xE0u | (0x40u << 16), seen[1].message);
    EXPECT_EQ(NoteMessage(60, 0), seen[2].message);
    EXPECT_EQ(NoteMessage(64, 80), seen[3].message);

    // Switched on with 64 held: the passed note ends, the arpeggio takes over.
    m.voices.messages.clear();
    // The key went down while the arpeggiator was off, so it has to keep track of held keys in
    // that state too. The note-off must come before the new note-on, as both are for note 64 and
    // the reverse order would end the new note.
    m.Set(CModArp::kOnOff, 1, 10);
    m.Run(128 * 8);
    ASSERT_GE(m.voices.messages.size(), 2u);
    EXPECT_TRUE(m.voices.messages[0].Off());
    EXPECT_EQ(64, m.voices.messages[0].Note());
    EXPECT_TRUE(m.voices.messages[1].On());
    EXPECT_EQ(64, m.voices.messages[1].Note());
    // Note messages no longer pass.
    const size_t before = m.voices.messages.size();
    // Checked without a render step in between: a passed note would show up during the call
    // itself.
    m.Key(67, 90, 0);
    EXPECT_EQ(before, m.voices.messages.size());
}

TEST(ModArp, VelocityModesAndTies)
{
    ArpSettings s;
    s.stepSeconds = 0.01f;
    s.wrap = 3;
    s.gridVelocity[0] = 127;
    s.gridVelocity[1] = 64;
    s.gridVelocity[2] = 32;
    // The hold modes give the same velocities as their plain counterparts here, because no grid
    // step has its hold set. The scaled ones round up: 80 x 64 / 127 is 40.3 and becomes 41, 80 x
    // 32 / 127 is 20.2 and becomes 21.
    struct Case
    {
        int32_t veloMode;
        std::vector<int32_t> velocities; // of the first three steps, key velocity 80
    } cases[] = {
        {CModArp::kVeloKey, {80, 80, 80}},      {CModArp::kVeloHold, {80, 80, 80}},
        {CModArp::kVeloStep, {127, 64, 32}},    {CModArp::kVeloStepKey, {80, 41, 21}}, // ceil(80 x v / 127)
        {CModArp::kVeloStepHold, {80, 41, 21}},
    };
    for (const Case& c : cases)
    {
        s.veloMode = c.veloMode;
        ArpRig m(s);
        m.Key(60, 80);
        m.Run(3 * 441 - 100);
        std::vector<int32_t> velocities;
        for (const auto& on : m.Ons())
            velocities.push_back(on.Velocity());
        EXPECT_EQ(c.velocities, velocities) << c.veloMode;
    }

    // Step velocities with holds: step 1 holds into step 2, whose velocity 0 with hold keeps
    // the note sounding; step 3 without hold ends it at its gate.
    ArpSettings t = s;
    // Set again because the loop above leaves s at its last mode.
    t.veloMode = CModArp::kVeloStep;
    t.gridVelocity[1] = 0;
    t.gridHold[0] = 1;
    t.gridHold[1] = 1;
    ArpRig m(t);
    m.Key(60, 80);
    m.Run(3 * 441);
    const auto& messages = m.voices.messages;
    ASSERT_GE(messages.size(), 3u);
    EXPECT_TRUE(messages[0].On());
    EXPECT_TRUE(messages[1].On()) << "no note-off between the tied steps";
    // Step 2 sends nothing at all, so the second message is the note-on of step 3, two steps of
    // 441 samples after the first.
    EXPECT_EQ(2 * 441, messages[1].sample - messages[0].sample);
    EXPECT_TRUE(messages[2].Off());
}

TEST(ModArp, ASeventeenthKeyDropsTheOldest)
{
    ArpSettings s;
    s.stepSeconds = 0.001f;
    ArpRig m(s);
    // 17 keys, from 40 to 56. The first one pressed gives way, so the upward pattern runs from 41
    // to 56.
    for (int32_t key = 40; key <= 56; ++key)
        m.Key(key);
    EXPECT_EQ(kArpKeys, m.arp->heldCount);
    m.Run(16 * 44 + 20);
    const std::vector<int32_t> played = FirstOf(m.Played(), 16);
    ASSERT_EQ(16u, played.size());
    EXPECT_EQ(41, played.front());
    EXPECT_EQ(56, played.back());
}

TEST(ModArp, StepOutputGlidesToTheStepVelocityAndSettlesWhenStopped)
{
    ArpSettings s;
    s.on = 0;
    s.stepOn = 1; // the clock runs for the step output alone
    s.stepSeconds = 0.05f;
    // With a wrap of 1 the first step repeats, so the target stays at velocity 127, which is 1.0
    // at the output.
    s.gridVelocity[0] = 127;
    s.wrap = 1;
    ArpRig m(s);
    m.Run(128 * 4);
    EXPECT_TRUE(m.voices.messages.empty());
    // Index 127 is the last sample of the block rendered most recently, the latest point of the
    // glide.
    EXPECT_NEAR(1.0f, m.arp->stepOut[127], 0.05f);
    bool running = false;
    // The probe collects both outputs, the gate on its integer port and the step output on its
    // signal port, so the port has to be checked before the activity.
    for (size_t i = 0; i < m.probe->size(); ++i)
        running = running ||
                  ((*m.probe)[i].port == ProbeModule::kSignal && (*m.probe)[i].activity == kActivityRunning);
    EXPECT_TRUE(running);

    m.Set(CModArp::kStepOnOff, 0);
    // 2560 samples are enough for the output to glide back to 0. After that it must report that it
    // rests, and the module must no longer be active.
    m.Run(128 * 20);
    EXPECT_NEAR(0.0f, m.arp->stepOut[127], 1e-4f);
    EXPECT_EQ(kActivityIdle, m.probe->received().back().activity);
    EXPECT_FALSE(m.arp->active);
}

TEST(ModArp, AStepShortenedWhileItRunsMovesTheClockOnlyForward)
{
    // 50 ms steps; 300 samples into the first one "Time" starts to run and falls to a
    // fraction of a sample: the counters of the step under way drop below what is left.
    ArpSettings s;
    s.stepSeconds = 0.05f;
    ArpRig m(s);
    m.Key(60);
    m.Run(256);
    // 0.00001 s is 0.44 samples at 44100 Hz, far below the shortest step. The gate of the first
    // note would have ended about 1102 samples in, so both its end and the next step are still
    // ahead when the change arrives.
    m.time->Fill(0.00001f);
    m.time->SendSignal(44, kActivityRunning);
    m.Run(128 * 8);
    const auto& messages = m.voices.messages;
    ASSERT_GE(messages.size(), 10u);
    // Recorded order and time order must agree. A counter that went below zero could otherwise
    // place a message before the one already sent.
    for (size_t i = 1; i < messages.size(); ++i)
        ASSERT_GE(messages[i].sample, messages[i - 1].sample) << i;
    // Starts at the second note-on and compares it with the first, so the shortened step itself is
    // held to the minimum length too.
    for (size_t i = 2; i + 1 < messages.size(); i += 2)
    {
        ASSERT_TRUE(messages[i].On()) << i;
        EXPECT_GE(messages[i].sample - messages[i - 2].sample, CModArp::kMinimumStep) << i;
    }
}

TEST(ModArp, TheVoiceManagerPlaysWhatItSendsAndReleasesItAtTheGateEnd)
{
    // The real voice manager behind the arpeggiator: its note-ons take a slot and its note-offs
    // (0x90 with velocity 0) free it again, step by step.
    ArpSettings s;
    // Steps of 1024 samples are 8 blocks and the gate is 4 blocks, so note starts and ends fall at
    // block boundaries and can be checked by counting blocks.
    s.stepSeconds = 1024.0f / 44100.0f;
    s.gate = 0.5f;
    ArpRig m(s);
    auto porta = m.rig.MakeContainer<CModPortamento>("Porta", 4);
    auto voices = m.rig.Make<CModVoiceMan>("VoiceMan", 12);
    // The portamento modules are bound before the reset and before the first note.
    voices->BindVoiceModules(porta.get());
    voices->Reset();
    // Replaces the recorder set by the rig. Nothing has been played yet, so no note-off is owed to
    // it.
    m.arp->voiceManager = voices.get();
    m.Key(60);
    m.Key(64);
    const auto block = [&]
    {
        m.arp->RunStep(0, 128);
        porta->ProcessActive(0, 128);
    };
    // Gives -1 for two notes as well as for none, so an overlap cannot be mistaken for a single
    // note.
    const auto playingNote = [&]
    { return voices->playing.count == 1 ? voices->voiceStates[voices->playing.items[0]].note : -1; };
    const struct
    {
        int32_t blocks; // run before the check
        int32_t note;   // the one note playing, or -1 for none
    } steps[] = {{1, 60}, {4, -1}, {4, 64}, {4, -1}, {4, 60}};
    // The checks fall after 1, 5, 9, 13 and 17 blocks. The notes start at blocks 0, 8 and 16 and
    // end 4 blocks later, so each check lies inside a note or inside the gap behind it.
    for (const auto& step : steps)
    {
        for (int32_t b = 0; b < step.blocks; ++b)
            block();
        EXPECT_EQ(step.note, playingNote());
        EXPECT_LE(voices->playing.count, 1);
    }
    // Releasing both keys leaves nothing playing.
    m.Key(60, 0);
    m.Key(64, 0);
    block();
    EXPECT_EQ(0, voices->playing.count);
}

} // namespace
