// The echo: line and diffuser lengths, the delay limits and the exact first repeat, ping-pong
// and width, smearing, the tail hold, the end of the tail after a silent line, the bypass and
// the engine's resets.

#include "synth/modules/effect_math.h"
#include "synth/modules/mod_echo.h"
#include "tests/synth/support/effect_rig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{

using namespace OSVEL;
using synthtest::EffectRig;
using synthtest::Stereo;
using synthtest::TestNoise;

// Drives an echo module through a test rig and checks its line lengths, output samples and run
// states against numbers worked out by hand. EchoBench gives the module tests one common start:
// fully wet, no feedback, and delays of 441 and 882 samples at 44100 Hz. A test then changes
// single controls, chooses an input and renders, and reads the recorded output or the echo's model
// only after that. The EchoModel tests need no rig and build the model directly.
struct EchoBench
{
    explicit EchoBench(float rate = 44100.0f) : bench(rate)
    {
        echo = bench.Create<CModEcho>();
        bench.SetInt("OnOff", 1);
        bench.SetInt("Mode", 0);
        bench.SetAll({{"DelayL", 0.01f},
                      {"DelayR", 0.02f},
                      {"DryWet", 1.0f},
                      {"Feedback", 0.0f},
                      {"Width", 1.0f},
                      {"Spread", 1.0f},
                      {"Smearing", 0.0f}});
        // One unit of these controls is ten octaves above 13.75 Hz: 13.75 * 2^11 = 28160 for 1.1
        // and 13.75 * 2^2.5 = 77.8 for 0.25. The lowpass corner thus lies above half of the 44100
        // Hz sample rate.
        bench.Set("LPFreq", 1.1f);  // 28160 Hz
        bench.Set("HPFreq", 0.25f); // 77.8 Hz
    }
    EffectRig bench;
    CModEcho* echo = nullptr;
    TestNoise noise;
};

TEST(EchoModel, LineAndDiffuserLengths)
{
    // For these rates the length is the smallest power of two not below the rate, so a line holds
    // at least one second: 96000 needs 131072, while 8192 is a power of two already and stays.
    // Only such a length lets length - 1 serve as a wrapping mask.
    const std::pair<float, int32_t> lines[] = {
        {44100.0f, 65536}, {48000.0f, 65536}, {96000.0f, 131072}, {8000.0f, 8192}, {8192.0f, 8192}};
    for (const auto& [rate, length] : lines)
    {
        EchoModel model(rate);
        EXPECT_EQ(length, model.length) << rate;
        EXPECT_EQ(length - 1, model.mask) << rate;
        EXPECT_EQ(400, model.delayLeft) << rate;
        EXPECT_EQ(400, model.delayRight) << rate;
    }
    EchoModel model(44100.0f);
    EXPECT_EQ(197, model.allpasses[0].length);
    EXPECT_EQ(374, model.allpasses[1].length);
    EXPECT_EQ(220, model.allpasses[2].length);
    EXPECT_EQ(351, model.allpasses[3].length);
}

TEST(EchoModel, DelaysStayWithinTheLine)
{
    EchoModel model(44100.0f);
    // Delays are held between 10 and length - 1. A delay of 65536 would wrap under the mask to the
    // position being written, so it becomes 65535; zero and negative values become 10.
    const std::pair<int32_t, int32_t> cases[] = {{0, 10},        {9, 10},        {10, 10},         {441, 441},
                                                 {65535, 65535}, {65536, 65535}, {1 << 30, 65535}, {-5, 10}};
    for (const auto& [samples, used] : cases)
    {
        model.SetDelays(samples, 441);
        EXPECT_EQ(used, model.delayLeft) << samples;
        model.SetDelays(441, samples);
        EXPECT_EQ(used, model.delayRight) << samples;
    }
}

