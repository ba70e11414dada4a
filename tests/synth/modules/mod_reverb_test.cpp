// The reverb: its line lengths, the control formulas, the bypass and the memory cleared on
// switching off, the tail hold and the tail check that ends it, and the engine's resets.

#include "synth/modules/effect_math.h"
#include "synth/modules/mod_reverb.h"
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
using synthtest::TestNoise;

// A reverb in an effect rig, switched on with each of its controls at a known value, so a test
// needs to change only the one it is about. The module is made through the rig and held as a plain
// pointer, so use it only while the bench lives.
struct ReverbBench
{
    explicit ReverbBench(float rate = 44100.0f) : bench(rate)
    {
        reverb = bench.Create<CModReverb>();
        bench.SetInt("OnOff", 1);
        bench.SetAll(
            {{"RoomSize", 0.5f}, {"Damp", 0.5f}, {"Width", 1.0f}, {"PreDelay", 0.0f}, {"DryWet", 0.5f}});
    }
    EffectRig bench;
    CModReverb* reverb = nullptr;
    TestNoise noise;
};

TEST(ReverbModel, LineLengthsArePrimesWithTheSpreadOnAlternateSides)
{
    ReverbModel model(44100.0f);
    const int32_t combL[] = {701, 913, 1009, 1233, 1301, 1554, 1601, 1878};
    const int32_t combR[] = {751, 853, 1081, 1151, 1393, 1451, 1715, 1753};
    const int32_t allpassL[] = {251, 517, 601, 944};
    const int32_t allpassR[] = {301, 431, 721, 787};
    for (int32_t k = 0; k < ReverbModel::kCombs; ++k)
    {
        EXPECT_EQ(combL[k], model.combsL[k].length) << k;
        EXPECT_EQ(combR[k], model.combsR[k].length) << k;
    }
    for (int32_t k = 0; k < ReverbModel::kAllpasses; ++k)
    {
        EXPECT_EQ(allpassL[k], model.allpassesL[k].length) << k;
        EXPECT_EQ(allpassR[k], model.allpassesR[k].length) << k;
        EXPECT_EQ(0.5f, model.allpassesL[k].feedback);
    }
    // Lengths scale with the sample rate and lose their fraction: 701 * 48000 / 44100 = 762.99
    // gives 762, and 751 gives 817.4, so 817. The result is not moved to a prime again.
    ReverbModel at48k(48000.0f);
    EXPECT_EQ(762, at48k.combsL[0].length);
    EXPECT_EQ(817, at48k.combsR[0].length);
    // The pre-delay line holds at least 200 ms.
    EXPECT_EQ(16384, model.preDelayLength);
    // The length is a power of two: 200 ms is 8820 samples at 44100 Hz and 9600 at 48000 Hz, both
    // rounded up to 16384, while 19200 samples at 96000 Hz need 32768.
    EXPECT_EQ(16384, at48k.preDelayLength);
    EXPECT_EQ(32768, ReverbModel(96000.0f).preDelayLength);
    EXPECT_EQ(8192, ReverbModel(22050.0f).preDelayLength);
}

TEST(ReverbModel, PrimesByTrialDivision)
{
    // A number that is already prime is returned as it is (2 gives 2), and 1 moves up to 2 because
    // it is not a prime.
    const std::pair<int32_t, int32_t> cases[] = {{1, 2},     {2, 2},       {700, 701},
                                                 {850, 853}, {1750, 1753}, {775, 787}};
    for (const auto& [n, p] : cases)
        EXPECT_EQ(p, ReverbModel::PrimeAtLeast(n)) << n;
}

