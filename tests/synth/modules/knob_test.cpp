// The parameter knob: integer ranges, the 10 Hz glide, stepping, what it sends and when.

#include "synth/modules/mod_knob.h"
#include "tests/synth/support/module_rig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{

using namespace OSVEL;
using synthtest::ModuleRig;
using synthtest::ProbeModule;

struct KnobRig
{
    explicit KnobRig(int32_t blockLength = 128, float rate = 44100.0f)
        : rig(blockLength, rate), knobs(rig.MakeContainer<CModKnob>("Knob", 1)),
          probe(rig.Make<ProbeModule>("Probe", 0))
    {
        knob = knobs->GetModule(0);
        // Taking the address is fine although clock is declared after the probe: all members exist
        // by the time this body runs.
        probe->clock = &clock;
        ConnectByName(knob, "Output", probe.get(), "Signal");
        ConnectByName(knob, "OutputInt", probe.get(), "Int");
        ConnectByName(knob, "OutputFloat", probe.get(), "Float");
    }
    // The value arrives delay samples after what has been rendered so far.
    void Set(float value, int32_t delay = 0)
    {
        // Nothing reaches the knob yet. The timeline keeps the value under its absolute sample and
        // hands it over during a later Render, with the time the knob needs. The callback holds
        // this, so the rig must stay where it is.
        timeline.At(subBlocks.elapsed() + delay,
                    [this, value](int32_t time) { knob->ScheduleEvent(time, kActivityIdle, 0, value, 0); });
    }
    // Renders frames samples in host blocks of hostBlock, returning every sample.
    std::vector<float> Render(int32_t frames, int32_t hostBlock)
    {
        std::vector<float> samples;
        // The last host block is cut to fit: 25600 samples in blocks of 37 end with one of 33.
        for (int32_t done = 0; done < frames; done += hostBlock)
            subBlocks.HostBlock(std::min(hostBlock, frames - done),
                                [&](int32_t start, int32_t count)
                                {
                                    // Samples are copied right after each sub-block, because the
                                    // knob's buffer is used again by later ones.
                                    knobs->ProcessActive(start, count);
                                    samples.insert(samples.end(), knob->output + start,
                                                   knob->output + start + count);
                                });
        return samples;
    }

    ModuleRig rig;
    std::unique_ptr<CProcessHandler<CModKnob>> knobs;
    std::unique_ptr<ProbeModule> probe;
    CModKnob* knob;
    int64_t clock = 0;
    synthtest::Timeline timeline;
    // Declared after rig and timeline because its initializer uses both.
    synthtest::SubBlockClock subBlocks{rig.m_BlockLength, &timeline};
};

TEST(ModKnob, InitGivesAPlainSmoothedKnob)
{
    KnobRig k(128, 48000.0f);
    EXPECT_EQ(CModKnob::kModeSignal, k.knob->outputMode);
    EXPECT_EQ(1.0f, k.knob->scale);
    EXPECT_EQ(0.0f, k.knob->offset);
    EXPECT_EQ(0, k.knob->intMin);
    EXPECT_EQ(1, k.knob->intMax);
    EXPECT_EQ(-1, k.knob->lastInt);
    EXPECT_TRUE(k.knob->smooth);
    EXPECT_FALSE(k.knob->started);
    // The pole of a one-pole lowpass at 10 Hz: exp(-2 pi x 10 / 48000), about 0.99869. With a =
    // -k10 and b = 1 - k10 the gain at rest is 1, so a glide can reach its target.
    const float k10 = std::exp(-3.14159265f / 24000.0f * 10.0f);
    EXPECT_FLOAT_EQ(-k10, k.knob->smoother.a);
    EXPECT_FLOAT_EQ(1.0f - k10, k.knob->smoother.b);
}

TEST(ModKnob, IntegerOutputCoversItsRangeAndNeverLeavesIt)
{
    struct Case
    {
        // The input range 0..1 is split into equal parts, one for each integer: for 0..3 an input
        // of 0.25 gives 1, and 1.0 would give 4 but is held at 3. With intMin above intMax the
        // knob counts down, so 1..0 turns 0.5 into 0. A NaN gives intMin.
        int32_t intMin, intMax;
        float input;
        int32_t expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {0, 3, 0.0f, 0},
        {0, 3, 0.2499f, 0},
        {0, 3, 0.25f, 1},
        {0, 3, 0.999f, 3},
        {0, 3, 1.0f, 3},
        {0, 0, 1.0f, 0},
        {0, 0, 0.5f, 0},
        {1, 0, 0.0f, 1},
        {1, 0, 0.49f, 1},
        {1, 0, 0.5f, 0},
        {1, 0, 1.0f, 0},
        {0, 127, 1.0f, 127},
        {1, 24, 0.0f, 1},
        {1, 24, 1.0f, 24},
        // Whatever arrives, the result indexes the range.
        {0, 3, 1.5f, 3},
        {0, 3, -0.2f, 0},
        {0, 3, nan, 0},
        {0, 3, inf, 3},
        {0, 3, -inf, 0},
        {1, 0, 7.0f, 0},
        {1, 0, nan, 1},
        {-1, 1, 2.0f, 1},
        {-1, 1, -3.0f, -1},
    };
    for (const Case& c : cases)
    {
        KnobRig k;
        k.knob->outputMode = CModKnob::kModeInt;
        k.knob->intMin = c.intMin;
        k.knob->intMax = c.intMax;
        k.Set(c.input);
        k.Render(128, 128);
        EXPECT_EQ(c.expected, k.knob->outputInt) << c.intMin << ".." << c.intMax << " at " << c.input;
        // Sent unless it equals the -1 the knob starts from.
        ASSERT_EQ(c.expected != -1 ? 1u : 0u, k.probe->size());
        if (k.probe->size() == 1)
        {
            EXPECT_EQ(c.expected, (*k.probe)[0].intValue);
        }
        // With no signal to glide, the knob does not stay active after sending its integer.
        EXPECT_FALSE(k.knob->active);
    }
}

