// The voice gates: the per-voice on/off gate, the sounding-voice counter and its displays, and
// the reduction of per-voice signals to the most recently started voice.

#include "synth/modules/mod_active_voices.h"
#include "synth/modules/mod_poly2mono.h"
#include "synth/modules/mod_voice_on_off.h"
#include "tests/synth/support/module_rig.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using namespace OSVEL;
using synthtest::ModuleRig;
using synthtest::ProbeModule;
using synthtest::SourceModule;

// The output moves only when the inputs change between all zero and some nonzero. Here input 4
// goes to 2 at sample 9 and sends 1. Input 1 joins at 11 and input 4 leaves at 12, both without a
// message, and 0 follows at 20 when input 1, the last one up, drops.
TEST(ModVoiceOnOff, AnyGateAboveZeroTurnsTheVoiceOnAtOnce)
{
    ModuleRig rig(32);
    auto gates = rig.MakeContainer<CModVoiceOnOff>("VoiceOnOff", 1);
    CModVoiceOnOff* gate = gates->GetModule(0);
    auto probe = rig.Make<ProbeModule>("Probe", 0);
    ConnectByName(gate, "Output", probe.get(), "Int");

    gate->ScheduleEvent(9, kActivityIdle, 2, 0.0f, CModVoiceOnOff::kInput4);
    // An assertion, since the next lines index the first record and would read past the end of an
    // empty probe.
    ASSERT_EQ(1u, probe->size());
    EXPECT_EQ(9, (*probe)[0].time);
    EXPECT_EQ(1, (*probe)[0].intValue);
    // The input keeps the raw value 2, while the output sent for it is 1.
    EXPECT_EQ(2, gate->input4);
    // Still on: nothing more is sent.
    gate->ScheduleEvent(11, kActivityIdle, 1, 0.0f, CModVoiceOnOff::kInput1);
    gate->ScheduleEvent(12, kActivityIdle, 0, 0.0f, CModVoiceOnOff::kInput4);
    EXPECT_EQ(1u, probe->size());
    gate->ScheduleEvent(20, kActivityIdle, 0, 0.0f, CModVoiceOnOff::kInput1);
    ASSERT_EQ(2u, probe->size());
    EXPECT_EQ(20, (*probe)[1].time);
    EXPECT_EQ(0, (*probe)[1].intValue);
    // It acts when scheduled and never renders.
    EXPECT_EQ(0, gates->activeCount);
    EXPECT_EQ(0, gate->eventCount);
    // Its output is no input.
    gate->ScheduleEvent(21, kActivityIdle, 1, 0.0f, CModVoiceOnOff::kOutput);
    EXPECT_EQ(2u, probe->size());
}

struct CounterRig
{
    CounterRig()
        : counter(rig.Make<CModActiveVoices>("ActiveVoices", 0)), probe(rig.Make<ProbeModule>("Probe", 0))
    {
        ConnectByName(counter.get(), "ActiveOut", probe.get(), "Int");
    }
    void Set(int32_t port, int32_t value, int32_t time = 0)
    {
        counter->ScheduleEvent(time, kActivityIdle, value, 0.0f, port);
    }
    // Sends the same value several times, because the counter takes each message as one more start
    // or end: three messages of 1 on an envelope port make three running voices.
    void Envelopes(int32_t port, int32_t value, int32_t times)
    {
        for (int32_t i = 0; i < times; ++i)
            Set(port, value);
    }
    // Reads the count stored for the editors, so the tests check what is displayed and not just
    // the module's own fields.
    int32_t Shown() const { return rig.m_Displays.activeVoices.Load(); }
    int32_t ShownMaximum() const { return rig.m_Displays.maximumVoices.Load(); }

    // Declared first, since the initializers of the counter and the probe call it; it is also
    // destroyed last, after the modules it made.
    ModuleRig rig;
    std::unique_ptr<CModActiveVoices> counter;
    std::unique_ptr<ProbeModule> probe;
};

