// What every effect of the chain must do alike: render the same however the host cuts its
// blocks, pass its input unchanged when switched off, end its tail and go idle without a subnormal sample on
// the way, and allocate nothing while it renders, in any of its states.

#include "synth/modules/mod_chorus.h"
#include "synth/modules/mod_compr.h"
#include "synth/modules/mod_dist.h"
#include "synth/modules/mod_echo.h"
#include "synth/modules/mod_eq.h"
#include "synth/modules/mod_phaser.h"
#include "synth/modules/mod_reverb.h"
#include "tests/support/counting_allocator.h"
#include "tests/synth/support/effect_rig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{

using namespace OSVEL;
using synthtest::EffectRig;
using synthtest::Stereo;
using synthtest::TestNoise;

// Each effect switched on with settings that give it a long tail where it has one.
struct EffectCase
{
    const char* name;
    // Runs on a freshly built rig and has to create the effect before anything else, because the
    // settings that follow are addressed to that effect.
    std::function<void(EffectRig&)> make;
};

// Each test below loops over this list, so an entry added here is put through all of them without
// further code.
const EffectCase kEffects[] = {
    {"Distortion",
     [](EffectRig& r)
     {
         r.Create<CModDist>();
         r.SetInt("OnOff", 1);
         r.SetInt("Mode", 0);
         r.Set("Amount", 0.6f);
         r.Set("DryWet", 0.7f);
     }},
    {"Phaser",
     [](EffectRig& r)
     {
         r.Create<CModPhaser>();
         r.SetInt("OnOff", 1);
         r.SetAll({{"CenterFreq", 1.0f},
                   {"LROffset", 0.05f},
                   {"Spread", 0.0f},
                   {"Feedback", 0.9f},
                   {"Depth", 1.0f},
                   {"StereoWidth", 0.5f}});
     }},
    {"Chorus",
     [](EffectRig& r)
     {
         r.Create<CModChorus>();
         r.SetInt("OnOff", 1);
         r.SetInt("Mode", 1);
         r.SetAll({{"Delay", 2.0f},
                   {"Amp", 0.7f},
                   {"Freq", -0.4f},
                   {"Feedback", 0.95f},
                   {"Stereo", 0.5f},
                   {"DryWet", 0.5f}});
     }},
    {"EQ",
     [](EffectRig& r)
     {
         r.Create<CModEQ>();
         r.SetInt("OnOff", 1);
         r.SetInt("Mode", 1);
         r.SetAll({{"Bass", 1.5f}, {"Treble", 1.0f}, {"BassFreq", 0.3f}, {"TrebleFreq", 0.8f}});
     }},
    {"Reverb",
     [](EffectRig& r)
     {
         r.Create<CModReverb>();
         r.SetInt("OnOff", 1);
         r.SetAll(
             {{"RoomSize", 0.7f}, {"Damp", 0.2f}, {"Width", 0.8f}, {"PreDelay", 5.0f}, {"DryWet", 0.5f}});
     }},
    {"Echo",
     [](EffectRig& r)
     {
         r.Create<CModEcho>();
         r.SetInt("OnOff", 1);
         r.SetInt("Mode", 1);
         r.SetAll({{"DelayL", 0.2f},
                   {"DelayR", 0.15f},
                   {"DryWet", 0.5f},
                   {"Feedback", 0.7f},
                   {"Width", 0.7f},
                   {"Spread", 0.4f},
                   {"Smearing", 0.5f},
                   {"LPFreq", 1.1f - 0.8f * 0.2f},
                   {"HPFreq", 1.3f * 0.1f - 0.25f}});
     }},
    {"Compressor",
     [](EffectRig& r)
     {
         r.Create<CModCompr>();
         r.SetInt("OnOff", 1);
         r.SetAll(
             {{"Ratio", 0.02f}, {"Threshold", -2.0f}, {"Attack", 0.5f}, {"Release", 10.0f}, {"Gain", 1.0f}});
     }},
};

TEST(EffectChain, HostBlockSizesDoNotChangeTheSound)
{
    for (const EffectCase& c : kEffects)
    {
        // Stays empty until the first host size, 128, has been rendered; the runs at 37, 1 and 200
        // are then compared with that recording.
        std::vector<float> reference;
        for (const int32_t host : {128, 37, 1, 200})
        {
            EffectRig rig(44100.0f, 128, host);
            c.make(rig);
            // Built anew for each host size, so that every run starts the same sequence. One
            // generator shared by the runs would feed the later ones different samples, and the
            // comparison would mean nothing.
            TestNoise noise;
            // Braced initialisation evaluates from left to right, so the left channel takes the
            // first draw of each pair and the right the second, whatever the compiler.
            rig.Play([&noise](int64_t) { return Stereo{noise.Next(), 0.5f * noise.Next()}; });
            rig.Render(6000);
            if (reference.empty())
            {
                reference = rig.left;
                continue;
            }
            // Exact equality without a tolerance: a smoothing step or a filter update that depends
            // on where a host block ends shows up here even when it is far too small to hear.
            EXPECT_EQ(reference, rig.left) << c.name << " in host blocks of " << host;
        }
    }
}

