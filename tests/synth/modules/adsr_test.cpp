// The envelope: its time law and curve, the attack handing over within one sample, the sustain
// that sleeps, the kill fade, and how gate, switch, kill and reset move "Active".

#include "synth/modules/envelope_curve_table.h"
#include "synth/modules/mod_adsr.h"
#include "tests/synth/support/module_rig.h"
#include "tests/synth/support/step_signal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace
{

using namespace OSVEL;
using synthtest::ModuleRig;
using synthtest::ProbeModule;
using synthtest::SourceModule;
using synthtest::StepSignal;

// One envelope with scripted controls; its "Output" and "Active" are recorded with the sample
// numbers at which they were sent.
struct EnvelopeRig
{
    // One message the probe received, kept with its sample number from the start of rendering, so
    // that a test can compare it directly with the sample at which it scripted a gate or a kill.
    struct Told
    {
        int64_t sample;
        int32_t port; // ProbeModule::kSignal for "Output", kInt for "Active"
        int32_t activity;
        int32_t value;
    };

    // The initialisers lean on the order in which the members are declared: rig comes first
    // because everything is built from it, envelopes before env, and timeline before the clock
    // that takes its address. Moving a member can leave another one reading something not yet
    // constructed.
    explicit EnvelopeRig(int32_t blockLength = 128, float rate = 44100.0f)
        : rig(blockLength, rate), envelopes(rig.MakeContainer<CModADSR>("ADSR1", 1)),
          env(envelopes->GetModule(0)), control(rig.Make<SourceModule>("Control", 0)),
          probe(rig.Make<ProbeModule>("Probe", 0))
    {
        gate.Connect(env, "Gate");
        attack.Connect(env, "Attack");
        decay.Connect(env, "Decay");
        sustain.Connect(env, "Sustain");
        release.Connect(env, "Release");
        ConnectByName(control.get(), "Int", env, "OnOff");
        ConnectByName(control.get(), "Float", env, "KillVoice");
        ConnectByName(env, "Output", probe.get(), "Signal");
        ConnectByName(env, "Active", probe.get(), "Int");
    }
    // Times x for attack, decay and release and the sustain level, from sample 0; switched on.
    void Controls(float a, float d, float s, float r)
    {
        attack.Rest(0, a);
        decay.Rest(0, d);
        sustain.Rest(0, s);
        release.Rest(0, r);
        Switch(0, 1);
    }
    // Only schedules the change. It takes effect once Render reaches the sample, and t is the time
    // the timeline hands over for the message. Kill and At work the same way, so scripts must be
    // written before the Render call that covers them.
    void Switch(int64_t sample, int32_t on)
    {
        timeline.At(sample, [this, on](int32_t t) { control->SendInt(t, on); });
    }
    void Kill(int64_t sample)
    {
        timeline.At(sample, [this](int32_t t) { control->SendFloat(t, 0.0f); });
    }
    void At(int64_t sample, std::function<void()> act)
    {
        timeline.At(sample, [act = std::move(act)](int32_t) { act(); });
    }
    // Renders frames more samples in host blocks of hostBlock and returns all rendered so far.
    const std::vector<float>& Render(int64_t frames, int32_t hostBlock = 128)
    {
        // The last host block is cut to what remains, so exactly frames samples are added:
        // Render(4000) makes 31 blocks of 128 and one of 32.
        for (int64_t done = 0; done < frames; done += hostBlock)
            clock.HostBlock(
                static_cast<int32_t>(std::min<int64_t>(hostBlock, frames - done)),
                [&](int32_t start, int32_t count)
                {
                    // The clock still stands at the first sample of this sub-block here, which
                    // makes it the base for turning times within the block into absolute sample
                    // numbers.
                    const int64_t first = clock.elapsed();
                    // The controls play before the envelope runs, so that changes falling in this
                    // sub-block have reached it when it renders.
                    for (StepSignal* s : {&gate, &attack, &decay, &sustain, &release})
                        s->Play(first, start, count);
                    envelopes->ProcessActive(start, count);
                    // The buffer is copied even when the envelope has left the active list and
                    // wrote nothing. What a sleeping envelope leaves behind is therefore part of
                    // what the tests check.
                    out.insert(out.end(), env->output + start, env->output + start + count);
                    // seen carries on from one sub-block to the next, so each message is taken
                    // over once. Its time counts within the block: with first = 3200 and start =
                    // 0, a message at time 5 is stored as sample 3205.
                    for (; seen < probe->size(); ++seen)
                    {
                        const ProbeModule::Received& r = (*probe)[seen];
                        told.push_back({first + (r.time - start), r.port, r.activity, r.intValue});
                    }
                    // One entry per sub-block, not per sample. Indexing activeAfter by sample
                    // number is valid only when rendering with a hostBlock of 1.
                    activeAfter.push_back(env->active);
                });
        return out;
    }
    std::vector<Told> Active() const
    {
        std::vector<Told> a;
        for (const Told& t : told)
            if (t.port == ProbeModule::kInt)
                a.push_back(t);
        return a;
    }

    ModuleRig rig;
    std::unique_ptr<CProcessHandler<CModADSR>> envelopes;
    CModADSR* env;
    StepSignal gate{rig, "Gate"}, attack{rig, "Attack"}, decay{rig, "Decay"}, sustain{rig, "Sustain"},
        release{rig, "Release"};
    std::unique_ptr<SourceModule> control;
    std::unique_ptr<ProbeModule> probe;
    synthtest::Timeline timeline;
    synthtest::SubBlockClock clock{rig.m_BlockLength, &timeline};
    std::vector<float> out;
    std::vector<Told> told;
    std::vector<bool> activeAfter; // the module's place in the active list after each sub-block
    size_t seen = 0;
};

TEST(ModADSR, SegmentsLastAsTheTimeLawSays)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        float x;
        float seconds;
    };
    // Settings outside 0 ... 1 are held at the nearer end, and NaN counts as 0. A NaN leaking into
    // the result would fail the comparison, since it is near nothing.
    const Case cases[] = {{0.0f, 0.00029296875f},  {0.5f, 0.9085f}, {1.0f, 29.97f},
                          {-1.0f, 0.00029296875f}, {2.0f, 29.97f},  {nan, 0.00029296875f}};
    for (const Case& c : cases)
    {
        EXPECT_NEAR(EnvelopeSegmentSeconds(c.x), c.seconds, c.seconds * 2e-4f) << c.x;
        // The step is the distance moved per sample along a curve of 128 points. For x = 0 the
        // segment lasts 0.00029296875 * 44100 = 12.92 samples, which gives 128 / 12.92 = 9.91
        // points.
        EXPECT_FLOAT_EQ(EnvelopeStep(c.x, 44100.0f), 128.0f / (EnvelopeSegmentSeconds(c.x) * 44100.0f))
            << c.x;
    }
}