// Each part's voices are capped at the polyphony, or at 1 in mono, and then multiplied by that
// part's oscillator voices. Seven starts in part A and one in part B at polyphony 4 give 4 * 3 + 1
// * 3 = 15. The maximum takes both parts at the cap: (3 + 3) * 4 = 24.
TEST(ModActiveVoices, CountsOscillatorVoicesOfTheSoundingVoices)
{
    struct Case
    {
        const char* what;
        int32_t mono, polyphony, startsA, startsB, endsA, active, maximum, any;
    } cases[] = {
        // Oscillators: A1 2 voices, A2 1, B1 3, B2 off.
        {"two voices of each part", 0, 8, 2, 2, 0, (2 + 1) * 2 + 3 * 2, 6 * 8, 1},
        {"part A only", 0, 8, 3, 0, 0, 3 * 3, 6 * 8, 1},
        {"more voices than the polyphony", 0, 4, 7, 1, 0, 3 * 4 + 3, 6 * 4, 1},
        {"mono with five voices releasing", 1, 8, 5, 5, 0, 3 + 3, 6, 1},
        {"every voice ended", 0, 8, 3, 0, 3, 0, 6 * 8, 0},
        {"more ends than starts", 0, 8, 1, 0, 4, 0, 6 * 8, 0},
    };
    for (const Case& c : cases)
    {
        CounterRig m;
        // Writing the field recomputes nothing by itself; the messages that follow make the counts
        // use it.
        m.counter->polyphony = c.polyphony;
        m.Set(CModActiveVoices::kOscA1, 2);
        m.Set(CModActiveVoices::kOscA2, 1);
        m.Set(CModActiveVoices::kOscB1, 3);
        m.Set(CModActiveVoices::kMonoMode, c.mono);
        m.Envelopes(CModActiveVoices::kADSR1, 1, c.startsA);
        m.Envelopes(CModActiveVoices::kADSR2, 1, c.startsB);
        // Ends come after the starts, so the last case takes four ends from one start. activeA
        // must stop at 0, or later starts would only pay off the debt.
        m.Envelopes(CModActiveVoices::kADSR1, 0, c.endsA);
        EXPECT_EQ(c.active, m.Shown()) << c.what;
        EXPECT_EQ(c.maximum, m.ShownMaximum()) << c.what;
        EXPECT_EQ(c.any, m.counter->activeOut) << c.what;
        EXPECT_GE(m.counter->activeA, 0) << c.what;
        // It acts when scheduled and never renders.
        EXPECT_FALSE(m.counter->active) << c.what;
    }
}

TEST(ModActiveVoices, TellsWhenPlayingStartsAndEndsAndStoresOnlyChangedCounts)
{
    CounterRig m;
    m.counter->polyphony = 4;
    m.Set(CModActiveVoices::kOscA1, 1);
    const uint32_t afterOscillator = m.rig.m_Displays.activeVoices.Serial();
    EXPECT_EQ(4, m.ShownMaximum());

    m.Set(CModActiveVoices::kADSR1, 1, 5);
    m.Set(CModActiveVoices::kADSR1, 1, 6);
    ASSERT_EQ(1u, m.probe->size());
    EXPECT_EQ(5, (*m.probe)[0].time);
    EXPECT_EQ(1, (*m.probe)[0].intValue);
    EXPECT_EQ(2, m.Shown());

    // A change that leaves both counts alone stores nothing.
    const uint32_t serial = m.rig.m_Displays.activeVoices.Serial();
    // Part B has no running envelope, so the active count stays 2 while the maximum goes from 4 to
    // (1 + 3) * 4 = 16. The active count's serial still moves by one, since a change in either
    // count stores both.
    m.Set(CModActiveVoices::kOscB2, 3);
    EXPECT_EQ(serial + 1, m.rig.m_Displays.activeVoices.Serial()); // the maximum moved
    m.Set(CModActiveVoices::kMonoMode, 0);
    EXPECT_EQ(serial + 1, m.rig.m_Displays.activeVoices.Serial());
    EXPECT_GT(serial, afterOscillator);

    // The parameter side changes the polyphony and asks for the counts again.
    m.counter->polyphony = 1;
    // With polyphony 1 the two running envelopes show as 1, and the maximum becomes (1 + 3) * 1 =
    // 4.
    m.counter->Recompute(9);
    EXPECT_EQ(1, m.Shown());
    EXPECT_EQ(4, m.ShownMaximum());

    // The cap touches only the shown count: two envelopes are still running, so the end at 12
    // sends nothing and the one at 13 sends 0.
    m.Set(CModActiveVoices::kADSR1, 0, 12);
    m.Set(CModActiveVoices::kADSR1, 0, 13);
    ASSERT_EQ(2u, m.probe->size());
    EXPECT_EQ(13, (*m.probe)[1].time);
    EXPECT_EQ(0, (*m.probe)[1].intValue);
    EXPECT_EQ(0, m.Shown());

    // A reset forgets the running envelopes; an end after it keeps the count at 0.
    m.Set(CModActiveVoices::kADSR1, 1);
    m.counter->Reset();
    EXPECT_EQ(0, m.counter->activeA);
    m.Set(CModActiveVoices::kADSR1, 0);
    EXPECT_EQ(0, m.counter->activeA);
}

