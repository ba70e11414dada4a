// The timing, gate, filter and modulation modules allocate nothing while they render and
// take events: each is driven through its busy paths under the counting allocator.

#include "synth/modules/mod_active_voices.h"
#include "synth/modules/mod_arp.h"
#include "synth/modules/mod_filter.h"
#include "synth/modules/mod_lfo.h"
#include "synth/modules/mod_matrix.h"
#include "synth/modules/mod_poly2mono.h"
#include "synth/modules/mod_sync_time.h"
#include "synth/modules/mod_voice_on_off.h"
#include "tests/support/counting_allocator.h"
#include "tests/synth/support/module_rig.h"

#include <gtest/gtest.h>

namespace
{

using namespace OSVEL;
using synthtest::ModuleRig;
using synthtest::SourceModule;

// A voice manager that only counts.
class CountingVoiceManager : public CModBase
{
public:
    // The count is the test's evidence that the arpeggiator really played; the content of the
    // messages does not matter here.
    void HandleMidiEvent(int32_t, uint32_t) override { ++messages; }
    int64_t messages = 0;
};

// A source per signal input of module.
struct Sources
{
    // Walks the module's ports, skips those that are not signal inputs, and connects a source
    // filled with 0.5 to each of the others. It stops at 64, the size of the arrays, and count
    // tells Send how many entries are in use.
    Sources(ModuleRig& rig, CModBase* module)
    {
        for (int32_t port = 0; port < module->portCount && count < 64; ++port)
        {
            const CModPort& p = *module->ports[port];
            if (p.kind != kPortSignal || p.direction != kPortInput)
                continue;
            ports[count] = port;
            sources[count] = rig.Make<SourceModule>("Source", port);
            ConnectPorts(sources[count]->ports[SourceModule::kSignal].get(), module->ports[port].get());
            sources[count]->Fill(0.5f);
            ++count;
        }
    }
    // Every source changes its activity at time, running or resting by turns.
    void Send(int32_t time, int32_t round)
    {
        // The remainder shifts by one with each round, so a given source rests in one round and
        // runs in the next two, and neighbouring inputs are in different phases of that pattern.
        for (int32_t i = 0; i < count; ++i)
            sources[i]->SendSignal(time, (round + i) % 3 == 0 ? kActivityIdle : kActivityRunning);
    }
    int32_t ports[64] = {};
    std::unique_ptr<SourceModule> sources[64];
    int32_t count = 0;
};

TEST(ModulesRenderingAllocations, NoneWhileTheModulesRenderAndTakeEvents)
{
    ModuleRig rig(64);
    auto times = rig.MakeContainer<CModSyncTime>("Porta", 1);
    auto gates = rig.MakeContainer<CModVoiceOnOff>("VoiceOnOff", 2);
    auto counter = rig.Make<CModActiveVoices>("ActiveVoices", 0);
    auto reducers = rig.MakeContainer<CModPoly2Mono>("P2MLFO1Rate", 4);
    auto filters = rig.MakeContainer<CModFilter>("Filter", 1);
    auto lfos = rig.MakeContainer<CModLFO>("LFO", 1);
    auto matrices = rig.MakeContainer<CModMatrix>("ModMatrix", 1);
    auto arp = rig.Make<CModArp>("Arp", 0);
    CountingVoiceManager voices;
    arp->voiceManager = &voices;
    // These two links let an event travel on from one module to another: switching a gate or the
    // voice counter also exercises the reducer behind it, inside the measured part.
    ConnectByName(gates->GetModule(1), "Output", reducers->GetModule(1), "VoiceOnOff");
    ConnectByName(counter.get(), "ActiveOut", reducers->GetModule(0), "OnOff");

    // The sources allocate when they are made and connected, so they have to exist before the
    // counting scope opens.
    Sources timeInputs(rig, times->GetModule(0)), reducerInputs(rig, reducers->GetModule(1)),
        filterInputs(rig, filters->GetModule(0)), lfoInputs(rig, lfos->GetModule(0)),
        matrixInputs(rig, matrices->GetModule(0)), arpInputs(rig, arp.get());
    for (int32_t n = 0; n < kArpSteps; ++n)
        arp->ScheduleEvent(0, kActivityIdle, 100, 0.0f, CModArp::kVelo1 + n);
    arp->ScheduleEvent(0, kActivityIdle, 1, 0.0f, CModArp::kOnOff);
    arp->ScheduleEvent(0, kActivityIdle, 1, 0.0f, CModArp::kStepOnOff);
    arp->ScheduleEvent(0, kActivityIdle, 0, 0.0f, CModArp::kHold1 + kArpSteps - 1);
    for (int32_t s = 0; s < CModMatrix::kSlots; ++s)
    {
        // Selectors start at 1 and wrap at different lengths, 12 inputs against 5 outputs, so the
        // slots get varied pairings: s = 5 takes input 6 and output 1.
        matrices->GetModule(0)->ScheduleEvent(0, kActivityIdle, 1 + s % 12, 0.0f, CModMatrix::kInSel1 + s);
        matrices->GetModule(0)->ScheduleEvent(0, kActivityIdle, 1 + s % 5, 0.0f, CModMatrix::kOutSel1 + s);
    }
    CModFilter* filter = filters->GetModule(0);
    filter->ScheduleEvent(0, kActivityIdle, kFilterLowpass, 0.0f, CModFilter::kFiltMode1);
    filter->ScheduleEvent(0, kActivityIdle, kFilterHighpass, 0.0f, CModFilter::kFiltMode2);
    lfos->GetModule(0)->ScheduleEvent(0, kActivityIdle, 1, 0.0f, CModLFO::kOnOff);

    // Opened after all construction, wiring and initial settings, so their allocations are not
    // counted. From here on even a single first-use allocation in a module would fail the test.
    testsupport::AllocationScope scope;
    for (int32_t round = 0; round < 200; ++round)
    {
        // Since 7 and 64 share no factor, 64 rounds visit every sample position in the block once,
        // and 200 rounds cover them all at least three times. Round 10, for example, sends at 70 %
        // 64 = 6.
        const int32_t at = round * 7 % 64;
        // Handed over before the sub-block that holds them, as the plug-in dispatches events.
        const auto send = [&]
        {
            for (Sources* s :
                 {&timeInputs, &reducerInputs, &filterInputs, &lfoInputs, &matrixInputs, &arpInputs})
                s->Send(at, round);
            times->GetModule(0)->ScheduleEvent(at, kActivityIdle, round % 2, 0.0f, CModSyncTime::kSync);
            // On for two rounds and off for two, so both switching and repeating the same value
            // are exercised.
            gates->GetModule(1)->ScheduleEvent(at, kActivityIdle, round % 4 < 2 ? 1 : 0, 0.0f,
                                               CModVoiceOnOff::kInput2);
            counter->ScheduleEvent(at, kActivityIdle, round % 4 < 2 ? 1 : 0, 0.0f, CModActiveVoices::kADSR1);
            filter->ScheduleEvent(at, kActivityIdle, round % 3, 0.0f, CModFilter::kSoloMode);
            filter->ScheduleEvent(at, kActivityIdle, round % 2, 0.0f, CModFilter::kDistortion);
            lfos->GetModule(0)->ScheduleEvent(at, kActivityIdle, round % 11, 0.0f, CModLFO::kWaveform);
            lfos->GetModule(0)->ScheduleEvent(at, kActivityIdle, 1, 0.0f, CModLFO::kSync);
            arp->ScheduleEvent(at, kActivityIdle, round % 10, 0.0f, CModArp::kMode);
            // The MIDI message is packed with the status in the low byte, then the key, then the
            // velocity. Round 1 gives key 49 and velocity 90, or 0x5A3190. Every third round has
            // velocity 0, which MIDI treats as a note-off.
            arp->HandleMidiEvent(at, 0x90u | (static_cast<uint32_t>(48 + round % 24) << 8) |
                                         (static_cast<uint32_t>(round % 3 == 0 ? 0 : 90) << 16));
        };
        for (int32_t start = 0; start < 64; start += 16)
        {
            // The four sub-blocks of 16 split the block without overlap, so exactly one of them
            // contains the position and the events go out once per round. Position 20 is sent just
            // before the sub-block starting at 16.
            if (at >= start && at < start + 16)
                send();
            times->ProcessActive(start, 16);
            arp->RunStep(start, 16);
            lfos->ProcessActive(start, 16);
            matrices->ProcessActive(start, 16);
            filters->ProcessActive(start, 16);
            reducers->GetModule(0)->RunStep(start, 16);
        }
    }
    EXPECT_EQ(0, scope.allocations());
    // Without this check the test would also pass if the arpeggiator had stayed silent and its
    // note path had not run at all.
    EXPECT_GT(voices.messages, 0);
}

} // namespace