TEST(ModADSR, AShortAttackEndsWithinThirteenSamplesAndItsLastBelongsToTheDecay)
{
    EnvelopeRig e;
    e.Controls(0.0f, 1.0f, 0.5f, 0.0f);
    e.gate.Rest(0, 1.0f);
    const std::vector<float>& out = e.Render(64);

    const float* curve = EnvelopeCurveTable();
    const float step = EnvelopeStep(0.0f, 44100.0f);
    EXPECT_NEAR(step, 9.91f, 0.01f);
    float pos = 0.0f;
    for (int i = 0; i < 12; ++i)
    {
        // The position moves before the curve is read, so the first sample already lies at 9.91
        // and the twelfth at about 118.9. It is summed step by step because the outputs are
        // compared exactly and a product could round differently.
        pos += step;
        ASSERT_LT(pos, 128.0f);
        EXPECT_EQ(out[static_cast<size_t>(i)], 1.0f - ReadEnvelopeCurve(curve, pos)) << i;
    }
    // Sample 13 reaches point 128: it is already the decay's first sample.
    EXPECT_GE(pos + step, 128.0f);
    // The decay starts at its own first step; the 0.8 points by which the attack overshot 128 are
    // not carried over. The curve falls from 1 and is scaled into the span between full level and
    // the sustain of 0.5.
    EXPECT_EQ(out[12], ReadEnvelopeCurve(curve, EnvelopeStep(1.0f, 44100.0f)) * 0.5f + 0.5f);
    ASSERT_EQ(1u, e.Active().size());
    EXPECT_EQ(0, e.Active()[0].sample);
    EXPECT_EQ(1, e.Active()[0].value);
}