TEST(ModEcho, FirstRepeatComesAfterExactlyTheDelay)
{
    // The second pair tests the lower limit: 0.5 s is 22050 samples, but 0.0001 s is 4.41, cut to
    // 4 and raised to 10.
    for (const auto& [left, right] : {std::pair<float, float>{0.01f, 0.02f}, {0.5f, 0.0001f}})
    {
        EchoBench b;
        b.bench.Set("DelayL", left);
        b.bench.Set("DelayR", right);
        b.bench.Play([](int64_t n) { return Stereo{n == 0 ? 1.0f : 0.0f, n == 0 ? 1.0f : 0.0f}; });
        b.bench.Render(30000);
        // The filters' resting offsets are far below what counts.
        const auto first = [](const std::vector<float>& x) {
            // With no sample above the threshold this yields the rendered size, 30000, so a
            // missing repeat fails the comparison. The impulse at sample 0 would show up as 0 if
            // any dry share were left.
            return std::find_if(x.begin(), x.end(), [](float v) { return std::fabs(v) > 1e-6f; }) - x.begin();
        };
        EXPECT_EQ(std::max(static_cast<int32_t>(44100.0f * left), 10), first(b.bench.left)) << left;
        EXPECT_EQ(std::max(static_cast<int32_t>(44100.0f * right), 10), first(b.bench.right)) << right;
        // shorterDelay is taken before the lower limit applies: the second pair gives 4 here,
        // although the line itself uses 10.
        EXPECT_EQ(std::min(static_cast<int32_t>(44100.0f * left), static_cast<int32_t>(44100.0f * right)),
                  b.echo->shorterDelay);
    }
}

TEST(ModEcho, WetShareIsExactlyZeroWhileTheFeedbackPathIsSilent)
{
    EchoBench b;
    b.bench.Set("DryWet", 0.5f);
    b.bench.PlayNoise();
    // Samples 0 to 440 end just before the first repeat of the shorter delay. The comparison below
    // is bit for bit, so even a tiny filter offset leaking into the wet share would fail it.
    b.bench.Render(441);
    const float dry = b.echo->model->dry;
    EXPECT_NEAR(0.708409548f, dry, 1e-6f);
    EXPECT_EQ(b.bench.PlayedLeft(dry), b.bench.left);
}

TEST(ModEcho, PingPongSpreadsTheInputUnevenly)
{
    struct Case
    {
        float spread;
        // The expected values follow from the left line taking (1 + spread) / 2 of the left input
        // plus spread / 2 of the right, and the right line (1 - spread) / 2 of the right. For
        // spread 0.5: 0.75 * 0.4 + 0.25 * 0.2 = 0.35 and 0.25 * 0.2 = 0.05.
        float lineL, lineR;
    };
    // Inputs 0.4 left and 0.2 right.
    const Case cases[] = {{0.0f, 0.2f, 0.1f}, {1.0f, 0.5f, 0.0f}, {0.5f, 0.3f + 0.05f, 0.05f}};
    for (const Case& c : cases)
    {
        EchoBench b;
        b.bench.SetInt("Mode", 1);
        b.bench.Set("Spread", c.spread);
        b.bench.Play([](int64_t) { return Stereo{0.4f, 0.2f}; });
        // One sample is enough: it is written at index 0, before any repeat could add to it.
        b.bench.Render(1);
        EXPECT_FLOAT_EQ(c.lineL, b.echo->model->lineL[0]) << c.spread;
        EXPECT_FLOAT_EQ(c.lineR, b.echo->model->lineR[0]) << c.spread;
    }
}

