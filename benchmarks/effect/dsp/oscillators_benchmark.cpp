#include "effect/dsp/lfo.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{

const int kFrames = 88;

// One block of each LFO shape in single precision, tempo-locked as the product runs it.
void BM_LfoBlock(benchmark::State& state)
{
    DSP::Generators::LFO lfo;
    lfo.setSampleRate(44100.0);
    lfo.setWaveform(static_cast<int32_t>(state.range(0)));
    lfo.setTempo(120.0);
    lfo.syncDivision = 6;
    lfo.recalculateRate();
    std::vector<float> out(kFrames);
    for (auto _ : state)
    {
        lfo.fillFloatBlock(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_LfoBlock)->DenseRange(0, 4);

// A change of shape must not allocate: it reuses the generators the LFO holds.
void BM_LfoShapeChange(benchmark::State& state)
{
    DSP::Generators::LFO lfo;
    int32_t shape = 0;
    for (auto _ : state)
    {
        shape = (shape + 1) % 5;
        lfo.setWaveform(shape);
        benchmark::DoNotOptimize(lfo.getGenerator());
    }
}
BENCHMARK(BM_LfoShapeChange);

} // namespace
