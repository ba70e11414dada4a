// Parameter application: every value reaches the knob of its number at its sample, the
// oscillators' tuning as pitch offsets, the bend range reshaping the bend knob, polyphony,
// mono mode, portamento mode and solo acting on their modules, and the modulation slots
// switching on only the modulators a slot uses.

#include "synth/engine/mod_engine.h"
#include "tests/synth/engine/test_host.h"
#include "tests/synth/engine/test_voices.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{

using namespace OSVEL;
using synthtest::Destination;
using synthtest::RecordingHost;
using synthtest::RenderBlocks;
using synthtest::Source;

// The pending events of a module on one port, in time order.
std::vector<PortEvent> Pending(const CModBase* module, int32_t port)
{
    std::vector<PortEvent> found;
    for (int32_t e = 0, at = module->eventHead; e < module->eventCount; ++e, at = module->events[at].next)
        if (module->events[at].portIndex == port)
            found.push_back(module->events[at]);
    return found;
}

// A semitone and an octave as the conversions compute them, in single precision.
float Semitones(int32_t n)
{
    return static_cast<float>(n) * 0.008333334f;
}

TEST(ParameterApplication, TuningReachesTheKnobsAsPitchOffsetsAndEveryOtherValueAsItIs)
{
    CModEngine engine;
    ASSERT_TRUE(engine.Resume(44100.0f, 128));
    RenderBlocks(engine, 1);
    const struct
    {
        int32_t index;
        float value, sent;
    } cases[] = {
        {84, 0.0f, Semitones(-7)},   // "Osc A1 Note"
        {84, 0.5f, 0.0f},            //
        {84, 0.99f, Semitones(7)},   // 14.85 steps: the last
        {84, 1.0f, Semitones(7)},    // 15 becomes 14
        {96, 0.25f, Semitones(-4)},  // "Osc A2 Note": 3.75 steps
        {108, 0.7f, Semitones(3)},   // "Osc B1 Note"
        {120, 1.0f, Semitones(7)},   // "Osc B2 Note"
        {85, 1.0f, 0.3f},            // "Osc A1 Octave": 7 becomes 6
        {85, 0.0f, -0.3f},           //
        {97, 0.5f, 0.0f},            // "Osc A2 Octave"
        {109, 0.2f, -0.2f},          // "Osc B1 Octave": 1.4 steps
        {121, 0.8f, 0.2f},           // "Osc B2 Octave": 5.6 steps
        {82, 0.5f, 0.0f},            // "Osc A1 Fine"
        {82, 1.0f, Semitones(1)},    // +1 semitone
        {94, 0.0f, -0.008333334f},   // "Osc A2 Fine": -1
        {106, 0.75f, 0.004166667f},  // "Osc B1 Fine"
        {118, 0.25f, -0.004166667f}, // "Osc B2 Fine"
        {42, 0.3f, 0.3f},            // "Filter A Cutoff": no conversion
        {83, 1.0f, 1.0f},            // "Osc A1 Invert"
        {0, 0.123f, 0.123f},         // "AmpEnv A Attack"
    };
    for (const auto& c : cases)
    {
        engine.ApplyParameter(17, c.index, c.value);
        const std::vector<PortEvent> sent = Pending(engine.m_pKnob->GetModule(c.index), CModKnob::kInput1);
        ASSERT_EQ(1u, sent.size()) << c.index << " at " << c.value;
        EXPECT_EQ(17, sent[0].time) << c.index;
        EXPECT_EQ(kActivityIdle, sent[0].activity) << c.index;
        EXPECT_FLOAT_EQ(c.sent, sent[0].floatValue) << c.index << " at " << c.value;
        RenderBlocks(engine, 1);
    }
    // A converted offset is what the oscillator's pitch sum carries.
    engine.ApplyParameter(0, 85, 1.0f);
    RenderBlocks(engine, 200);
    EXPECT_FLOAT_EQ(0.3f, engine.m_pKnob->GetModule(85)->output[127]);
}