TEST(ModKnob, AnIntegerIsSentOnlyWhenItChanges)
{
    KnobRig k;
    k.knob->outputMode = CModKnob::kModeInt;
    k.knob->intMax = 3;
    // Four steps from 0 to 3: 0.3 x 4 = 1.2 gives 1, 0.4 x 4 = 1.6 gives 1 again and is not sent,
    // 0.8 x 4 = 3.2 gives 3.
    k.Set(0.3f, 1);
    k.Set(0.4f, 2); // still 1
    k.Set(0.8f, 3);
    k.Render(128, 128);
    ASSERT_EQ(2u, k.probe->size());
    EXPECT_EQ(1, (*k.probe)[0].intValue);
    EXPECT_EQ(3, (*k.probe)[1].intValue);
    EXPECT_EQ(3, (*k.probe)[1].time);
}

// Samples from the change until the glide 0 -> 1 reaches 1 - 1/e.
int32_t SamplesToTimeConstant(float rate)
{
    KnobRig k(128, rate);
    // The first value is taken at once, so 0 has to be set before 1, or there would be no glide to
    // measure. The result is -1 if the level is not reached within 2560 samples.
    k.Set(0.0f);
    k.Render(128, 128);
    k.Set(1.0f);
    const std::vector<float> samples = k.Render(2560, 128);
    for (size_t i = 0; i < samples.size(); ++i)
        if (samples[i] >= 1.0f - std::exp(-1.0f))
            return static_cast<int32_t>(i) + 1;
    return -1;
}

TEST(ModKnob, TheGlideHasATenHertzCorner)
{
    // The time constant is rate / (2 pi x 10): 701.9 samples at 44100 Hz and 763.9 at 48000 Hz.
    EXPECT_NEAR(702, SamplesToTimeConstant(44100.0f), 2);
    EXPECT_NEAR(764, SamplesToTimeConstant(48000.0f), 2);
}

TEST(ModKnob, AGlideEndsOnItsTargetThenTheKnobRests)
{
    KnobRig k;
    k.Set(0.0f);
    k.Render(128, 128);
    k.probe->clear();
    k.Set(1.0f, 20);
    const std::vector<float> samples = k.Render(25600, 37);
    EXPECT_FALSE(k.knob->active);
    // Exactly 1, not merely close: the glide ends by landing on its target, and then the idle
    // event follows.
    EXPECT_EQ(1.0f, samples.back());
    ASSERT_EQ(2u, k.probe->size());
    EXPECT_EQ(kActivityRunning, (*k.probe)[0].activity);
    EXPECT_EQ(20, (*k.probe)[0].time);
    EXPECT_EQ(kActivityIdle, (*k.probe)[1].activity);
}

TEST(ModKnob, TheFirstValueAfterResetIsTakenAtOnce)
{
    KnobRig k;
    k.Set(0.8f, 10);
    k.Render(128, 128);
    EXPECT_EQ(0.8f, k.knob->output[10]);
    EXPECT_EQ(0.8f, k.knob->output[127]);

    k.Set(0.2f, 10);
    k.Render(128, 128);
    // One step of the glide moves the output only from 0.8 to about 0.799. After the 118 samples
    // left in the block it is still near 0.71.
    EXPECT_GT(k.knob->output[10], 0.7f); // glides
    EXPECT_GT(k.knob->output[127], 0.2f);

    // After Reset the next value counts as the first again, so 0.5 appears at its own sample
    // without a glide.
    k.knob->Reset();
    k.Set(0.5f, 3);
    k.Render(128, 128);
    EXPECT_EQ(0.5f, k.knob->output[3]);
}