TEST(ReverbModel, ControlFormulas)
{
    ReverbModel model(44100.0f);
    // The constructor's settings: room 0.5, damping 0.5, fully dry, full width.
    EXPECT_NEAR(0.873f, model.combsR[7].feedback, 1e-3f);
    EXPECT_FLOAT_EQ(0.2f, model.combsL[3].damp1);
    EXPECT_FLOAT_EQ(0.8f, model.combsL[3].damp2);
    // The curve is not linear: half the room already gives 0.873, which fits 1 - (1 - room)^3 -
    // 0.002. The top value stays below 1, so the combs still decay at full room.
    for (const auto& [room, feedback] :
         {std::pair<float, float>{0.0f, -0.002f}, {0.5f, 0.873f}, {1.0f, 0.998f}})
    {
        model.SetRoomSize(room);
        EXPECT_NEAR(feedback, model.feedback, 1e-3f) << room;
        EXPECT_EQ(model.feedback, model.combsL[0].feedback);
        EXPECT_EQ(model.feedback, model.combsR[7].feedback);
    }
    struct Mix
    {
        float dryWet, width;
        float dry, wet1, wet2;
    };
    // Width splits the wet gain between wet1 and wet2: all in wet1 at width 1, half in each at
    // width 0. A mix below 0 gives the same gains as 0, and only the fully wet end takes the dry
    // gain to 0.
    const Mix mixes[] = {
        {0.0f, 1.0f, 0.999569f, 0.000431f, 0.0f},
        {1.0f, 1.0f, 0.0f, 1.0f, 0.0f},
        {1.0f, 0.0f, 0.0f, 0.5f, 0.5f},
        {-2.0f, 1.0f, 0.999569f, 0.000431f, 0.0f},
    };
    for (const Mix& m : mixes)
    {
        model.SetWidth(m.width);
        model.SetDryWet(m.dryWet);
        EXPECT_NEAR(m.dry, model.dry, 1e-6f) << m.dryWet;
        EXPECT_NEAR(m.wet1, model.wet1, 1e-6f) << m.dryWet;
        EXPECT_NEAR(m.wet2, model.wet2, 1e-6f) << m.dryWet;
    }
    // 1 << 20 samples is far more than the 16384 the line holds, so the setting stops at the mask.
    model.SetPreDelay(1 << 20);
    EXPECT_EQ(model.preDelayMask, model.preDelay);
}

TEST(ModReverb, FullyDryLeaksATraceOfTheWetSignal)
{
    ReverbBench b;
    b.bench.Set("DryWet", 0.0f);
    b.bench.PlayNoise();
    b.bench.Render(64);
    EXPECT_NEAR(0.999569f, b.reverb->model->dry, 1e-6f);
    EXPECT_NEAR(0.000431f, b.reverb->model->wet1, 1e-6f);
}

TEST(ModReverb, SwitchedOffForgetsTheTail)
{
    ReverbBench b;
    b.bench.PlayNoise();
    b.bench.Render(4410);
    // The recorded noise has to go before later output is judged.
    b.bench.Forget();
    b.bench.SetInt("OnOff", 0);
    b.bench.PlayNoise();
    b.bench.Render(1000);
    EXPECT_EQ(kRunBypass, b.reverb->runState);
    EXPECT_TRUE(b.reverb->modelCleared);
    // On again, over silence: nothing of the old tail comes back.
    b.bench.Silence();
    // The silent block runs while the reverb is still off, so no noise is left at the input when
    // it comes on. Any sound after that could come only from the model's own memory.
    b.bench.Render(128);
    b.bench.Forget();
    b.bench.SetInt("OnOff", 1);
    b.bench.Render(4410);
    EXPECT_TRUE(
        std::all_of(b.bench.left.begin(), b.bench.left.end(), [](float x) { return std::fabs(x) < 1e-15f; }));
}

TEST(ModReverb, OnWithSilentInputEndsAtTheTwelfthCall)
{
    ReverbBench b;
    int32_t calls = 0;
    // The bound of 100 calls makes a reverb that never drains fail the count below instead of
    // hanging the test.
    while (b.reverb->runState != kRunDraining && calls < 100)
    {
        b.bench.Render(128);
        ++calls;
    }
    EXPECT_EQ(12, calls);
    // The receivers are told of the idle output by the call that enters draining; the module's own
    // state turns idle one call later.
    EXPECT_EQ(kActivityIdle, b.bench.probeL->received().back().activity);
    b.bench.Render(128);
    EXPECT_EQ(kRunIdle, b.reverb->runState);
}

