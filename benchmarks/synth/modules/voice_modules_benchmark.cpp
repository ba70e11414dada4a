// What one sounding voice's modules cost per engine block of 128 samples at 44.1 kHz: the
// oscillator with one or eight unison voices, at a steady pitch and with its pitch and phase
// modulated, and an envelope in its attack.

#include "synth/modules/mod_adsr.h"
#include "synth/modules/mod_container.h"
#include "synth/modules/mod_osc.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

using namespace OSVEL;

constexpr int32_t kBlock = 128;

// A stand-in engine: the rate, the block length and the silence unconnected inputs read.
struct Context : ModEngineContext
{
    Context()
    {
        m_BlockLength = kBlock;
        m_SampleRate = 44100.0f;
        m_pSilentBuffer = silence.data();
    }
    std::vector<float> silence = std::vector<float>(kBlock, 0.0f);
};

void Counters(benchmark::State& state)
{
    state.counters["block"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_OscillatorBlock(benchmark::State& state)
{
    const int32_t voices = static_cast<int32_t>(state.range(0));
    const bool modulated = state.range(1) != 0;
    Context context;
    CProcessHandler<CModOsc> oscs(1);
    oscs.SetContext(&context, "OscA1");
    oscs.CreateModules(1);
    CModOsc* osc = oscs.GetModule(0);
    // Inputs read straight from arrays of their own: a saw near 440 Hz, full envelope, centred.
    std::vector<float> pitch(kBlock, 0.5f), ones(kBlock, 1.0f), half(kBlock, 0.5f), phase(kBlock, 0.0f);
    osc->pitch = pitch.data();
    osc->phase = phase.data();
    osc->volume = osc->adsr = osc->gateSync = ones.data();
    osc->pan = osc->detune = osc->stereo = half.data();
    osc->ScheduleEvent(0, kActivityIdle, 1, 0.0f, CModOsc::kWaveform);
    osc->ScheduleEvent(0, kActivityIdle, voices, 0.0f, CModOsc::kVoices);
    osc->ScheduleEvent(0, kActivityIdle, 0, 0.0f, CModOsc::kGateSync);
    if (modulated)
    {
        osc->ScheduleEvent(0, kActivityRunning, 0, 0.0f, CModOsc::kPitch);
        osc->ScheduleEvent(0, kActivityRunning, 0, 0.0f, CModOsc::kPhase);
    }
    oscs.ProcessActive(0, kBlock);
    int64_t blocks = 0;
    for (auto _ : state)
    {
        if (modulated)
            for (int32_t k = 0; k < kBlock; ++k)
            {
                // A slow vibrato and a phase wobble: recomputed as the Part's steps allow.
                pitch[static_cast<size_t>(k)] = 0.5f + 0.002f * static_cast<float>((blocks + k) % 64) / 64.0f;
                phase[static_cast<size_t>(k)] = 0.1f * static_cast<float>((blocks * 3 + k) % 32) / 32.0f;
            }
        ++blocks;
        oscs.ProcessActive(0, kBlock);
        benchmark::ClobberMemory();
    }
    Counters(state);
}
BENCHMARK(BM_OscillatorBlock)->Args({1, 0})->Args({8, 0})->Args({8, 1});

void BM_EnvelopeAttackBlock(benchmark::State& state)
{
    Context context;
    CProcessHandler<CModADSR> envelopes(1);
    envelopes.SetContext(&context, "ADSR1");
    envelopes.CreateModules(1);
    CModADSR* env = envelopes.GetModule(0);
    std::vector<float> gate(kBlock, 1.0f);
    env->gate = gate.data();
    env->ScheduleEvent(0, kActivityIdle, 1, 0.0f, CModADSR::kOnOff);
    env->ScheduleEvent(0, kActivityIdle, 0, 0.0f, CModADSR::kGate);
    // The longest attack (30 s), started over before it ends: it renders in every block measured.
    env->generator.attackStep = EnvelopeStep(1.0f, 44100.0f);
    envelopes.ProcessActive(0, kBlock);
    int64_t blocks = 0;
    for (auto _ : state)
    {
        if (++blocks % 8192 == 0)
            env->generator.attackPos = 0.0f;
        envelopes.ProcessActive(0, kBlock);
        benchmark::ClobberMemory();
    }
    Counters(state);
}
BENCHMARK(BM_EnvelopeAttackBlock);

} // namespace
