// The portamento module: ramps that land on their target, glide lengths, jumps, the gate as a
// resting signal and an integer, kills that freeze a glide, and the reset.

#include "synth/modules/mod_portamento.h"
#include "tests/synth/support/module_rig.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{

using namespace OSVEL;
using synthtest::ModuleRig;
using synthtest::ProbeModule;

// Walks a ramp through its whole life. With length 3, from 0.25 to 1, each step adds 0.25, so the
// outputs are 0.5, 0.75 and 1.0, and a fourth call settles the ramp and clears active.
TEST(ValueRamp, LandsOnItsTargetAfterItsLengthAndRestsFromTheNextStep)
{
    ValueRamp ramp;
    ramp.SetLength(3.0f);
    ramp.GlideTo(1.0f);
    // The start value is given after the target, so the step has to come from both: the expected
    // size below is target minus start, divided by the length.
    ramp.StartFrom(0.25f);
    const float step = (1.0f - 0.25f) / 3.0f;
    EXPECT_EQ(0.25f + step, ramp.Step());
    EXPECT_EQ(0.25f + step + step, ramp.Step());
    EXPECT_TRUE(ramp.active);
    // After three additions the value may miss the target by float rounding, hence the tolerance.
    // The ramp still counts as active here; the exact comparison has to wait for the call after
    // it.
    EXPECT_NEAR(1.0f, ramp.Step(), 1e-6f);
    EXPECT_TRUE(ramp.active);
    EXPECT_EQ(1.0f, ramp.Step()); // step L + 1: exactly the target
    EXPECT_FALSE(ramp.active);
    EXPECT_EQ(1.0f, ramp.Step());

    // A new length keeps the target and goes on from where it is.
    ramp.GlideTo(0.0f);
    // One step of the old length brings the value from 1 to about 2/3. The new length then spreads
    // that remaining distance over 10 fresh steps of about -0.067, not over what was left of the
    // old 3.
    ramp.Step();
    ramp.SetLength(10.0f);
    EXPECT_EQ(0.0f, ramp.target);
    EXPECT_EQ(10, ramp.remaining);
    EXPECT_FLOAT_EQ(-ramp.current / 10.0f, ramp.step);

    // Lengths beyond any glide saturate instead of overflowing.
    EXPECT_EQ(0, ValueRamp::WholeSteps(0.5f));
    // Fractions are cut off, not rounded, so 4134.375 gives 4134 steps. The ceiling of 2000000000
    // still fits an int32_t, and a negative length ends at 0 instead of a negative count.
    EXPECT_EQ(4134, ValueRamp::WholeSteps(4134.375f));
    EXPECT_EQ(2000000000, ValueRamp::WholeSteps(1e30f));
    EXPECT_EQ(0, ValueRamp::WholeSteps(-1e30f));
}