TEST(ModKnob, ARepeatedValueSendsNothing)
{
    KnobRig k;
    k.Set(0.4f);
    // Three blocks give the knob time to take the value and come to rest before the events are
    // counted.
    k.Render(384, 128);
    const size_t sent = k.probe->size();
    k.Set(0.4f, 50);
    k.Render(256, 128);
    EXPECT_EQ(sent, k.probe->size());
    EXPECT_FALSE(k.knob->active);
}

TEST(ModKnob, ASteppedKnobHoldsEachValueForOneBlockThenRests)
{
    for (int32_t count : {1, 37, 128})
    {
        KnobRig k;
        k.knob->smooth = false;
        k.Set(0.3f, 5);
        std::fill(k.knob->output, k.knob->output + 128, -1.0f);
        k.Render(128, count);
        // The value arrives at sample 5 and is written for 128 samples: 123 in this pass and 5 in
        // the next, where the marks of -1 stay from sample 5 on. The third pass writes nothing.
        for (int32_t i = 0; i < 128; ++i)
            EXPECT_EQ(i < 5 ? -1.0f : 0.3f, k.knob->output[i]) << count << " " << i;
        std::fill(k.knob->output, k.knob->output + 128, -1.0f);
        k.Render(128, count);
        for (int32_t i = 0; i < 128; ++i)
            EXPECT_EQ(i < 5 ? 0.3f : -1.0f, k.knob->output[i]) << count << " " << i;
        std::fill(k.knob->output, k.knob->output + 128, -1.0f);
        k.Render(128, count);
        EXPECT_TRUE(std::all_of(k.knob->output, k.knob->output + 128, [](float v) { return v == -1.0f; }));
        EXPECT_FALSE(k.knob->active) << count;
        ASSERT_EQ(1u, k.probe->size());
        EXPECT_EQ(kActivityIdle, (*k.probe)[0].activity);
    }
}

TEST(ModKnob, AllOutputsAreSentIntegerFirstThenFloatThenSignal)
{
    KnobRig k;
    k.knob->outputMode = CModKnob::kModeAll;
    k.knob->intMax = 4;
    k.knob->scale = 2.0f;
    // The integer comes from the input before scaling: 0.6 over the five steps 0..4 gives 3. The
    // float output is scaled, 0.6 x 2 = 1.2.
    k.Set(0.6f, 7);
    k.Render(128, 128);
    ASSERT_EQ(3u, k.probe->size());
    EXPECT_EQ(ProbeModule::kInt, (*k.probe)[0].port);
    EXPECT_EQ(3, (*k.probe)[0].intValue);
    EXPECT_EQ(ProbeModule::kFloat, (*k.probe)[1].port);
    EXPECT_EQ(1.2f, (*k.probe)[1].floatValue);
    EXPECT_EQ(ProbeModule::kSignal, (*k.probe)[2].port);
    EXPECT_EQ(kActivityRunning, (*k.probe)[2].activity);
    // Only a signal-only knob takes its first value at once.
    EXPECT_LT(k.knob->output[7], 0.1f);
}

TEST(ModKnob, ArrivalIsRelativeAboveMagnitudeOne)
{
    KnobRig k;
    k.knob->scale = -2.0f;
    k.Set(0.0f);
    k.Render(128, 128);
    k.probe->clear();
    k.Set(1.0f);
    int32_t samples = 0;
    // Renders single samples to find the exact one at which the second event, the idle one, is
    // sent. The limit ends the loop if the knob does not arrive.
    while (k.probe->size() < 2 && samples < 20000)
    {
        k.Render(1, 1);
        ++samples;
    }
    // |out + 2| / 2 < 0.0001 after ln(1e-4) / ln(k) samples; the absolute test would take
    // ln(5e-5) / ln(k), about 490 more.
    const double k10 = std::exp(-20.0 * 3.14159265358979 / 44100.0);
    // About 6464 samples at 44100 Hz.
    EXPECT_NEAR(std::log(1e-4) / std::log(k10), samples, 4);
    // The index of the last rendered sample within its block. It works because the count began on
    // a block border.
    EXPECT_EQ(-2.0f, k.knob->output[(samples - 1) % 128]);
}

TEST(ModKnob, AKnobThatFeedsNothingLeavesTheSilenceAlone)
{
    ModuleRig rig(64);
    auto knobs = rig.MakeContainer<CModKnob>("Knob", 2);
    knobs->GetModule(0)->ScheduleEvent(0, kActivityIdle, 0, 0.7f, 0);
    knobs->GetModule(1)->ScheduleEvent(0, kActivityIdle, 0, 0.7f, 0);
    knobs->GetModule(1)->smooth = false;
    for (int i = 0; i < 4; ++i)
        knobs->ProcessActive(0, 64);
    // Neither knob is connected, one gliding and one stepped. They must not write into the rig's
    // silence, yet the first still fills its own output.
    EXPECT_TRUE(rig.SilenceIntact());
    EXPECT_EQ(0.7f, knobs->GetModule(0)->output[63]);
}

} // namespace
