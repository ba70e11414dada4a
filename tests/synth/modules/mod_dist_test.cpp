// The distortion: the oversampler's passband, what passes unchanged, the parameters of each
// type, the decimator's period at every rate, the bit crusher's steps and its start without a
// thump, runs of 4 while a control moves, and draining on silent input.

#include "synth/modules/half_band_oversampler.h"
#include "synth/modules/mod_dist.h"
#include "tests/synth/support/effect_rig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{

using namespace OSVEL;
using synthtest::EffectRig;
using synthtest::SourceModule;
using synthtest::Stereo;

// Holds one distortion that is switched on and, unless told otherwise, fully wet at 44100 Hz. The
// type goes in through the Mode control, the same path a later type change takes.
struct DistBench
{
    DistBench(int32_t type, float amountValue, float dryWetValue = 1.0f, float rate = 44100.0f) : bench(rate)
    {
        dist = bench.Create<CModDist>();
        bench.SetInt("OnOff", 1);
        bench.SetInt("Mode", type);
        bench.Set("Amount", amountValue);
        bench.Set("DryWet", dryWetValue);
    }
    EffectRig bench;
    CModDist* dist = nullptr;
};

// The right channel is the left one inverted, so the two can be told apart. The rate must match
// the bench: 1000 Hz generated for 44100 but played at 16000 would come out as 363 Hz.
Stereo Sine(int64_t n, double hz, float peak, double rate = 44100.0)
{
    const float x = peak * static_cast<float>(
                               std::sin(2.0 * 3.14159265358979323846 * hz * static_cast<double>(n) / rate));
    return Stereo{x, -x};
}

TEST(HalfBandOversampler, UpThenDownIsFlatTo18kHz)
{
    for (double hz : {50.0, 1000.0, 5000.0, 10000.0, 15000.0, 18000.0})
    {
        // A new oversampler for each frequency, so that no filter memory carries over from the
        // previous tone.
        HalfBandOversampler oversampler;
        std::vector<float> out;
        Lanes4 s[HalfBandOversampler::kFactor];
        for (int64_t n = 0; n < 44100; ++n)
        {
            oversampler.Up(Lanes4::Fill(Sine(n, hz, 0.5f).left), s);
            // Down returns four times the level of its input; the factor of 0.25 brings the round
            // trip back to unity.
            out.push_back((oversampler.Down(s) * Lanes4::Fill(0.25f)).Lane(0));
        }
        const double gainDb = 20.0 * std::log10(synthtest::SineAmplitude(out, 4410, hz / 44100.0) / 0.5);
        // 0.05 dB is a deviation of about 0.6 percent in amplitude.
        EXPECT_NEAR(0.0, gainDb, 0.05) << hz;
    }
}

TEST(ModDist, FullyDryOrOffPassesTheInputExactly)
{
    for (int32_t type = 0; type <= 4; ++type)
    {
        // Two ways into the bypass: switched off while fully wet, or switched on while fully dry.
        for (const bool off : {false, true})
        {
            DistBench b(type, 0.7f, off ? 1.0f : 0.0f);
            if (off)
                b.bench.SetInt("OnOff", 0);
            b.bench.PlayNoise(2.0f);
            b.bench.Render(700);
            EXPECT_EQ(kRunBypass, b.dist->runState);
            // Exact equality means that the signal goes around the oversampler, whose filters
            // would alter the samples.
            EXPECT_EQ(b.bench.PlayedLeft(), b.bench.left) << type << off;
            EXPECT_EQ(b.bench.PlayedRight(), b.bench.right) << type << off;
        }
    }
}

TEST(ModDist, GainsOfTheShapingTypes)
{
    struct Case
    {
        int32_t type;
        float amount;
        // The cases fit 1 + 216 * amount^3 whatever the type: 0.5 gives 1 + 27 = 28 and 1 gives
        // 217.
        float pre;
        // Half of 3.7343 a^2 - 1.4802 a^3 - 3.1307 a + 1.2 for an amount a, which falls from 0.6
        // at 0 to 0.1617 at 1 and so offsets part of the gain ahead of the shaper.
        float post;
    };
    const Case cases[] = {
        {DistCore::kClip, 1.0f, 217.0f, 0.1617f},
        {DistCore::kOverDrive, 0.0f, 1.0f, 0.6f},
        {DistCore::kFoldBack, 0.5f, 28.0f,
         0.5f * (3.7343f * 0.25f - 1.4802f * 0.125f - 3.1307f * 0.5f + 1.2f)},
        // Out of range counts as its nearest end.
        {DistCore::kClip, 3.0f, 217.0f, 0.1617f},
        {DistCore::kClip, -1.0f, 1.0f, 0.6f},
    };
    for (const Case& c : cases)
    {
        DistBench b(c.type, c.amount);
        b.bench.Play([](int64_t n) { return Sine(n, 440.0, 0.5f); });
        b.bench.Render(64);
        EXPECT_FLOAT_EQ(c.pre, b.dist->core->preGain.Lane(0)) << c.type << " " << c.amount;
        EXPECT_NEAR(c.post, b.dist->core->postGain.Lane(1), 1e-6f) << c.type << " " << c.amount;
    }
}