// One portamento module driven by scheduled values, with its outputs recorded.
struct PortaRig
{
    // The initialisers depend on the order in which the members are declared: porta is made from
    // rig, and p points into porta. Gate, GateInt and KillVoice share one probe, so a test can
    // check the order in which they were sent as well as their values; Pitch and GateSyncMono
    // share the other in the same way.
    explicit PortaRig(int32_t blockLength = 128, float rate = 44100.0f)
        : rig(blockLength, rate), porta(rig.MakeContainer<CModPortamento>("Porta", 1)),
          p(porta->GetModule(0)), gates(rig.Make<ProbeModule>("Gates", 0)),
          pitches(rig.Make<ProbeModule>("Pitches", 0))
    {
        ConnectByName(p, "Gate", gates.get(), "Signal");
        ConnectByName(p, "GateInt", gates.get(), "Int");
        ConnectByName(p, "KillVoice", gates.get(), "Float");
        ConnectByName(p, "Pitch", pitches.get(), "Signal");
        ConnectByName(p, "GateSyncMono", pitches.get(), "Int");
    }
    void Float(int64_t sample, int32_t port, float value)
    {
        // Samples are counted from the start of the test, while the callback receives the offset
        // inside the current block. An event at sample 1000 reaches the module with t = 1000 % 128
        // = 104.
        timeline.At(sample,
                    [this, port, value](int32_t t) { p->ScheduleEvent(t, kActivityIdle, 0, value, port); });
    }
    void Int(int64_t sample, int32_t port, int32_t value)
    {
        timeline.At(sample, [this, port, value](int32_t t)
                    { p->ScheduleEvent(t, kActivityIdle, value, 0.0f, port); });
    }
    // A note as the voice manager sends it.
    void Note(int64_t sample, float pitch, float velocity, int32_t slide, float lastPitch, float lastVelo)
    {
        // The start values and the slide switch are queued ahead of the velocity and pitch that
        // use them, and the gate comes last.
        Float(sample, CModPortamento::kLastPitch, lastPitch);
        Float(sample, CModPortamento::kLastVelo, lastVelo);
        Int(sample, CModPortamento::kSlide, slide);
        Float(sample, CModPortamento::kVelocityFloat, velocity);
        Float(sample, CModPortamento::kPitchFloat, pitch);
        Float(sample, CModPortamento::kGateFloat, 1.0f);
    }
    void Render(int64_t frames)
    {
        // Frames are cut into host blocks of 128 with a shorter last one: 6000 frames make 46 full
        // blocks and one of 112. Successive calls append, so an index into the recorded vectors is
        // an absolute sample number.
        for (int64_t done = 0; done < frames; done += 128)
            clock.HostBlock(static_cast<int32_t>(std::min<int64_t>(128, frames - done)),
                            [&](int32_t start, int32_t count)
                            {
                                porta->ProcessActive(start, count);
                                // The module's buffers cover one block and are written again in
                                // the next, so each sub-block is copied out as soon as it is
                                // rendered.
                                pitch.insert(pitch.end(), p->pitch + start, p->pitch + start + count);
                                velocity.insert(velocity.end(), p->velocity + start,
                                                p->velocity + start + count);
                                gate.insert(gate.end(), p->gate + start, p->gate + start + count);
                            });
    }

    ModuleRig rig;
    std::unique_ptr<CProcessHandler<CModPortamento>> porta;
    CModPortamento* p;
    std::unique_ptr<ProbeModule> gates, pitches;
    synthtest::Timeline timeline;
    // Takes the block length from rig and the address of timeline, so both must stay declared
    // above it.
    synthtest::SubBlockClock clock{rig.m_BlockLength, &timeline};
    std::vector<float> pitch, velocity, gate;
};

TEST(ModPortamento, AGlideLastsThreeTimesTheFifthPowerOfItsTimeInSeconds)
{
    struct Case
    {
        float time;
        float glideSamples;
        int32_t steps;
    };
    // The length is 3 * time^5 * 44100 samples. For 0.5 that is 3/32 of a second, or 4134.375
    // samples, of which 4134 are whole steps; for 0.25 it is 3/1024 of a second, or 129.199
    // samples.
    const Case cases[] = {{1.0f, 132300.0f, 132300}, {0.5f, 4134.375f, 4134}, {0.25f, 129.19922f, 129}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.time);
        PortaRig r;
        r.Float(0, CModPortamento::kPortamento, c.time);
        r.Note(10, 0.5f, 1.0f, 1, 0.3f, 0.2f);
        // The extra 600 samples are more than four blocks past the landing, enough for the module
        // to write its held values for a block and go to sleep.
        r.Render(10 + c.steps + 600);
        const float length = r.p->glideSamples;
        EXPECT_FLOAT_EQ(c.glideSamples, length);
        // The step is divided by the fractional length, not by the whole step count. That is why
        // the last whole step can stop short of the target and one more is needed to land on it.
        const float step = (0.5f - 0.3f) / length;
        EXPECT_EQ(0.3f + step, r.pitch[10]); // the first sample after the note is one step on
        EXPECT_EQ(0.2f + (1.0f - 0.2f) / length, r.velocity[10]);
        // Step L is still on the way (visibly so for a length well past its whole steps);
        // step L + 1 lands exactly.
        const float last = r.pitch[static_cast<size_t>(9 + c.steps)];
        // The first step is at index 10, so step L is at index 9 + L. At time 0.5 there is still
        // 0.375 of a step to go there, which is about 0.000018 in pitch.
        EXPECT_NEAR(0.5f - (length - static_cast<float>(c.steps)) * step, last, 2e-3f); // summed in floats
        // A length of exactly 132300 leaves nothing over, so rounding alone decides on which side
        // of the target the sum ends. The strict comparison is therefore kept for lengths with a
        // clear fraction.
        if (length - static_cast<float>(c.steps) > 0.1f)
        {
            EXPECT_LT(last, 0.5f);
        }
        for (size_t k = static_cast<size_t>(10 + c.steps); k < r.pitch.size(); ++k)
            ASSERT_EQ(0.5f, r.pitch[k]) << k;
        EXPECT_EQ(1.0f, r.velocity.back());
        EXPECT_FALSE(r.p->active); // one block of the held values, then asleep
        EXPECT_EQ(1.0f, r.gate.back());
    }
}