// Eight voice slots of one mono reducer, with a signal source per voice.
struct ReducerRig
{
    explicit ReducerRig(int32_t blockLength = 32)
        : rig(blockLength), reducers(rig.MakeContainer<CModPoly2Mono>("P2MLFO1Rate", 8)),
          probe(rig.Make<ProbeModule>("Probe", 0))
    {
        // Module 0 works for all eight slots: it follows the voices, writes the output and is the
        // one Block() renders, so the probe hangs on it alone.
        first = reducers->GetModule(0);
        for (int32_t v = 0; v < 8; ++v)
        {
            sources.push_back(rig.Make<SourceModule>("Voice", v));
            ConnectByName(sources[v].get(), "Signal", reducers->GetModule(v), "Input");
        }
        ConnectByName(first, "Output", probe.get(), "Signal");
    }
    void VoiceOn(int32_t voice, int32_t on, int32_t time)
    {
        reducers->GetModule(voice)->ScheduleEvent(time, kActivityIdle, on, 0.0f, CModPoly2Mono::kVoiceOnOff);
    }
    void Block() { first->RunStep(0, rig.m_BlockLength); }

    ModuleRig rig;
    std::unique_ptr<CProcessHandler<CModPoly2Mono>> reducers;
    CModPoly2Mono* first;
    std::vector<std::unique_ptr<SourceModule>> sources;
    std::unique_ptr<ProbeModule> probe;
};

TEST(ModPoly2Mono, FollowsTheNewestVoiceBackToTheOlderOneThenDrainsToZero)
{
    ReducerRig m(32);
    m.first->ScheduleEvent(0, kActivityIdle, 1, 0.0f, CModPoly2Mono::kOnOff);
    m.sources[3]->Fill(0.3f);
    for (int32_t k = 0; k < 32; ++k)
        m.sources[7]->signal[k] = 0.01f * static_cast<float>(k);
    // Both sources announce their signals before either voice starts, so the reducer has to
    // remember the activity per voice: idle for voice 3 and running for voice 7 reach the probe
    // only once that voice is followed.
    m.sources[3]->SendSignal(0, kActivityIdle);
    m.sources[7]->SendSignal(0, kActivityRunning);

    m.VoiceOn(3, 1, 2);
    m.VoiceOn(7, 1, 10);
    m.Block();
    EXPECT_EQ(7, m.first->followedVoice);
    EXPECT_EQ(10, m.reducers->GetModule(7)->position) << "the sender's position follows its events";
    for (int32_t k = 2; k < 10; ++k)
        EXPECT_EQ(0.3f, m.first->output[k]) << k;
    // The ramp is read at the sample index being written: the switch at 10 goes on with 0.10 and
    // does not start the ramp again from 0.
    for (int32_t k = 10; k < 32; ++k)
        EXPECT_EQ(0.01f * static_cast<float>(k), m.first->output[k]) << k;
    ASSERT_EQ(2u, m.probe->size());
    EXPECT_EQ(kActivityIdle, (*m.probe)[0].activity);
    EXPECT_EQ(kActivityRunning, (*m.probe)[1].activity);
    EXPECT_EQ(10, (*m.probe)[1].time);

    // Voice 3 is still on, so the end of voice 7 at sample 4 falls back to it and sends its idle
    // activity again.
    m.VoiceOn(7, 0, 4);
    m.Block();
    EXPECT_EQ(3, m.first->followedVoice);
    for (int32_t k = 4; k < 32; ++k)
        EXPECT_EQ(0.3f, m.first->output[k]) << k;
    ASSERT_EQ(3u, m.probe->size());
    EXPECT_EQ(kActivityIdle, (*m.probe)[2].activity);
    EXPECT_EQ(4, (*m.probe)[2].time);

    m.VoiceOn(3, 0, 6);
    m.Block();
    for (int32_t k = 6; k < 32; ++k)
        EXPECT_EQ(0.0f, m.first->output[k]) << k;
    ASSERT_EQ(4u, m.probe->size());
    EXPECT_EQ(6, (*m.probe)[3].time);
    // The block in which the last voice ended still carried 0.3 in samples 0 to 5. The module
    // stays listed after one more block and leaves the list with the second.
    m.Block();
    EXPECT_EQ(1, m.reducers->activeCount);
    m.Block();
    EXPECT_EQ(0, m.reducers->activeCount);
    // Only the first module ever joins the active list.
    for (int32_t v = 1; v < 8; ++v)
        EXPECT_FALSE(m.reducers->GetModule(v)->active) << v;
}

