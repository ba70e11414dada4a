// The tempo-sync time module: note lengths at the host tempo, the free curve, the three output
// units, when the tempo is read, and what it sends.

#include "synth/modules/mod_sync_time.h"
#include "tests/synth/support/module_rig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

using namespace OSVEL;
using synthtest::ModuleRig;
using synthtest::ProbeModule;
using synthtest::SourceModule;

// One sync-time module between two sources, for the tempo and the control value, and a probe that
// records what its output sends. Tests can set the inputs through Set or drive the sources
// themselves.
struct SyncTimeRig
{
    explicit SyncTimeRig(int32_t blockLength = 32)
        : rig(blockLength), times(rig.MakeContainer<CModSyncTime>("Porta", 1)),
          tempo(rig.Make<SourceModule>("Tempo", 0)), value(rig.Make<SourceModule>("Value", 0)),
          probe(rig.Make<ProbeModule>("Probe", 0))
    {
        // A plain pointer into the container, which owns the module and has to live as long as
        // this pointer is used.
        time = times->GetModule(0);
        ConnectByName(tempo.get(), "Signal", time, "Tempo");
        ConnectByName(value.get(), "Signal", time, "Value");
        ConnectByName(time, "Output", probe.get(), "Signal");
    }
    // Host tempo, control value and switches at sample at, then one block.
    float Set(float bpm, float v, int32_t sync, int32_t free, int32_t at = 0)
    {
        // The buffers are filled before any event is sent, because the module reads its inputs
        // from them while it handles events. The last sample of the block is returned, as it lies
        // at or after any event position and so shows the new value.
        tempo->Fill(bpm);
        value->Fill(v);
        time->ScheduleEvent(at, kActivityIdle, sync, 0.0f, CModSyncTime::kSync);
        time->ScheduleEvent(at, kActivityIdle, free, 0.0f, CModSyncTime::kFree);
        tempo->SendSignal(at, kActivityIdle);
        value->SendSignal(at, kActivityIdle);
        times->ProcessActive(0, rig.m_BlockLength);
        return time->output[rig.m_BlockLength - 1];
    }

    ModuleRig rig;
    std::unique_ptr<CProcessHandler<CModSyncTime>> times;
    CModSyncTime* time;
    std::unique_ptr<SourceModule> tempo, value;
    std::unique_ptr<ProbeModule> probe;
};

TEST(ModSyncTime, NoteLengthsFreeCurveAndUnits)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* what;
        int32_t unit, sync, free;
        // Synced, v picks a note length by round(v * 35): 16/35 gives index 16, a quarter note of
        // 0.5 s at 120. Unsynced, the time is 24 s * 4608^-v * 120/bpm, so v = 0.5 gives about
        // 0.354 s. Both ways share the same end points at 120, 24 s and about 0.0052 s. As a
        // pitch, 440 Hz is 0.5 and each octave adds 0.1.
        float bpm, v, expected;
    } cases[] = {
        {"quarter note at 120", CModSyncTime::kUnitSeconds, 1, 0, 120.0f, 16.0f / 35.0f, 0.5f},
        {"quarter note as a rate", CModSyncTime::kUnitHertz, 1, 0, 120.0f, 16.0f / 35.0f, 2.0f},
        {"dotted 32 beats at v 0", CModSyncTime::kUnitSeconds, 1, 0, 120.0f, 0.0f, 24.0f},
        {"1/256 triplet at v 1", CModSyncTime::kUnitSeconds, 1, 0, 120.0f, 1.0f, 0.5f * 0.010416667f},
        {"index rounds half up", CModSyncTime::kUnitSeconds, 1, 0, 120.0f, 15.5f / 35.0f, 0.5f},
        {"quarter note at 90", CModSyncTime::kUnitSeconds, 1, 0, 90.0f, 16.0f / 35.0f, 60.0f / 90.0f},
        {"free curve at 120", CModSyncTime::kUnitSeconds, 0, 0, 120.0f, 0.0f, 24.0f},
        {"free curve follows the tempo", CModSyncTime::kUnitSeconds, 0, 0, 60.0f, 0.0f, 48.0f},
        {"free curve at v 1", CModSyncTime::kUnitSeconds, 0, 0, 120.0f, 1.0f, 24.0f / 4608.0f},
        {"free curve midway", CModSyncTime::kUnitSeconds, 0, 0, 120.0f, 0.5f, 24.0f / std::sqrt(4608.0f)},
        {"Free ignores the host tempo", CModSyncTime::kUnitSeconds, 1, 1, 60.0f, 0.0f, 24.0f},
        {"Free without sync", CModSyncTime::kUnitSeconds, 0, 1, 200.0f, 0.0f, 24.0f},
        {"pitch of 440 Hz", CModSyncTime::kUnitPitch, 1, 0, 26400.0f, 16.0f / 35.0f, 0.5f},
        {"pitch of 880 Hz", CModSyncTime::kUnitPitch, 1, 0, 52800.0f, 16.0f / 35.0f, 0.6f},
        {"tempo 0 counts as 120", CModSyncTime::kUnitSeconds, 1, 0, 0.0f, 16.0f / 35.0f, 0.5f},
        {"negative tempo counts as 120", CModSyncTime::kUnitSeconds, 0, 0, -30.0f, 0.0f, 24.0f},
        {"NaN tempo counts as 120", CModSyncTime::kUnitHertz, 1, 0, nan, 16.0f / 35.0f, 2.0f},
        {"infinite tempo counts as 120", CModSyncTime::kUnitHertz, 1, 0, inf, 16.0f / 35.0f, 2.0f},
    };
    for (const Case& c : cases)
    {
        // A new rig for each case, so that a tempo accepted earlier cannot hide a case in which a
        // bad one slipped through.
        SyncTimeRig m;
        m.time->unit = c.unit;
        const float out = m.Set(c.bpm, c.v, c.sync, c.free);
        EXPECT_NEAR(c.expected, out, std::fabs(c.expected) * 1e-5f) << c.what;
        // The stored tempo itself must be usable, not just the output: it is divided by later, so
        // a zero, negative, NaN or infinite input must not be kept.
        EXPECT_TRUE(std::isfinite(m.time->bpm) && m.time->bpm > 0.0f) << c.what;
    }
}

