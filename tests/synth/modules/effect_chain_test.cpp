// What every effect of the chain must do alike: render the same however the host cuts its
// blocks, end its tail and go idle without a subnormal sample on the way, and allocate nothing
// while it renders, in any of its states.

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
    std::function<void(EffectRig&)> make;
};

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
         r.Set("CenterFreq", 1.0f);
         r.Set("LROffset", 0.05f);
         r.Set("Spread", 0.0f);
         r.Set("Feedback", 0.9f);
         r.Set("Depth", 1.0f);
         r.Set("StereoWidth", 0.5f);
     }},
    {"Chorus",
     [](EffectRig& r)
     {
         r.Create<CModChorus>();
         r.SetInt("OnOff", 1);
         r.SetInt("Mode", 1);
         r.Set("Delay", 2.0f);
         r.Set("Amp", 0.7f);
         r.Set("Freq", -0.4f);
         r.Set("Feedback", 0.95f);
         r.Set("Stereo", 0.5f);
         r.Set("DryWet", 0.5f);
     }},
    {"EQ",
     [](EffectRig& r)
     {
         r.Create<CModEQ>();
         r.SetInt("OnOff", 1);
         r.SetInt("Mode", 1);
         r.Set("Bass", 1.5f);
         r.Set("Treble", 1.0f);
         r.Set("BassFreq", 0.3f);
         r.Set("TrebleFreq", 0.8f);
     }},
    {"Reverb",
     [](EffectRig& r)
     {
         r.Create<CModReverb>();
         r.SetInt("OnOff", 1);
         r.Set("RoomSize", 0.7f);
         r.Set("Damp", 0.2f);
         r.Set("Width", 0.8f);
         r.Set("PreDelay", 5.0f);
         r.Set("DryWet", 0.5f);
     }},
    {"Echo",
     [](EffectRig& r)
     {
         r.Create<CModEcho>();
         r.SetInt("OnOff", 1);
         r.SetInt("Mode", 1);
         r.Set("DelayL", 0.2f);
         r.Set("DelayR", 0.15f);
         r.Set("DryWet", 0.5f);
         r.Set("Feedback", 0.7f);
         r.Set("Width", 0.7f);
         r.Set("Spread", 0.4f);
         r.Set("Smearing", 0.5f);
         r.Set("LPFreq", 1.1f - 0.8f * 0.2f);
         r.Set("HPFreq", 1.3f * 0.1f - 0.25f);
     }},
    {"Compressor",
     [](EffectRig& r)
     {
         r.Create<CModCompr>();
         r.SetInt("OnOff", 1);
         r.Set("Ratio", 0.02f);
         r.Set("Threshold", -2.0f);
         r.Set("Attack", 0.5f);
         r.Set("Release", 10.0f);
         r.Set("Gain", 1.0f);
     }},
};

TEST(EffectChain, HostBlockSizesDoNotChangeTheSound)
{
    for (const EffectCase& c : kEffects)
    {
        std::vector<float> reference;
        for (const int32_t host : {128, 37, 1, 200})
        {
            EffectRig rig(44100.0f, 128, host);
            c.make(rig);
            TestNoise noise;
            rig.Play([&noise](int64_t) { return Stereo{noise.Next(), 0.5f * noise.Next()}; });
            rig.Render(6000);
            if (reference.empty())
            {
                reference = rig.left;
                continue;
            }
            EXPECT_EQ(reference, rig.left) << c.name << " in host blocks of " << host;
        }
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
                const float fade = std::exp(-static_cast<float>(n) / 4410.0f);
                return Stereo{fade * noise.Next(), fade * noise.Next()};
            });
        rig.Render(44100);
        rig.Silence();
        int64_t tail = 0;
        while (rig.effect()->runState != kRunIdle && tail < 30 * 44100)
        {
            rig.Render(128);
            tail += 128;
        }
        EXPECT_EQ(kRunIdle, rig.effect()->runState) << c.name << " still sounds after 30 s";
        EXPECT_EQ(kActivityIdle, rig.probeL->received().back().activity) << c.name;
        EXPECT_EQ(kActivityIdle, rig.probeR->received().back().activity) << c.name;
        size_t subnormal = 0;
        for (size_t i = 0; i < rig.left.size(); ++i)
            subnormal += (std::fpclassify(rig.left[i]) == FP_SUBNORMAL) +
                         (std::fpclassify(rig.right[i]) == FP_SUBNORMAL);
        EXPECT_EQ(0u, subnormal) << c.name;
        // Idle, it writes nothing more.
        const float* out = static_cast<CModEffect*>(rig.effect())->outputL;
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
        EffectRig rig(44100.0f, 128, 53);
        c.make(rig);
        TestNoise noise;
        rig.Reserve(60 * 44100);
        testsupport::AllocationScope scope;
        // On, then moving controls, the tail, the drain and idle, then off.
        rig.Play([&noise](int64_t) { return Stereo{noise.Next(), noise.Next()}; });
        rig.Render(4410);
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
        rig.SetInt("OnOff", 0);
        rig.Play([&noise](int64_t) { return Stereo{noise.Next(), noise.Next()}; });
        rig.Render(4410);
        EXPECT_EQ(0, scope.allocations()) << c.name;
    }
}

} // namespace