TEST(ModPortamento, WithoutSlideOrGlideTimeANoteJumpsAtItsSample)
{
    struct Case
    {
        const char* name;
        float time;
        int32_t slide;
    };
    // The time of -1 is a marker for the test itself: the event is not sent, so the module runs
    // with the glide time it starts with.
    const Case cases[] = {{"slide 0", 0.5f, 0}, {"no time", 0.0f, 1}, {"time never sent", -1.0f, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PortaRig r;
        if (c.time >= 0.0f)
            r.Float(0, CModPortamento::kPortamento, c.time);
        r.Note(50, 0.7f, 0.4f, c.slide, 0.3f, 0.2f);
        r.Render(512);
        EXPECT_EQ(0.0f, r.pitch[49]);
        EXPECT_EQ(0.0f, r.gate[49]);
        for (size_t k = 50; k < r.pitch.size(); ++k)
        {
            ASSERT_EQ(0.7f, r.pitch[k]) << k;
            ASSERT_EQ(0.4f, r.velocity[k]) << k;
            ASSERT_EQ(1.0f, r.gate[k]) << k;
        }
        // The gate went out once as a resting signal and once as an integer.
        ASSERT_EQ(2u, r.gates->size());
        EXPECT_EQ(ProbeModule::kSignal, (*r.gates)[0].port);
        EXPECT_EQ(50, (*r.gates)[0].time);
        EXPECT_EQ(ProbeModule::kInt, (*r.gates)[1].port);
        EXPECT_EQ(1, (*r.gates)[1].intValue);
        EXPECT_TRUE(r.rig.SilenceIntact());
    }
}

TEST(ModPortamento, GlidesKillsAndGatesWhileAVoiceSounds)
{
    // The script queues its events on top of the common note before anything is rendered; the
    // check runs once after all 6000 samples, on the recorded outputs and the module's final
    // state.
    struct Case
    {
        const char* name;
        std::function<void(PortaRig&)> script;
        std::function<void(PortaRig&)> check;
    };
    // Every case: time 0.5 (4134 samples), a glide from 0.3 to 0.5 starting at sample 1, after
    // the time (which, sent at the same sample, would come after the note).
    const Case cases[] = {
        {"a kill while gliding freezes the pitch and passes the kill on",
         [](PortaRig& r) { r.Float(1000, CModPortamento::kKillFloat, 0.0f); },
         [](PortaRig& r)
         {
             // The pitch still rises from sample 999 to the kill's own sample, and the value
             // reached there is the one held from then on. The probe's first two entries are the
             // note's gate, as signal and as integer, so the kill is the third.
             const float frozen = r.pitch[1000];
             EXPECT_GT(frozen, r.pitch[999]);
             EXPECT_LT(frozen, 0.5f);
             for (size_t k = 1000; k < r.pitch.size(); ++k)
                 ASSERT_EQ(frozen, r.pitch[k]) << k;
             EXPECT_EQ(frozen, r.p->heldPitch);
             ASSERT_EQ(3u, r.gates->size());
             EXPECT_EQ(ProbeModule::kFloat, (*r.gates)[2].port);
             EXPECT_EQ(0.0f, (*r.gates)[2].floatValue);
         }},
        {"a kill after the glide only passes the kill on",
         [](PortaRig& r) { r.Float(5000, CModPortamento::kKillFloat, 0.0f); },
         [](PortaRig& r)
         {
             // The glide lands at sample 1 + 4134 = 4135, well before the kill at 5000, so there
             // is nothing left to freeze and the module is asleep at the end.
             EXPECT_EQ(0.5f, r.pitch.back());
             EXPECT_EQ(3u, r.gates->size());
             EXPECT_FALSE(r.p->active);
         }},
        {"a gate-off during the glide drops the gate at once and the pitch glides on",
         [](PortaRig& r) { r.Float(1000, CModPortamento::kGateFloat, 0.0f); },
         [](PortaRig& r)
         {
             EXPECT_EQ(1.0f, r.gate[999]);
             EXPECT_EQ(0.0f, r.gate[1000]);
             EXPECT_EQ(0.0f, r.gate.back());
             EXPECT_GT(r.pitch[2000], r.pitch[1000]);
             EXPECT_EQ(0.5f, r.pitch.back());
             EXPECT_EQ(0, r.p->gateInt);
         }},
        {"a repeated gate resends only the integer",
         [](PortaRig& r) { r.Float(1000, CModPortamento::kGateFloat, 1.0f); },
         [](PortaRig& r)
         {
             // The gate signal already rests at 1, so it is not sent again. Only the integer joins
             // the two entries of the first note, with its time counted inside its block.
             ASSERT_EQ(3u, r.gates->size());
             EXPECT_EQ(ProbeModule::kInt, (*r.gates)[2].port);
             EXPECT_EQ(1000 % 128, (*r.gates)[2].time);
         }},
        {"a new note while sounding glides on from where the pitch is, over a whole glide",
         [](PortaRig& r)
         {
             // This last pitch of 0.9 must have no effect: the voice is sounding, so the new glide
             // starts from the pitch at sample 999, about 0.348.
             r.Float(1000, CModPortamento::kLastPitch, 0.9f);
             r.Int(1000, CModPortamento::kSlide, 1);
             r.Float(1000, CModPortamento::kPitchFloat, 0.1f);
         },
         [](PortaRig& r)
         {
             const float from = r.pitch[999];
             EXPECT_NEAR(from + (0.1f - from) / 4134.375f, r.pitch[1000], 1e-7f);
             // Index 5132 is step 4133, still more than a whole step above the target, and index
             // 5134 is step 4135, which lands exactly. Step 4134 between them is left unchecked.
             EXPECT_GT(r.pitch[1000 + 4132], 0.1f);
             EXPECT_EQ(0.1f, r.pitch[1000 + 4134]);
         }},
        {"a reset brings every output to 0, lowers the gate sync and sleeps",
         [](PortaRig& r)
         {
             r.timeline.At(1000, [&r](int32_t t) { r.p->SetGateSyncMono(t, 1); });
             // Between two sub-blocks, as the engine resets.
             r.timeline.At(2048,
                           [&r](int32_t t)
                           {
                               // Reset takes no time argument, so the position is set by hand
                               // first. Sample 2048 is 16 * 128, the start of a block.
                               r.p->position = t;
                               r.p->Reset();
                           });
         },
         [](PortaRig& r)
         {
             for (size_t k = 2048; k < r.pitch.size(); ++k)
             {
                 ASSERT_EQ(0.0f, r.pitch[k]) << k;
                 ASSERT_EQ(0.0f, r.velocity[k]) << k;
                 ASSERT_EQ(0.0f, r.gate[k]) << k;
             }
             EXPECT_EQ(0, r.p->gateSyncMono);
             // The glide's pitch, the sync raised, then lowered by the reset with the pitch at rest.
             ASSERT_EQ(4u, r.pitches->size());
             EXPECT_EQ(ProbeModule::kInt, (*r.pitches)[2].port);
             EXPECT_EQ(0, (*r.pitches)[2].intValue);
             EXPECT_EQ(ProbeModule::kSignal, (*r.pitches)[3].port);
             EXPECT_EQ(kActivityIdle, (*r.pitches)[3].activity);
             EXPECT_FALSE(r.p->gateOn);
             EXPECT_FALSE(r.p->active);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PortaRig r;
        r.Float(0, CModPortamento::kPortamento, 0.5f);
        r.Note(1, 0.5f, 1.0f, 1, 0.3f, 0.2f);
        c.script(r);
        // Long enough for the latest landing among the cases, the second glide's at sample 5134.
        r.Render(6000);
        c.check(r);
    }
}

} // namespace
