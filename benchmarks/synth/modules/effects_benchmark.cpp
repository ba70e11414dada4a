// The effects of the chain: the time of one 128-sample block at 44.1 kHz for each, switched on
// with noise at its inputs, with its controls at rest and with all of them moving, and the
// realtime factor of that block.

#include "synth/modules/mod_chorus.h"
#include "synth/modules/mod_compr.h"
#include "synth/modules/mod_dist.h"
#include "synth/modules/mod_echo.h"
#include "synth/modules/mod_eq.h"
#include "synth/modules/mod_phaser.h"
#include "synth/modules/mod_reverb.h"
#include "tests/synth/support/effect_rig.h"

#include <benchmark/benchmark.h>

namespace
{

using namespace OSVEL;
using synthtest::EffectRig;
using synthtest::Stereo;

// Measures one effect at a time: each registered case hands a shared routine a factory for the
// effect type, a list of port values and a mode. The routine builds the effect in a rig, applies
// the settings and renders one block before the timing starts. The timed loop then calls the
// effect's RunStep directly, not the rig's Render. Argument 0 runs a case with its controls idle,
// argument 1 with them flagged as running.
struct Setting
{
    const char* port;
    float value;
};

// Turns the effect type into a plain function pointer, so BM_Effect need not be a template and
// BENCHMARK_CAPTURE can pass the type as an ordinary argument.
template <typename T> void Make(EffectRig& rig)
{
    rig.Create<T>();
}

void BM_Effect(benchmark::State& state, void (*make)(EffectRig&), std::vector<Setting> settings, int32_t mode)
{
    EffectRig rig;
    make(rig);
    rig.SetInt("OnOff", 1);
    // Looked up first because the mode is sent only to an effect with such a port; for one without
    // it, the mode argument changes nothing.
    if (OSVEL::FindPort(rig.effect(), "Mode") >= 0)
        rig.SetInt("Mode", mode);
    const bool moving = state.range(0) != 0;
    // Both cases set the same values, once; only the activity sent with them differs.
    for (const Setting& s : settings)
        rig.Set(s.port, s.value, moving ? kActivityRunning : kActivityIdle);
    synthtest::TestNoise noise;
    rig.Play([&noise](int64_t) { return Stereo{noise.Next(), noise.Next()}; });
    rig.Render(128);
    CModBase* effect = rig.effect();
    for (auto _ : state)
    {
        effect->RunStep(0, 128);
        benchmark::ClobberMemory();
    }
    // A block holds 128 / 44100 s, about 2.9 ms of sound, so one computed in 10 µs gives about
    // 290.
    state.counters["realtime"] = benchmark::Counter(static_cast<double>(state.iterations()) * 128.0 / 44100.0,
                                                    benchmark::Counter::kIsRate);
}

BENCHMARK_CAPTURE(BM_Effect, Distortion, &Make<CModDist>, {{"Amount", 0.6f}, {"DryWet", 0.7f}}, 0)
    ->Arg(0)
    ->Arg(1);
// Differs from the Distortion case in the mode alone, 4 instead of 0.
BENCHMARK_CAPTURE(BM_Effect, BitCrush, &Make<CModDist>, {{"Amount", 0.6f}, {"DryWet", 0.7f}}, 4)
    ->Arg(0)
    ->Arg(1);
BENCHMARK_CAPTURE(BM_Effect, Phaser, &Make<CModPhaser>,
                  {{"CenterFreq", 1.5f},
                   {"LROffset", 0.1f},
                   {"Spread", 0.2f},
                   {"Feedback", 0.6f},
                   {"Depth", 1.0f},
                   {"StereoWidth", 0.5f}},
                  0)
    ->Arg(0)
    ->Arg(1);
BENCHMARK_CAPTURE(
    BM_Effect, ChorusTwoTaps, &Make<CModChorus>,
    {{"Delay", 2.0f}, {"Amp", 0.7f}, {"Freq", -0.4f}, {"Feedback", 0.5f}, {"Stereo", 0.5f}, {"DryWet", 0.5f}},
    1)
    ->Arg(0)
    ->Arg(1);
BENCHMARK_CAPTURE(BM_Effect, EQ, &Make<CModEQ>,
                  {{"Bass", 1.5f}, {"Treble", 1.0f}, {"BassFreq", 0.3f}, {"TrebleFreq", 0.8f}}, 1)
    ->Arg(0)
    ->Arg(1);
BENCHMARK_CAPTURE(BM_Effect, Reverb, &Make<CModReverb>,
                  {{"RoomSize", 0.8f}, {"Damp", 0.3f}, {"Width", 0.8f}, {"PreDelay", 5.0f}, {"DryWet", 0.5f}},
                  0)
    ->Arg(0)
    ->Arg(1);
BENCHMARK_CAPTURE(BM_Effect, EchoPingPong, &Make<CModEcho>,
                  {{"DelayL", 0.2f},
                   {"DelayR", 0.15f},
                   {"DryWet", 0.5f},
                   {"Feedback", 0.7f},
                   {"Width", 0.7f},
                   {"Spread", 0.4f},
                   {"Smearing", 0.5f},
                   {"LPFreq", 0.94f},
                   {"HPFreq", -0.12f}},
                  1)
    ->Arg(0)
    ->Arg(1);
BENCHMARK_CAPTURE(
    BM_Effect, Compressor, &Make<CModCompr>,
    {{"Ratio", 0.02f}, {"Threshold", -2.0f}, {"Attack", 0.5f}, {"Release", 10.0f}, {"Gain", 1.0f}}, 1)
    ->Arg(0)
    ->Arg(1);

} // namespace
