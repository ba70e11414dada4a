// The filter cache designs a record on the audio thread the first time a cutoff falls
// into a new step, so one full design is a cost the audio path pays.

#include "effect/filter/filter_designer.h"

#include <benchmark/benchmark.h>

namespace
{

using namespace DSP;

void Run(benchmark::State& state, int32_t type, int32_t order)
{
    double b0[FilterDesigner::kMaxSections], b1[FilterDesigner::kMaxSections],
        b2[FilterDesigner::kMaxSections];
    double a1[FilterDesigner::kMaxSections], a2[FilterDesigner::kMaxSections];
    double frequency = 1000.0;
    for (auto _ : state)
    {
        // A fresh designer per design, as the cache builds one for each record.
        FilterDesigner designer;
        designer.setSampleRate(44100.0);
        designer.setType(type);
        designer.setOrder(order);
        designer.setFrequency(frequency);
        designer.design(b0, b1, b2, a1, a2);
        benchmark::DoNotOptimize(b0);
        benchmark::ClobberMemory();
        frequency = frequency < 20000.0 ? frequency + 8.0 : 1000.0;
    }
}

void BM_DesignLowPassOrder8(benchmark::State& state)
{
    Run(state, LowPass, 8);
}

void BM_DesignBandPassOrder4(benchmark::State& state)
{
    Run(state, BandPass, 4);
}

BENCHMARK(BM_DesignLowPassOrder8);
BENCHMARK(BM_DesignBandPassOrder4);

} // namespace