TEST(ParameterApplication, TheBendRangeReshapesTheBendKnobAndResendsTheBend)
{
    const struct
    {
        float range;
        int32_t semitones;
    } ranges[] = {{0.0f, 1}, {1.5f / 24.0f, 2}, {0.5f, 13}, {1.0f, 24}};
    for (const auto& r : ranges)
    {
        RecordingHost host;
        CModEngine engine(&host);
        ASSERT_TRUE(engine.Resume(44100.0f, 128));
        host.Apply(engine, 137, 0.75f); // "PitchBend"
        RenderBlocks(engine, 1);
        host.Apply(engine, 138, r.range, 40); // "PitchBend Range"
        CModKnob* bend = engine.m_pKnob->GetModule(137);
        // The bend as it stands goes to the knob again, at the change's sample.
        const std::vector<PortEvent> sent = Pending(bend, CModKnob::kInput1);
        ASSERT_EQ(1u, sent.size()) << r.semitones;
        EXPECT_EQ(40, sent[0].time);
        EXPECT_EQ(0.75f, sent[0].floatValue);
        const float edge = Semitones(r.semitones);
        EXPECT_FLOAT_EQ(-edge, bend->offset) << r.semitones;
        EXPECT_FLOAT_EQ(2.0f * edge, bend->scale) << r.semitones;
        EXPECT_EQ(0, bend->intMin);
        EXPECT_EQ(0, bend->intMax);
        RenderBlocks(engine, 1);
        // Over the bend's range the knob runs from -r to +r semitones, the middle at 0.
        for (const auto& [value, expected] :
             {std::pair{0.0f, -edge}, std::pair{0.5f, 0.0f}, std::pair{1.0f, edge}})
        {
            host.Apply(engine, 137, value);
            RenderBlocks(engine, 400); // the glide settles
            EXPECT_NEAR(expected, bend->output[127], 1e-7f) << r.semitones << " at " << value;
            EXPECT_NEAR(expected, engine.m_pPitch->GetModule(3)->input2[127], 1e-7f) << r.semitones;
        }
    }
}

TEST(ParameterApplication, PolyphonyMonoModeAndPortamentoModeActOnTheVoices)
{
    CModEngine engine;
    ASSERT_TRUE(engine.Resume(44100.0f, 128));
    const struct
    {
        int32_t index;
        float value;
        int32_t polyphony, mode, portaMode;
    } steps[] = {
        {139, 1.0f, 16, 0, 0},   // "Polyphony"
        {139, 0.1875f, 3, 0, 0}, // the "Init" value: 3 voices
        {139, 0.0f, 0, 0, 0},    //
        {80, 0.49f, 0, 0, 0},    // "Mono Legato": off below the middle
        {80, 0.5f, 0, 1, 0},     //
        {140, 0.49f, 0, 1, 1},   // "Porta Mode": "Slide" below the middle
        {140, 0.5f, 0, 1, 0},    // "Normal" from it on
        {140, 1.0f, 0, 1, 0},    //
        {139, 0.5f, 8, 1, 0},    //
    };
    for (const auto& s : steps)
    {
        engine.ApplyParameter(5, s.index, s.value);
        EXPECT_EQ(s.polyphony, engine.m_pVoiceMan->polyphony) << s.index << " at " << s.value;
        EXPECT_EQ(s.polyphony, engine.m_pActiveVoices->polyphony) << s.index << " at " << s.value;
        EXPECT_EQ(s.mode, engine.m_pVoiceMan->mode) << s.index << " at " << s.value;
        EXPECT_EQ(s.portaMode, engine.m_pVoiceMan->portaMode) << s.index << " at " << s.value;
        // The knob receives the value too, though nothing reads it.
        EXPECT_EQ(1, engine.m_pKnob->GetModule(s.index)->eventCount) << s.index;
        RenderBlocks(engine, 1);
    }
    // Polyphony 0: the voice manager ignores notes.
    engine.ApplyParameter(0, 80, 0.0f);
    engine.ApplyParameter(0, 139, 0.0f);
    synthtest::Midi(engine, synthtest::NoteOn(60));
    RenderBlocks(engine, 2);
    EXPECT_EQ(0, engine.m_pVoiceMan->playing.count);
    engine.ApplyParameter(0, 139, 1.0f);
    synthtest::Midi(engine, synthtest::NoteOn(62));
    RenderBlocks(engine, 2);
    EXPECT_EQ(1, engine.m_pVoiceMan->playing.count);
}

