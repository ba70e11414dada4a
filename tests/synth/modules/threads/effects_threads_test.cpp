// Two engines build and play their effect chains on two threads at once, one at 44.1 kHz and one
// at 48 kHz, each taking its share of the process-wide tables (the phaser's poles, the chorus's
// sine) while the other does, and drawing from its own noise. Each must sound exactly as it does
// alone.

#include "synth/modules/mod_chorus.h"
#include "synth/modules/mod_compr.h"
#include "synth/modules/mod_dist.h"
#include "synth/modules/mod_echo.h"
#include "synth/modules/mod_eq.h"
#include "synth/modules/mod_phaser.h"
#include "synth/modules/mod_reverb.h"
#include "tests/synth/support/effect_rig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace
{

using namespace OSVEL;
using synthtest::EffectRig;
using synthtest::Stereo;

template <typename T> std::unique_ptr<EffectRig> Start(float rate, int32_t mode)
{
    auto rig = std::make_unique<EffectRig>(rate, 128, 61);
    rig->Create<T>();
    rig->SetInt("OnOff", 1);
    if (FindPort(rig->effect(), "Mode") >= 0)
        rig->SetInt("Mode", mode);
    // Every control half way, moving.
    for (int32_t port = 2; port < rig->effect()->portCount; ++port)
    {
        const CModPort& p = *rig->effect()->ports[port];
        if (p.direction == kPortInput && p.kind == kPortSignal)
            rig->Set(p.name, 0.5f, kActivityRunning);
    }
    return rig;
}

// The sound of every effect at the rate, one after another.
std::vector<std::vector<float>> PlayChain(float rate)
{
    std::vector<std::unique_ptr<EffectRig>> rigs;
    rigs.push_back(Start<CModDist>(rate, 2));
    rigs.push_back(Start<CModPhaser>(rate, 0));
    rigs.push_back(Start<CModChorus>(rate, 1));
    rigs.push_back(Start<CModEQ>(rate, 1));
    rigs.push_back(Start<CModReverb>(rate, 0));
    rigs.push_back(Start<CModEcho>(rate, 1));
    rigs.push_back(Start<CModCompr>(rate, 1));
    std::vector<std::vector<float>> sound;
    for (auto& rig : rigs)
    {
        synthtest::TestNoise noise;
        rig->Play([&noise](int64_t) { return Stereo{noise.Next(), noise.Next()}; });
        rig->Render(8000);
        rig->Silence();
        rig->Render(4000);
        sound.push_back(rig->left);
        sound.push_back(rig->right);
    }
    return sound;
}

TEST(EffectsThreads, TwoEnginesPlayTheirChainsAtOnce)
{
    const float rates[2] = {44100.0f, 48000.0f};
    std::vector<std::vector<float>> together[2];
    std::atomic<int> ready{0};
    auto run = [&](int t)
    {
        ready.fetch_add(1);
        while (ready.load() < 2)
            std::this_thread::yield();
        together[t] = PlayChain(rates[t]);
    };
    std::thread a(run, 0), b(run, 1);
    a.join();
    b.join();
    for (int t = 0; t < 2; ++t)
        EXPECT_TRUE(together[t] == PlayChain(rates[t])) << rates[t];
}

} // namespace
