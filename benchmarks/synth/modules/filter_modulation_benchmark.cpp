// The cost per engine block of 128 samples at 44.1 kHz of the busiest per-voice modules: the
// dual filter with constant and with running cutoffs (each voice's four ladders at the doubled
// rate), an LFO whose pitch runs, and a matrix with four varying routes. Reported per block and
// as the realtime factor of one voice.

#include "synth/modules/mod_filter.h"
#include "synth/modules/mod_lfo.h"
#include "synth/modules/mod_matrix.h"
#include "tests/synth/support/module_rig.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>

namespace
{

using namespace OSVEL;
using synthtest::ModuleRig;
using synthtest::SourceModule;

// Times single modules in isolation: a fixture puts one module in a container and wires a source
// to each of its signal inputs, and each benchmark fills the source buffers and sends the integer
// settings before its loop. The loop itself only calls the container's ProcessActive, so the
// inputs are not rewritten between iterations. A ramp therefore starts again from its first value
// in every block. The final report turns the iteration count into time per block and realtime
// factor.
constexpr int32_t kBlock = 128;
constexpr float kRate = 44100.0f;

// A rate that is inverted becomes elapsed seconds per iteration, hence the time of one block. For
// the other counter, 5 µs spent on 128 / 44100 s of sound gives about 580.
void Report(benchmark::State& state)
{
    state.counters["block"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["realtime"] = benchmark::Counter(static_cast<double>(state.iterations()) * kBlock / kRate,
                                                    benchmark::Counter::kIsRate);
}

// Every signal input of a module fed by a source of its own.
template <typename T> struct Fed
{
    explicit Fed(const char* name) : rig(kBlock, kRate), modules(rig.MakeContainer<T>(name, 1))
    {
        module = modules->GetModule(0);
        for (int32_t port = 0; port < module->portCount; ++port)
        {
            const CModPort& p = *module->ports[port];
            // Outputs and ports of other kinds get no source, so the map has entries for signal
            // inputs only, keyed by port number.
            if (p.kind != kPortSignal || p.direction != kPortInput)
                continue;
            sources[port] = rig.Make<SourceModule>("Source", port);
            ConnectPorts(sources[port]->ports[SourceModule::kSignal].get(), module->ports[port].get());
        }
    }
    // Writes a constant or a ramp into the source's buffer, then announces it as idle or running
    // to match. The port must be a signal input: for any other, the map lookup would yield an
    // empty pointer.
    void Signal(int32_t port, float value, float perSample = 0.0f)
    {
        SourceModule& s = *sources[port];
        for (int32_t k = 0; k < kBlock; ++k)
            s.signal[k] = value + perSample * static_cast<float>(k);
        s.SendSignal(0, perSample != 0.0f ? kActivityRunning : kActivityIdle);
    }
    void Int(int32_t port, int32_t value) { module->ScheduleEvent(0, kActivityIdle, value, 0.0f, port); }

    // Declared first because the container is made from it; members are destroyed in reverse, so
    // the sources go first, then the container, then the rig.
    ModuleRig rig;
    std::unique_ptr<CProcessHandler<T>> modules;
    T* module;
    std::map<int32_t, std::unique_ptr<SourceModule>> sources;
};

void BM_FilterVoiceBlock(benchmark::State& state)
{
    const bool modulated = state.range(0) != 0;
    Fed<CModFilter> f("Filter");
    for (int32_t port :
         {CModFilter::kInput1L, CModFilter::kInput1R, CModFilter::kInput2L, CModFilter::kInput2R})
    {
        SourceModule& s = *f.sources[port];
        // Adding the port number shifts the sine by that many samples, so the four inputs carry
        // different signals.
        for (int32_t k = 0; k < kBlock; ++k)
            s.signal[k] = 0.3f * std::sin(0.05f * static_cast<float>(k + port));
        s.SendSignal(0, kActivityRunning);
    }
    // When modulated, this cutoff climbs from 0.4 to 0.4 + 127 * 0.0005 = 0.4635 within the block,
    // while the second falls from 0.6 to 0.5365.
    f.Signal(CModFilter::kCutoff1, 0.4f, modulated ? 0.0005f : 0.0f);
    f.Signal(CModFilter::kCutoff2, 0.6f, modulated ? -0.0005f : 0.0f);
    f.Signal(CModFilter::kResonance1, 2.0f);
    f.Signal(CModFilter::kResonance2, 3.0f);
    for (int32_t port : {CModFilter::kDrive1, CModFilter::kDrive2, CModFilter::kGain1, CModFilter::kGain2,
                         CModFilter::kVol1, CModFilter::kVol2})
        f.Signal(port, 1.0f);
    f.Int(CModFilter::kFiltMode1, kFilterLowpass);
    f.Int(CModFilter::kFiltMode2, kFilterBandpass);
    f.Int(CModFilter::kSteepness1, 1);
    f.Int(CModFilter::kDistortion, 1);
    for (auto _ : state)
    {
        f.modules->ProcessActive(0, kBlock);
        benchmark::ClobberMemory();
    }
    Report(state);
}
BENCHMARK(BM_FilterVoiceBlock)->Arg(0)->Arg(1)->ArgName("modulated");

void BM_LfoRunningPitchBlock(benchmark::State& state)
{
    Fed<CModLFO> l("LFO");
    // The pitch ramps from 0.2 to 0.2127 over the block, so it is sent as running.
    l.Signal(CModLFO::kPitch, 0.2f, 0.0001f);
    l.Signal(CModLFO::kVolume, 1.0f);
    l.Int(CModLFO::kWaveform, static_cast<int32_t>(state.range(0)));
    l.Int(CModLFO::kOnOff, 1);
    for (auto _ : state)
    {
        l.modules->ProcessActive(0, kBlock);
        benchmark::ClobberMemory();
    }
    Report(state);
}
BENCHMARK(BM_LfoRunningPitchBlock)->Arg(1)->Arg(CModLFO::kLorenz)->Arg(CModLFO::kRandom)->ArgName("waveform");

void BM_MatrixVaryingRoutesBlock(benchmark::State& state)
{
    Fed<CModMatrix> m("ModMatrix");
    // Source k ramps from 0.1 * k to 0.1 * k + 0.127; adding k to the first port relies on the
    // input ports being numbered consecutively.
    for (int32_t k = 0; k < CModMatrix::kSources; ++k)
        m.Signal(CModMatrix::kIn1 + k, 0.1f * static_cast<float>(k), 0.001f);
    for (int32_t s = 0; s < CModMatrix::kSlots; ++s)
        m.Signal(CModMatrix::kVol1 + s, 0.5f);
    // Four routes into two destinations, four constant ones.
    for (int32_t s = 0; s < 8; ++s)
    {
        // Slots 0 to 3 take inputs 8, 9, 8, 9 to outputs 13, 14, 13, 14, so two routes add up at
        // each; slots 4 to 7 take input 1 to outputs 24 to 27.
        m.Int(CModMatrix::kInSel1 + s, s < 4 ? 8 + s % 2 : 1);
        m.Int(CModMatrix::kOutSel1 + s, s < 4 ? 13 + s % 2 : 20 + s);
    }
    for (auto _ : state)
    {
        m.modules->ProcessActive(0, kBlock);
        benchmark::ClobberMemory();
    }
    Report(state);
}
BENCHMARK(BM_MatrixVaryingRoutesBlock);

} // namespace