TEST(ParameterApplication, SoloPlaysOnePartInEveryFilterAndThePartSelectorNeedsIt)
{
    const struct
    {
        float solo, part;
        int32_t changed;  // the parameter applied last
        int32_t soloMode; // sent to every filter; -1: nothing sent
    } cases[] = {
        {0.6f, 0.5f, 147, 2}, // part B alone
        {0.6f, 0.4f, 147, 1}, // part A alone
        {0.6f, 0.5f, 241, 2}, // the selector moves it while solo is on
        {0.5f, 0.5f, 147, 0}, // solo off: both parts
        {0.5f, 1.0f, 241, -1}, {0.0f, 0.0f, 241, -1},
    };
    for (const auto& c : cases)
    {
        RecordingHost host;
        CModEngine engine(&host);
        ASSERT_TRUE(engine.Resume(44100.0f, 128));
        RenderBlocks(engine, 1);
        host.values[147] = c.solo;
        host.values[241] = c.part;
        host.Apply(engine, c.changed, c.changed == 147 ? c.solo : c.part, 9);
        for (int32_t v = 0; v < CModEngine::kVoices; ++v)
        {
            const std::vector<PortEvent> sent =
                Pending(engine.m_pFilter->GetModule(v), CModFilter::kSoloMode);
            ASSERT_EQ(c.soloMode >= 0 ? 1u : 0u, sent.size()) << c.solo << " " << c.part << " voice " << v;
            if (c.soloMode >= 0)
            {
                EXPECT_EQ(9, sent[0].time);
                EXPECT_EQ(c.soloMode, sent[0].intValue) << c.solo << " " << c.part;
            }
        }
        RenderBlocks(engine, 1);
        EXPECT_EQ(c.soloMode > 0 ? c.soloMode : 0, engine.m_pFilter->GetModule(31)->soloMode);
    }
}

// The switches of ModEnv 1, ModEnv 2, LFO 1, LFO 2 and the step velocity, as the modules hold
// them, and how many switch events are waiting.
struct Switches
{
    int32_t modEnv1, modEnv2, lfo1, lfo2, step;
};
Switches Held(const CModEngine& engine)
{
    return {engine.m_pADSR3->GetModule(20)->onOff, engine.m_pADSR4->GetModule(20)->onOff,
            engine.m_pLFO1->onOff, engine.m_pLFO2->onOff, engine.m_pArp->stepOnOff};
}
size_t Waiting(const CModEngine& engine)
{
    size_t waiting = 0;
    for (int32_t v = 0; v < CModEngine::kVoices; ++v)
        waiting += Pending(engine.m_pADSR3->GetModule(v), CModADSR::kOnOff).size() +
                   Pending(engine.m_pADSR4->GetModule(v), CModADSR::kOnOff).size();
    return waiting + Pending(engine.m_pLFO1, CModLFO::kOnOff).size() +
           Pending(engine.m_pLFO2, CModLFO::kOnOff).size() +
           Pending(engine.m_pArp, CModArp::kStepOnOff).size();
}