TEST(ModEcho, PingPongFeedsEachChannelIntoTheOther)
{
    EchoBench b;
    b.bench.SetInt("Mode", 1);
    // Equal delays put the repeats at 441, 882 and 1323, whichever line they cross.
    b.bench.Set("DelayR", 0.01f);
    b.bench.Set("Feedback", 1.0f);
    // Only the left input, which Spread 1 keeps on the left line.
    b.bench.Play([](int64_t n) { return Stereo{n == 0 ? 1.0f : 0.0f, 0.0f}; });
    b.bench.Render(441 * 4);
    const auto energy = [&b](const std::vector<float>& x, size_t from)
    {
        double e = 0.0;
        // A window of 300 samples ends before the next repeat, 441 samples later, and the last
        // one, 1323 to 1622, stays within the 1764 rendered.
        for (size_t i = from; i < from + 300; ++i)
            e += static_cast<double>(x[i]) * x[i];
        return e;
    };
    // The first repeat on the left, the second on the right, the third on the left.
    // (What remains on the other side is the highpass's ringing of the repeat before.)
    EXPECT_GT(energy(b.bench.left, 441), 0.5);
    EXPECT_LT(energy(b.bench.right, 441), 1e-9);
    EXPECT_GT(energy(b.bench.right, 882), 0.5);
    EXPECT_LT(energy(b.bench.left, 882), 1e-5);
    EXPECT_GT(energy(b.bench.left, 1323), 0.5);
    EXPECT_LT(energy(b.bench.right, 1323), 1e-5);
}

TEST(ModEcho, NoWidthGivesBothOutputsTheHalvedSum)
{
    EchoBench b;
    b.bench.Set("Width", 0.0f);
    b.bench.Set("Feedback", 0.5f);
    // Noise on the left alone makes the two lines differ, so equal outputs can only come from the
    // width mix.
    b.bench.Play([&b](int64_t) { return Stereo{b.noise.Next(), 0.0f}; });
    b.bench.Render(4000);
    EXPECT_FLOAT_EQ(0.5f, b.echo->model->widthSame);
    EXPECT_FLOAT_EQ(0.5f, b.echo->model->widthCross);
    // Equality is exact because both outputs weigh the two channels with the same 0.5.
    for (size_t i = 0; i < b.bench.left.size(); ++i)
        ASSERT_EQ(b.bench.left[i], b.bench.right[i]) << i;
}

TEST(ModEcho, SmearingSwitchesTheDiffusers)
{
    EchoBench b;
    b.bench.Set("Smearing", 1.0f);
    b.bench.Play([&b](int64_t) { return Stereo{b.noise.Next(), b.noise.Next()}; });
    b.bench.Render(2000);
    EXPECT_TRUE(b.echo->model->smearOn);
    EXPECT_FLOAT_EQ(0.366f, b.echo->model->smearMix);
    EXPECT_EQ(0.0f, b.echo->model->smearKeep);
    // Copied, not referenced, because the buffer itself is compared again after the next render.
    const std::vector<float> kept(b.echo->model->allpasses[1].buffer.get(),
                                  b.echo->model->allpasses[1].buffer.get() +
                                      b.echo->model->allpasses[1].length);
    b.bench.Set("Smearing", 0.0f);
    // 2000 samples would overwrite this 374-sample buffer several times if the diffusers still
    // ran. An unchanged buffer shows that switching off stops them without clearing them.
    b.bench.Render(2000);
    EXPECT_FALSE(b.echo->model->smearOn);
    EXPECT_EQ(1.0f, b.echo->model->smearKeep);
    EXPECT_TRUE(std::equal(kept.begin(), kept.end(), b.echo->model->allpasses[1].buffer.get()));
    // Values above 1 count as 1, so smearKeep comes out as 0 and not negative.
    b.bench.Set("Smearing", 7.0f);
    b.bench.Render(1);
    EXPECT_EQ(0.0f, b.echo->model->smearKeep);
}

TEST(ModEcho, TailHoldIsTheShorterDelay)
{
    EchoBench b;
    b.bench.Set("DelayL", 0.1f);
    b.bench.Set("DelayR", 0.05f);
    b.bench.Render(1);
    EXPECT_EQ(0, b.echo->tailHold);
    b.bench.Play([&b](int64_t) { return Stereo{b.noise.Next(), b.noise.Next()}; });
    // The first live sample sets the hold to the shorter delay, 2205 samples, and rendering that
    // sample already counts one down, leaving 2204. With no input played before, it stayed 0.
    b.bench.Render(1);
    EXPECT_EQ(static_cast<int32_t>(44100.0f * 0.05f) - 1, b.echo->tailHold);
}