TEST(ModPoly2Mono, SwitchedOffNoVoiceChangeMovesTheOutput)
{
    ReducerRig m(32);
    m.sources[3]->Fill(0.3f);
    m.sources[3]->SendSignal(0, kActivityIdle);
    m.VoiceOn(3, 1, 1);
    m.VoiceOn(5, 1, 3);
    m.VoiceOn(5, 0, 8);
    m.sources[3]->Fill(0.6f);
    m.sources[3]->SendSignal(12, kActivityIdle);
    m.Block();
    EXPECT_EQ(0u, m.probe->size());
    EXPECT_EQ(3, m.first->followedVoice); // still tracked, for when it is switched on
    EXPECT_EQ(0.0f, m.first->heldValue);

    // Switching it off while it follows a voice: zero for one block.
    m.first->ScheduleEvent(0, kActivityIdle, 1, 0.0f, CModPoly2Mono::kOnOff);
    // Voice 3 starts again at 0, and the output shows 0.6, the level its source was refilled with
    // while the reducer was switched off.
    m.VoiceOn(3, 1, 0);
    m.Block();
    ASSERT_EQ(1u, m.probe->size());
    EXPECT_EQ(0.6f, m.first->output[31]);
    m.first->ScheduleEvent(5, kActivityIdle, 0, 0.0f, CModPoly2Mono::kOnOff);
    m.Block();
    ASSERT_EQ(2u, m.probe->size());
    EXPECT_EQ(5, (*m.probe)[1].time);
    EXPECT_EQ(0.0f, m.first->output[31]);
}

TEST(ModPoly2Mono, AFullMergedListKeepsTheEarliestEventsInOrder)
{
    ReducerRig m(128);
    m.first->ScheduleEvent(0, kActivityIdle, 1, 0.0f, CModPoly2Mono::kOnOff);
    // 8 voices x 40 sends at falling times: more than the list holds.
    for (int32_t t = 39; t >= 0; --t)
        for (int32_t v = 0; v < 8; ++v)
            m.sources[v]->SendSignal(t * 3, t % 2 == 0 ? kActivityIdle : kActivityRunning);
    // The sends ran from time 117 down to 0, so late events filled the list first and each earlier
    // one had to push out a later one. The 320 sends must leave the list exactly full.
    ASSERT_EQ(CModPoly2Mono::kMergedCapacity, m.first->mergedCount);
    int32_t at = m.first->mergedHead;
    // Below any time in the block, so the first record passes. Equal neighbours are allowed, as
    // the eight voices share each time.
    int32_t last = -1;
    for (int32_t i = 0; i < m.first->mergedCount; ++i)
    {
        const MergedEvent& e = m.first->merged[at];
        EXPECT_LE(last, e.time) << i;
        // 8 x 32 records of times 0 ... 93, and the "OnOff" record at 0: the latest fall out.
        EXPECT_LE(e.time, 93) << i;
        last = e.time;
        at = e.next;
    }
    m.Block();
    EXPECT_EQ(0, m.first->mergedCount);
}

} // namespace