TEST(ParameterApplication, AModulatorRunsOnlyWhileASlotUsesIt)
{
    RecordingHost host;
    for (int32_t i = 197; i <= 216; ++i)
        host.values[i] = 0.5f; // every amount in the middle: no modulation
    for (int32_t source : {207, 210, 213, 216})
        host.values[source] = 0.0f; // "None"
    CModEngine engine(&host);
    ASSERT_TRUE(engine.Resume(44100.0f, 128));
    RenderBlocks(engine, 1);
    const struct
    {
        const char* what;
        int32_t index;
        float value;
        Switches expected;
        size_t sent; // switch events this step sends
    } steps[] = {
        // ModEnv 1's slot: amounts 197, 198, destinations 225, 226.
        {"a destination with amount 0.5", 225, Destination(5), {0, 0, 0, 0, 0}, 0},
        {"an amount on it", 197, 0.75f, {1, 0, 0, 0, 0}, 32},
        {"the same amount again", 197, 0.75f, {1, 0, 0, 0, 0}, 0},
        {"back to None", 225, Destination(0), {0, 0, 0, 0, 0}, 32},
        {"the second destination", 226, Destination(13), {0, 0, 0, 0, 0}, 0},
        {"both on one destination", 225, Destination(13), {1, 0, 0, 0, 0}, 32},
        {"amounts that cancel", 198, 0.25f, {0, 0, 0, 0, 0}, 32},
        // The amounts 0.75 on "Phase B" and 0.375 on "Reso A" add to nothing in a plain sum;
        // on two destinations they both modulate.
        {"Phase B", 225, 0.25f, {1, 0, 0, 0, 0}, 32},
        {"Reso A", 226, 0.5f, {1, 0, 0, 0, 0}, 0},
        {"its amount", 198, 0.375f, {1, 0, 0, 0, 0}, 0},
        {"the first destination None", 225, Destination(0), {1, 0, 0, 0, 0}, 0},
        {"the second amount in the middle", 198, 0.5f, {0, 0, 0, 0, 0}, 32},
        // LFO 2's slot (203, 204, 231, 232) switches LFO 2.
        {"LFO 2 to pitch", 231, Destination(6), {0, 0, 0, 0, 0}, 0},
        {"with an amount", 203, 0.1f, {0, 0, 0, 1, 0}, 1},
        // Misc 2B (214, 215, 239, 240, source 216) with the step velocity.
        {"Misc 2B in use", 239, Destination(1), {0, 0, 0, 1, 0}, 0},
        {"its amount", 214, 0.9f, {0, 0, 0, 1, 0}, 0},
        {"the step velocity", 216, 1.0f, {0, 0, 0, 1, 1}, 1},
        // Misc 1A (205, 206, 233, 234, source 207) with it too changes nothing more.
        {"Misc 1A's source", 207, Source(11), {0, 0, 0, 1, 1}, 0},
        {"in use", 206, 0.2f, {0, 0, 0, 1, 1}, 0},
        {"on a destination", 234, Destination(20), {0, 0, 0, 1, 1}, 0},
        {"Misc 2B's source ModEnv 2", 216, Source(7), {0, 1, 0, 1, 1}, 32},
        {"Misc 1A's to LFO 1", 207, Source(8), {0, 1, 1, 1, 0}, 2},
        {"Misc 1A unused", 206, 0.5f, {0, 1, 0, 1, 0}, 1},
        {"Misc 2B unused", 240, Destination(0), {0, 1, 0, 1, 0}, 0},
        {"Misc 2B's destination None", 239, Destination(0), {0, 0, 0, 1, 0}, 32},
        {"Misc 1B with ModEnv 1", 210, Source(6), {0, 0, 0, 1, 0}, 0},
        {"in use", 208, 0.0f, {0, 0, 0, 1, 0}, 0},
        {"on a destination", 235, Destination(32), {1, 0, 0, 1, 0}, 32},
    };
    for (const auto& s : steps)
    {
        host.Apply(engine, s.index, s.value, 3);
        EXPECT_EQ(s.sent, Waiting(engine)) << s.what;
        RenderBlocks(engine, 1);
        const Switches held = Held(engine);
        EXPECT_EQ(s.expected.modEnv1, held.modEnv1) << s.what;
        EXPECT_EQ(s.expected.modEnv2, held.modEnv2) << s.what;
        EXPECT_EQ(s.expected.lfo1, held.lfo1) << s.what;
        EXPECT_EQ(s.expected.lfo2, held.lfo2) << s.what;
        EXPECT_EQ(s.expected.step, held.step) << s.what;
    }
    EXPECT_EQ(1, engine.m_ModSlotState[12]); // ModEnv 1's switch as last sent
    EXPECT_EQ(6, engine.m_ModSlotState[5]);  // Misc 1B's source while it is in use
    EXPECT_EQ(0, engine.m_ModSlotState[4]);
}

} // namespace