TEST(ModEcho, IdleOnceTheFeedbackPathWasSilentForMoreThanALine)
{
    EchoBench b;
    b.bench.Set("Feedback", 0.3f);
    b.bench.Play([&b](int64_t) { return Stereo{b.noise.Next(), b.noise.Next()}; });
    b.bench.Render(4410);
    b.bench.Silence();
    const int64_t stopped = b.bench.Elapsed();
    // The limit of ten seconds only keeps a tail that never ends from hanging the test; the state
    // check after the loop then fails.
    while (b.echo->runState != kRunDraining && b.bench.Elapsed() - stopped < 10 * 44100)
    {
        // Still going while the path has not been silent for a whole line.
        ASSERT_LE(b.echo->model->silentCount, b.echo->model->length + 128);
        b.bench.Render(128);
    }
    const int64_t ended = b.bench.Elapsed() - stopped;
    EXPECT_EQ(kRunDraining, b.echo->runState);
    // The longer delay still brings out the last input for 882 samples, and then a whole line of
    // 65536 must pass in silence. The upper bound leaves one second for the repeats, at feedback
    // 0.3, to die away.
    EXPECT_GT(ended, 65536 + 882);
    EXPECT_LT(ended, 65536 + 882 + 44100);
    EXPECT_EQ(kActivityIdle, b.bench.probeL->received().back().activity);
    b.bench.Render(128);
    EXPECT_EQ(kRunIdle, b.echo->runState);
    EXPECT_FALSE(b.echo->active);
}

TEST(ModEcho, SwitchedOffClearsTheLinesOnce)
{
    EchoBench b;
    b.bench.Set("Feedback", 0.8f);
    b.bench.Play([&b](int64_t) { return Stereo{b.noise.Next(), b.noise.Next()}; });
    b.bench.Render(4410);
    b.bench.Forget();
    b.bench.SetInt("OnOff", 0);
    // The input stays live while the module is off, which keeps it in bypass instead of letting it
    // drain.
    b.bench.PlayNoise();
    b.bench.Render(1000);
    EXPECT_EQ(kRunBypass, b.echo->runState);
    EXPECT_TRUE(b.echo->modelCleared);
    EXPECT_TRUE(std::all_of(b.echo->model->lineL.get(), b.echo->model->lineL.get() + b.echo->model->length,
                            [](float x) { return x == 0.0f; }));
    // Off with silent input: one block of zeros, then idle.
    b.bench.Silence();
    // The extra sample goes past the block of zeros, where the state moves on from draining to
    // idle.
    b.bench.Render(128 + 1);
    EXPECT_EQ(kRunIdle, b.echo->runState);
}

TEST(ModEcho, ResetsClearTheLinesAndMayDrain)
{
    for (const bool enterDraining : {false, true})
    {
        EchoBench b;
        b.bench.Set("Feedback", 0.8f);
        b.bench.Play([&b](int64_t) { return Stereo{b.noise.Next(), b.noise.Next()}; });
        b.bench.Render(4410);
        // Called directly between renders, so the state read below is what the reset itself left.
        // The flag picks only the run state that follows; lines and filter memories are cleared
        // either way.
        b.echo->ResetEcho(enterDraining);
        EXPECT_TRUE(b.echo->modelCleared);
        EXPECT_TRUE(std::all_of(b.echo->model->lineR.get(),
                                b.echo->model->lineR.get() + b.echo->model->length,
                                [](float x) { return x == 0.0f; }));
        EXPECT_EQ(0.0f, b.echo->model->lowpassL.y1);
        EXPECT_EQ(enterDraining ? kRunDraining : kRunRunning, b.echo->runState);
    }
}

} // namespace