TEST(ModADSR, HalfWayTheAttackIsAt0731AndTheReleaseAt0269)
{
    EnvelopeRig e;
    e.Controls(0.5f, 0.0f, 1.0f, 0.5f);
    const float step = EnvelopeStep(0.5f, 44100.0f);
    // Rounded up, because the attack ends on the first sample whose position reaches 128.
    const int64_t attackLength = static_cast<int64_t>(std::ceil(128.0f / step));
    EXPECT_NEAR(static_cast<double>(attackLength), 0.9085 * 44100.0, 2.0);
    const int64_t off = attackLength + 1000;
    // The 1000 samples before the gate falls leave room for the shortest decay, so the release
    // starts from a settled level of 1.
    e.gate.Rest(0, 1.0f).Rest(off, 0.0f);
    const std::vector<float>& out = e.Render(off + attackLength + 1000);
    const size_t half = static_cast<size_t>(64.0f / step) - 1; // the sample whose position is nearest 64
    EXPECT_NEAR(out[half], 0.731f, 1e-3f);
    EXPECT_EQ(1.0f, out[static_cast<size_t>(off) - 1]); // sustain 1
    // Release and attack share the setting 0.5 and hence the step, so the same offset finds the
    // middle of both. The release reads the curve itself and the attack 1 minus it: 0.269 and
    // 0.731.
    EXPECT_NEAR(out[static_cast<size_t>(off) + half], 0.269f, 1e-3f);
    EXPECT_EQ(0.0f, out.back());
    // "Active" came and went once.
    ASSERT_EQ(2u, e.Active().size());
    EXPECT_EQ(0, e.Active()[1].value);
    EXPECT_GT(e.Active()[1].sample, off + attackLength - 2);
}

TEST(ModADSR, ASustainWithConstantTimesHoldsOneBlockThenSleeps)
{
    EnvelopeRig e(64);
    e.Controls(0.0f, 0.0f, 0.6f, 0.0f);
    e.gate.Rest(0, 1.0f);
    // One-sample sub-blocks: the module's place in the list is seen after every sample.
    const std::vector<float>& out = e.Render(2000, 1);
    int64_t rest = -1;
    // Keeps the last idle message on "Output". Attack and decay take about 12 samples each, hence
    // the bounds of 20 and 40; a further idle message later on would break the upper one.
    for (const EnvelopeRig::Told& t : e.told)
        if (t.port == ProbeModule::kSignal && t.activity == kActivityIdle)
            rest = t.sample;
    ASSERT_GT(rest, 20);
    ASSERT_LT(rest, 40);
    for (size_t k = static_cast<size_t>(rest); k < out.size(); ++k)
        ASSERT_EQ(0.6f, out[k]) << k;
    // It writes 64 samples of the level, leaves the list at the next step, and sleeps from then on.
    const size_t leaves = static_cast<size_t>(rest) + 64;
    // The 64 is this rig's block length: the whole buffer holds the level before the envelope
    // stops writing, so the samples read from it afterwards are still 0.6.
    EXPECT_TRUE(e.activeAfter[leaves - 1]);
    for (size_t k = leaves; k < e.activeAfter.size(); ++k)
        ASSERT_FALSE(e.activeAfter[k]) << k;
    // Sleeping is not ending: the envelope is out of the active list, yet "Active" still stands at
    // 1.
    EXPECT_EQ(1, e.env->activeOut);
}

TEST(ModADSR, AKillFadesASoundingEnvelopeToSilenceIn1323Samples)
{
    EnvelopeRig e;
    // The release is set to its longest, about 30 seconds, and the gate stays on, so only the kill
    // can bring the output to 0 within this test.
    e.Controls(0.0f, 0.0f, 1.0f, 1.0f);
    e.gate.Rest(0, 1.0f);
    e.Kill(2000);
    const std::vector<float>& out = e.Render(4000);
    // 0.03 seconds at 44100 Hz.
    EXPECT_EQ(1323, e.env->fadeLength);
    EXPECT_EQ(1.0f, out[1999]);
    EXPECT_GT(out[2000], 0.99f);
    for (size_t k = 2001; k < 2000 + 1323; ++k)
        ASSERT_LE(out[k], out[k - 1]) << k;
    EXPECT_GT(out[2000 + 1322], 0.0f);
    for (size_t k = 2000 + 1323; k < out.size(); ++k)
        ASSERT_EQ(0.0f, out[k]) << k;
    // "Active" drops at the start of the render step after the fade: the sub-block at 3328.
    ASSERT_EQ(2u, e.Active().size());
    EXPECT_EQ(0, e.Active()[1].value);
    // The fade's last sample is 3322, inside the block from 3200 to 3327, so the next step begins
    // at 3328.
    EXPECT_EQ(3328, e.Active()[1].sample);
    EXPECT_FALSE(e.env->active);
}