TEST(EffectChain, SwitchedOffPassesTheInputExactly)
{
    for (const EffectCase& c : kEffects)
    {
        EffectRig rig;
        c.make(rig);
        rig.PlayNoise();
        rig.Render(3000);
        // The 3000 samples so far ran with the effect on, which fills its delay lines and filters
        // but does not match the input. The record starts again here, so the comparison covers the
        // output from the switch onwards and leaves no room for a remaining tail.
        rig.Forget();
        rig.SetInt("OnOff", 0);
        rig.PlayNoise(2.0f);
        rig.Render(3000);
        EXPECT_EQ(kRunBypass, rig.effect()->runState) << c.name;
        EXPECT_EQ(rig.PlayedLeft(), rig.left) << c.name;
        EXPECT_EQ(rig.PlayedRight(), rig.right) << c.name;
    }
}

TEST(EffectChain, TailsEndWithoutSubnormals)
{
    for (const EffectCase& c : kEffects)
    {
        EffectRig rig;
        c.make(rig);
        TestNoise noise;
        // A second of sound that fades from full scale, then the input stops.
        rig.Play(
            [&noise](int64_t n)
            {
                // Falls to 1/e every 4410 samples: after the full second the factor is exp(-10),
                // about 0.000045, so the input is already quiet when it stops.
                const float fade = std::exp(-static_cast<float>(n) / 4410.0f);
                return Stereo{fade * noise.Next(), fade * noise.Next()};
            });
        rig.Render(44100);
        rig.Silence();
        int64_t tail = 0;
        // The cap of 1,323,000 samples ends the loop after 10,336 passes for an effect that never
        // goes idle, so the test then fails at the next check instead of hanging.
        while (rig.effect()->runState != kRunIdle && tail < 30 * 44100)
        {
            rig.Render(128);
            tail += 128;
        }
        EXPECT_EQ(kRunIdle, rig.effect()->runState) << c.name << " still sounds after 30 s";
        // Going idle is not enough on its own: the last message on each output must say so too,
        // since connected modules learn of it from there.
        EXPECT_EQ(kActivityIdle, rig.probeL->received().back().activity) << c.name;
        EXPECT_EQ(kActivityIdle, rig.probeR->received().back().activity) << c.name;
        size_t subnormal = 0;
        // Each comparison adds 0 or 1, and the total is checked once, so a long subnormal tail
        // gives one failure with a count instead of one message per sample.
        for (size_t i = 0; i < rig.left.size(); ++i)
            subnormal += (std::fpclassify(rig.left[i]) == FP_SUBNORMAL) +
                         (std::fpclassify(rig.right[i]) == FP_SUBNORMAL);
        EXPECT_EQ(0u, subnormal) << c.name;
        // Idle, it writes nothing more.
        const float* out = static_cast<CModEffect*>(rig.effect())->outputL;
        // A copy of the left output buffer, compared with the same memory after 256 more samples.
        const std::vector<float> before(out, out + 128);
        rig.Render(256);
        EXPECT_EQ(before, std::vector<float>(out, out + 128)) << c.name;
    }
}

TEST(EffectChain, ThirtySecondsOfDecayNeverTurnSubnormal)
{
    // The input goes on running but carries only zeros: nothing ends the tail, which decays for
    // 30 s as far as it goes.
    for (const EffectCase& c : kEffects)
    {
        EffectRig rig;
        c.make(rig);
        TestNoise noise;
        rig.Play(
            [&noise](int64_t n) {
                // 4410 samples, a tenth of a second, of noise; the remaining 30.9 s are zeros.
                return n < 4410 ? Stereo{noise.Next(), noise.Next()} : Stereo{0.0f, 0.0f};
            });
        rig.Reserve(31 * 44100);
        rig.Render(31 * 44100);
        size_t subnormal = 0;
        for (size_t i = 0; i < rig.left.size(); ++i)
            subnormal += (std::fpclassify(rig.left[i]) == FP_SUBNORMAL) +
                         (std::fpclassify(rig.right[i]) == FP_SUBNORMAL);
        EXPECT_EQ(0u, subnormal) << c.name;
    }
}

TEST(EffectChain, RenderingAllocatesNothing)
{
    for (const EffectCase& c : kEffects)
    {
        // 53 does not divide 128, so the host's cuts fall at changing places within the engine's
        // blocks.
        EffectRig rig(44100.0f, 128, 53);
        c.make(rig);
        TestNoise noise;
        // Has to come before the scope below, or growth of the recording would be counted against
        // the effect. 60 s is ample: the steps below take 1,331,820 samples plus 2000 for each
        // control.
        rig.Reserve(60 * 44100);
        testsupport::AllocationScope scope;
        // On, then moving controls, the tail, the drain and idle, then off.
        rig.Play([&noise](int64_t) { return Stereo{noise.Next(), noise.Next()}; });
        rig.Render(4410);
        // Each control is set running and none is sent back to idle in this loop, so the later
        // passes render with several of them moving at once.
        for (int32_t port = 2; port < rig.effect()->portCount; ++port)
        {
            const CModPort& p = *rig.effect()->ports[port];
            if (p.direction == kPortInput && p.kind == kPortSignal)
            {
                rig.Control(p.name)->SendSignal(rig.Now(), kActivityRunning);
                rig.Render(2000);
            }
        }
        rig.Silence();
        rig.Render(30 * 44100);
        // Switching off and replacing the input happen inside the scope as well, so these calls
        // must not allocate either.
        rig.SetInt("OnOff", 0);
        rig.Play([&noise](int64_t) { return Stereo{noise.Next(), noise.Next()}; });
        rig.Render(4410);
        EXPECT_EQ(0, scope.allocations()) << c.name;
    }
}

} // namespace