TEST(ModSyncTime, ARestingValueIsWrittenForOneBlockAndSentOnce)
{
    SyncTimeRig m(32);
    // The unit is left at its default here, which gives a rate: a quarter note at 120 comes out as
    // 2.
    m.Set(120.0f, 16.0f / 35.0f, 1, 0, 5);
    // Each input recomputes in port order ("Tempo" before "Sync"); the last send is the rate.
    ASSERT_FALSE(m.probe->received().empty());
    for (const ProbeModule::Received& r : m.probe->received())
        EXPECT_EQ(5, r.time);
    EXPECT_EQ(kActivityIdle, m.probe->received().back().activity);
    EXPECT_FLOAT_EQ(2.0f, m.time->outValue);
    for (int32_t k = 5; k < 32; ++k)
        EXPECT_FLOAT_EQ(2.0f, m.time->output[k]) << k;
    // The marker shows which samples the next block writes. The first block covered 5 to 31, so
    // only 0 to 4 are still missing; once they are filled the whole buffer holds the value,
    // writing stops at sample 5, and the module drops out of the active list in the block after.
    std::fill(m.time->output, m.time->output + 32, -1.0f);
    m.times->ProcessActive(0, 32);
    for (int32_t k = 0; k < 5; ++k)
        EXPECT_FLOAT_EQ(2.0f, m.time->output[k]) << k;
    EXPECT_EQ(-1.0f, m.time->output[5]);
    m.times->ProcessActive(0, 32);
    EXPECT_EQ(0, m.times->activeCount);
}

TEST(ModSyncTime, ARunningValueIsReadOncePerRenderStep)
{
    SyncTimeRig m(32);
    m.time->unit = CModSyncTime::kUnitSeconds;
    m.tempo->Fill(120.0f);
    m.tempo->SendSignal(0, kActivityIdle);
    // The value differs at every sample, so the output reveals which one was read.
    for (int32_t k = 0; k < 32; ++k)
        m.value->signal[k] = static_cast<float>(k) / 32.0f;
    m.value->SendSignal(0, kActivityRunning);
    for (int32_t start = 0; start < 32; start += 8)
        m.times->ProcessActive(start, 8);
    ASSERT_FALSE(m.probe->received().empty());
    EXPECT_EQ(kActivityRunning, m.probe->received().back().activity);
    // The integer division finds the first sample of the step that k belongs to: for k = 13 it is
    // 8, so the expected output is the one for 8/32 = 0.25, held over samples 8 to 15.
    for (int32_t k = 0; k < 32; ++k)
        EXPECT_FLOAT_EQ(m.time->OutputFor(static_cast<float>(k / 8 * 8) / 32.0f), m.time->output[k]) << k;
}

TEST(ModSyncTime, TheTempoIsReadOnlyWhenTempoOrFreeChange)
{
    SyncTimeRig m(32);
    m.time->unit = CModSyncTime::kUnitSeconds;
    m.Set(120.0f, 16.0f / 35.0f, 1, 0);
    // Lets the resting value finish filling the buffer, so that the probe can be cleared and the
    // counts below start from a settled module.
    m.times->ProcessActive(0, 32);
    m.probe->clear();

    // A new tempo in the buffer, but only "Sync" changes: the old tempo stays in use.
    m.tempo->Fill(60.0f);
    m.time->ScheduleEvent(3, kActivityIdle, 1, 0.0f, CModSyncTime::kSync);
    m.times->ProcessActive(0, 32);
    EXPECT_EQ(120.0f, m.time->bpm);
    // The switch was already 1 and the old tempo still applies, so the result is the same as
    // before and there is nothing to send.
    EXPECT_EQ(0u, m.probe->size());

    // The tempo's own event: recomputed and sent at its sample.
    m.tempo->SendSignal(7, kActivityIdle);
    m.times->ProcessActive(0, 32);
    EXPECT_EQ(60.0f, m.time->bpm);
    ASSERT_EQ(1u, m.probe->size());
    EXPECT_EQ(7, (*m.probe)[0].time);
    EXPECT_FLOAT_EQ(1.0f, m.time->output[31]);

    // The same tempo again sends nothing.
    m.times->ProcessActive(0, 32);
    // The event does make the module read the tempo again, but a quarter note at 60 is still 1 s,
    // so the probe keeps its single entry.
    m.tempo->SendSignal(2, kActivityIdle);
    m.times->ProcessActive(0, 32);
    EXPECT_EQ(1u, m.probe->size());

    // "Free" re-reads too: 120 while set, the host's 60 again when cleared.
    m.time->ScheduleEvent(4, kActivityIdle, 1, 0.0f, CModSyncTime::kFree);
    m.times->ProcessActive(0, 32);
    EXPECT_EQ(120.0f, m.time->bpm);
    // The tempo source sends no event here; its buffer still holds 60, and clearing the switch is
    // enough for the module to pick that up again.
    m.time->ScheduleEvent(4, kActivityIdle, 0, 0.0f, CModSyncTime::kFree);
    m.times->ProcessActive(0, 32);
    EXPECT_EQ(60.0f, m.time->bpm);
}

} // namespace