TEST(ModADSR, GateSwitchKillAndResetEdges)
{
    struct Case
    {
        const char* name;
        std::function<void(EnvelopeRig&)> script;
        std::function<void(EnvelopeRig&, const std::vector<float>&)> check;
    };
    // Each script only schedules events on a fresh rig, on top of the controls set in the loop
    // below; each check then sees the rig after 1024 samples.
    const Case cases[] = {
        {"a gate of exactly 0.5 starts the attack without \"Active\", so nothing renders it",
         [](EnvelopeRig& e) { e.gate.Rest(100, 0.5f); },
         [](EnvelopeRig& e, const std::vector<float>& out)
         {
             // The stage alone does not show that an envelope is being rendered: here it stands at
             // the attack while the output stays 0.
             EXPECT_EQ(EnvelopeGenerator::kAttack, e.env->generator.stage);
             for (float v : out)
                 ASSERT_EQ(0.0f, v);
             EXPECT_TRUE(e.Active().empty());
         }},
        {"a gate falling while idle releases from 0",
         [](EnvelopeRig& e) { e.gate.Rest(0, 0.3f).Rest(100, 0.1f); },
         [](EnvelopeRig& e, const std::vector<float>& out)
         {
             for (float v : out)
                 ASSERT_EQ(0.0f, v);
             EXPECT_TRUE(e.Active().empty());
         }},
        {"switched off, the output is 0 and \"Active\" stays",
         [](EnvelopeRig& e)
         {
             e.gate.Rest(0, 1.0f);
             e.Switch(300, 0);
         },
         [](EnvelopeRig& e, const std::vector<float>& out)
         {
             EXPECT_EQ(1.0f, out[299]);
             for (size_t k = 300; k < out.size(); ++k)
                 ASSERT_EQ(0.0f, out[k]) << k;
             ASSERT_EQ(1u, e.Active().size());
             EXPECT_EQ(1, e.env->activeOut);
             EXPECT_EQ(EnvelopeGenerator::kIdle, e.env->generator.stage);
         }},
        {"a reset clears \"Active\" without telling and holds 0",
         [](EnvelopeRig& e)
         {
             e.gate.Rest(0, 1.0f);
             // Called directly on the module rather than sent as a message. Holding e by reference
             // works because the timeline that keeps the action is itself a member of e.
             e.At(300, [&e] { e.env->Reset(); });
         },
         [](EnvelopeRig& e, const std::vector<float>& out)
         {
             EXPECT_EQ(0, e.env->activeOut);
             ASSERT_EQ(1u, e.Active().size());
             EXPECT_EQ(0.0f, out.back());
             EXPECT_FALSE(e.env->active);
         }},
        {"a kill while idle does nothing", [](EnvelopeRig& e) { e.Kill(100); },
         [](EnvelopeRig& e, const std::vector<float>& out)
         {
             for (float v : out)
                 ASSERT_EQ(0.0f, v);
             // Covers both ports: neither "Output" nor "Active" sent anything, not even when the
             // envelope was switched on at sample 0.
             EXPECT_TRUE(e.told.empty());
             EXPECT_EQ(kRunIdle, e.env->runState);
         }},
        {"a gate-on during the fade restarts the attack and ends the fade",
         [](EnvelopeRig& e)
         {
             e.gate.Rest(0, 1.0f).Rest(200, 0.0f).Rest(400, 1.0f);
             e.Kill(200);
         },
         [](EnvelopeRig& e, const std::vector<float>& out)
         {
             // Fading towards 0, then the attack starts again from 0 and reaches the sustain.
             EXPECT_LT(out[399], out[199]);
             EXPECT_LT(out[400], 0.3f);
             // The fade begun at 200 would run to 1523, past the end of the render, so a full
             // level here proves that the new gate ended it.
             EXPECT_EQ(1.0f, out.back());
             EXPECT_EQ(1, e.env->activeOut);
             ASSERT_EQ(1u, e.Active().size());
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EnvelopeRig e;
        e.Controls(0.0f, 0.0f, 1.0f, 0.3f);
        c.script(e);
        // A failed ASSERT inside a check leaves only that lambda, so the remaining cases still
        // run.
        c.check(e, e.Render(1024));
    }
}

} // namespace