TEST(ModDist, ClipTurnsADrivenSineIntoASquare)
{
    DistBench b(DistCore::kClip, 1.0f);
    b.bench.Play([](int64_t n) { return Sine(n, 220.5, 0.5f); });
    b.bench.Render(8820);
    // Clipped to +-1 after the gain of 217, then scaled by 0.1617: a square wave, whose
    // fundamental is 4 / pi of its height.
    const double fundamental = synthtest::SineAmplitude(b.bench.left, 4410, 220.5 / 44100.0);
    // About 0.206. The sine peaks at 0.5 * 217 = 108.5 before the clip, so its slopes are steep
    // enough to count as a square.
    EXPECT_NEAR(4.0 / 3.14159265358979 * 0.1617, fundamental, 0.004);
}

TEST(ModDist, BitCrushStepsInMantissaUnits)
{
    // The steps fit 2^(9.5 + 10 * amount) cut to a whole number. A mantissa unit is 2^-23 and the
    // output is scaled by 7, so they are about 0.0006 and 0.62 high at the output.
    for (const auto& [amount, step] : {std::pair<float, int32_t>{0.0f, 724}, {1.0f, 741455}})
    {
        DistBench b(DistCore::kBitCrush, amount);
        b.bench.Play([](int64_t n) { return Sine(n, 440.0, 0.5f); });
        b.bench.Render(64);
        EXPECT_EQ(step, b.dist->core->crushStep);
        // Half a step, rounded down, is what turns cutting to a multiple of the step into rounding
        // to the nearest one.
        EXPECT_EQ(step / 2, b.dist->core->crushHalf);
    }
}

TEST(ModDist, BitCrushNeverCarriesIntoTheExponent)
{
    // A step of 1024 mantissa units divides 2^23: just below 2.0 the nearest step is 2.0 itself,
    // which the mantissa cannot hold. The highest step below it stands in (a carry would turn
    // the sample into 1.0, the bottom of the range).
    DistBench b(DistCore::kBitCrush, 0.05f);
    b.bench.Play([](int64_t) { return Stereo{4.9999f, 4.9999f}; });
    b.bench.Render(4410);
    ASSERT_EQ(1024, b.dist->core->crushStep);
    // The integer division comes first and drops the remainder: 8191 * 1024 = 8387584, which makes
    // top about 1.99988.
    const float top = 1.0f + static_cast<float>(0x7FFFFF / 1024 * 1024) / 8388608.0f;
    // Undoes the shift into the range 1 to 2, where 1.5 is the centre. The result is near +3.5,
    // whereas a carry to 1.0 would land near -3.5, so the check cannot miss it.
    const float expected = ((top + b.dist->core->dcFix.Lane(0)) - 1.5f) * 7.0f;
    EXPECT_NEAR(expected, b.bench.left.back(), 1e-4f);
    EXPECT_NEAR(expected, b.bench.right.back(), 1e-4f);
}

TEST(ModDist, SwitchingToBitCrushStartsWithoutAThump)
{
    DistBench b(DistCore::kOverDrive, 0.5f);
    // Zeros that are played still count as running input, so the module keeps processing and does
    // not drain.
    b.bench.Play([](int64_t) { return Stereo{0.0f, 0.0f}; });
    b.bench.Render(1024);
    b.bench.Forget();
    b.bench.SetInt("Mode", DistCore::kBitCrush);
    b.bench.Render(256);
    EXPECT_EQ(DistCore::kBitCrush, b.dist->core->distMode);
    // The crusher works around 1.5, so filter memories left at 0 would have to climb to that
    // offset, which is the thump. A cleared flag shows that the precharge has been carried out.
    EXPECT_FALSE(b.dist->core->prechargePending);
    for (float x : b.bench.left)
        ASSERT_LT(std::fabs(x), 1e-3f);
    // Back to another type: the memories start from zero again.
    b.dist->core->ChangeType(DistCore::kFoldBack);
    for (const HalfBandStage* stage :
         {&b.dist->core->oversampler.up[0], &b.dist->core->oversampler.up[1],
          &b.dist->core->oversampler.down[0], &b.dist->core->oversampler.down[1]})
    {
        for (const HalfBandStage::Branch* branch : {&stage->a, &stage->b})
        {
            EXPECT_EQ(0.0f, branch->x1.Lane(0));
            EXPECT_EQ(0.0f, branch->y1.Lane(1));
        }
    }
}