TEST(ModReverb, TailHoldIsThePreDelay)
{
    ReverbBench b;
    b.bench.Set("PreDelay", 10.0f); // 100 ms
    b.bench.Render(1);
    EXPECT_EQ(4410, b.reverb->preDelaySamples);
    EXPECT_EQ(4410, b.reverb->model->preDelay);
    // With no input yet there is no tail to hold, although the pre-delay is already set.
    EXPECT_EQ(0, b.reverb->tailHold);
    b.bench.PlayNoise();
    b.bench.Render(100);
    // Running input loads the hold with the pre-delay, and the 100 samples of this render are
    // already taken off, leaving 4310. Until the hold has run out, a quiet output does not mean
    // the tail is over, since input may still be waiting in the pre-delay line.
    EXPECT_EQ(4410 - 100, b.reverb->tailHold);
}

TEST(ModReverb, TailDiesAwayThenDrainsAndIdles)
{
    ReverbBench b;
    // Fully wet, the dry gain is 0, so what is heard is the reverb alone.
    b.bench.Set("DryWet", 1.0f);
    b.bench.PlayNoise();
    b.bench.Render(4410);
    b.bench.Forget();
    b.bench.Silence();
    int64_t rendered = 0;
    // Thirty seconds of samples is the limit, so a tail that does not die ends the loop and fails
    // the check after it.
    while (b.reverb->runState != kRunIdle && rendered < 30 * 44100)
    {
        b.bench.Render(128);
        rendered += 128;
    }
    EXPECT_EQ(kRunIdle, b.reverb->runState);
    EXPECT_FALSE(b.reverb->active);
    // It sounded on after the input stopped, and ended with a block of exact zeros.
    EXPECT_GT(std::fabs(b.bench.left[2000]), 1e-4f);
    for (size_t i = b.bench.left.size() - 128; i < b.bench.left.size(); ++i)
        ASSERT_EQ(0.0f, b.bench.left[i]);
    EXPECT_EQ(kActivityIdle, b.bench.probeR->received().back().activity);
}

TEST(ModReverb, MovingControlsAreReadPerSegment)
{
    ReverbBench b;
    SourceModule* room = b.bench.Control("RoomSize");
    // A ramp gives each sample its own room size, so the feedback tells which sample was read.
    for (int32_t i = 0; i < 128; ++i)
        room->signal[i] = static_cast<float>(i) / 128.0f;
    room->SendSignal(0, kActivityRunning);
    b.bench.PlayNoise();
    b.bench.Render(20);
    EXPECT_EQ(kRunModulated, b.reverb->runState);
    ReverbModel reference(44100.0f);
    reference.SetRoomSize(room->signal[0]);
    EXPECT_EQ(reference.feedback, b.reverb->model->combsL[4].feedback);
    // This segment starts at sample 20 of the same block, where the ramp stands at 20 / 128 =
    // 0.15625. Had the control been read once per block, the feedback would still be that of
    // sample 0.
    b.bench.Render(20);
    reference.SetRoomSize(room->signal[20]);
    EXPECT_EQ(reference.feedback, b.reverb->model->combsL[4].feedback);
}

TEST(ModReverb, ResetsClearTheTailAndMayDrain)
{
    for (const bool enterDraining : {false, true})
    {
        ReverbBench b;
        b.bench.PlayNoise();
        b.bench.Render(4410);
        b.reverb->ResetReverb(enterDraining);
        EXPECT_TRUE(b.reverb->modelCleared);
        EXPECT_EQ(0.0f, b.reverb->model->combsL[0].filterStore);
        EXPECT_TRUE(std::all_of(b.reverb->model->combsR[5].buffer.get(),
                                b.reverb->model->combsR[5].buffer.get() + b.reverb->model->combsR[5].length,
                                [](float x) { return x == 0.0f; }));
        // Without the flag the reset leaves the run state as it was, so the reverb goes on running
        // with an empty memory.
        EXPECT_EQ(enterDraining ? kRunDraining : kRunRunning, b.reverb->runState);
    }
}

} // namespace