TEST(ModDist, DecimatePeriodAtEveryRate)
{
    struct Case
    {
        float rate;
        float amount;
        // In oversampled samples: rate / 22050 * 2^(12 * amount), but at least 1. At 44100 that is
        // 2 * 4096 = 8192 for full amount; at 11025 the 0.5 for amount 0 is raised to 1.
        float period;
    };
    const Case cases[] = {
        {44100.0f, 0.0f, 2.0f},
        {44100.0f, 1.0f, 8192.0f},
        {88200.0f, 0.0f, 4.0f},
        // Below 22050 Hz the period stays at one oversampled sample.
        {16000.0f, 0.0f, 1.0f},
        {11025.0f, 0.0f, 1.0f},
        {16000.0f, 0.2f, 16000.0f / 22050.0f * std::pow(2.0f, 2.4f)},
    };
    for (const Case& c : cases)
    {
        DistBench b(DistCore::kDecimate, c.amount, 1.0f, c.rate);
        b.bench.Play([&](int64_t n) { return Sine(n, 1000.0, 0.5f, c.rate); });
        b.bench.Render(64);
        EXPECT_NEAR(c.period, b.dist->core->decimatePeriod, c.period * 1e-6f) << c.rate << " " << c.amount;
    }
}

TEST(ModDist, DecimateHoldsForTwoOversampledSamplesAt44100)
{
    DistCore core;
    // The rate has to be in place before SetDistParams, since the period is derived from it.
    core.sampleRate = 44100.0f;
    core.ChangeType(DistCore::kDecimate);
    core.SetMix(1.0f);
    core.SetDistParams(0.0f);
    // Past the counter's first step, every held value lasts two oversampled samples.
    std::vector<float> held;
    for (int32_t n = 0; n < 100; ++n)
    {
        // The pattern runs from -3 to 3 and starts over, so neighbouring inputs always differ and
        // a new hold shows up as a new value.
        core.Process(Lanes4::Fill(static_cast<float>(n % 7) - 3.0f));
        for (const Lanes4& s : core.overSamples)
            held.push_back(s.Lane(0));
    }
    // Index 0 stands alone as the counter's first step, so the pairs are 1 and 2, 3 and 4, and so
    // on.
    for (size_t k = 1; k + 1 < held.size(); k += 2)
    {
        ASSERT_EQ(held[k], held[k + 1]) << k;
        ASSERT_NE(held[k], held[k - 1]) << k;
    }
}

TEST(ModDist, DecimateStaysBoundedAtLowRates)
{
    DistBench b(DistCore::kDecimate, 0.0f, 1.0f, 16000.0f);
    b.bench.Play([](int64_t n) { return Sine(n, 1000.0, 0.5f, 16000.0); });
    // At 16000 Hz the period would be 0.73 without its lower limit of 1. Five seconds give any
    // slow growth time to show.
    b.bench.Render(16000 * 5);
    float peak = 0.0f;
    for (float x : b.bench.left)
        peak = std::max(peak, std::fabs(x));
    EXPECT_TRUE(std::isfinite(peak));
    EXPECT_LT(peak, 2.0f);
    // A lower bound as well, so that a silent output does not pass as bounded.
    EXPECT_GT(peak, 0.1f);
}

TEST(ModDist, MovingControlsAreTakenInRunsOfFour)
{
    // Five samples with the amount moving: a run of 4 at the first amount, then one at the second,
    // just as two steps with those amounts held.
    DistBench moving(DistCore::kFoldBack, 0.0f);
    SourceModule* amount = moving.bench.Control("Amount");
    // The amount is constant within each run, so the result does not depend on which sample of a
    // run is read.
    std::fill(amount->signal, amount->signal + 4, 0.2f);
    std::fill(amount->signal + 4, amount->signal + 128, 0.9f);
    amount->SendSignal(0, kActivityRunning);
    moving.bench.Play([](int64_t n) { return Sine(n, 3000.0, 0.5f); });
    moving.bench.Render(5);
    EXPECT_EQ(kRunModulated, moving.dist->runState);

    // The reference makes the same split by hand, 4 samples and then 1. The sine depends on the
    // sample number alone, so both benches hear the same input and must agree exactly.
    DistBench held(DistCore::kFoldBack, 0.2f);
    held.bench.Play([](int64_t n) { return Sine(n, 3000.0, 0.5f); });
    held.bench.Render(4);
    held.bench.Set("Amount", 0.9f);
    held.bench.Render(1);
    // Stops here on a wrong length, because the loop indexes both outputs up to 4.
    ASSERT_EQ(5u, moving.bench.left.size());
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(held.bench.left[i], moving.bench.left[i]) << i;
}

TEST(ModDist, SilentInputDrainsOneBlockAndIdles)
{
    DistBench b(DistCore::kOverDrive, 0.5f);
    b.bench.Play([](int64_t n) { return Sine(n, 440.0, 0.5f); });
    b.bench.Render(200);
    b.bench.Forget();
    b.bench.Silence();
    // 128 samples of drain and 40 more, enough to get past the drain and into idle.
    b.bench.Render(128 + 40);
    // Zeros from the first sample on: what the filters still held is cut off, with no tail.
    for (float x : b.bench.left)
        ASSERT_EQ(0.0f, x);
    EXPECT_EQ(kRunIdle, b.dist->runState);
    EXPECT_EQ(kActivityIdle, b.bench.probeL->received().back().activity);
    EXPECT_EQ(kActivityIdle, b.bench.probeR->received().back().activity);
}

} // namespace
