// The stereo four-band splitter through the block loop, on 512-frame blocks: the time per
// stereo frame, frames per second (items_per_second) and the realtime factor at 44100 Hz.
// The argument chooses the precision: 1 double with gliding coefficients, 0 single precision.

#include "effect/filter/band_splitter.h"
#include "effect/filter/band_splitter_block.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{

using namespace DSP;

const int32_t kBlock = 512;

void BM_FourBandSplitter(benchmark::State& state)
{
    auto splitter = std::make_unique<BandSplitter>();
    splitter->setFrequency(0, 0, 1200.0);
    splitter->setFrequency(1, 0, 200.0);
    splitter->setFrequency(1, 1, 6000.0);
    splitter->setGlide(state.range(0) != 0);

    std::vector<std::vector<float>> arrays(8, std::vector<float>(kBlock));
    float* bands[8];
    for (int k = 0; k < 8; ++k)
        bands[k] = arrays[k].data();
    const std::vector<float> left = []
    {
        std::vector<float> v(kBlock);
        for (int32_t i = 0; i < kBlock; ++i)
            v[i] = static_cast<float>(std::sin(0.031 * i));
        return v;
    }();

    for (auto _ : state)
    {
        // Fresh input each block: the splitter works in place.
        std::copy(left.begin(), left.end(), arrays[0].begin());
        std::copy(left.rbegin(), left.rend(), arrays[1].begin());
        ProcessBandSplitterBlock(*splitter, bands, kBlock);
        benchmark::DoNotOptimize(bands[7]);
        benchmark::ClobberMemory();
    }
    const double frames = static_cast<double>(state.iterations()) * kBlock;
    state.SetItemsProcessed(static_cast<int64_t>(frames));
    state.counters["frame"] =
        benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["realtime_factor_44k1"] =
        benchmark::Counter(frames / 44100.0, benchmark::Counter::kIsRate);
}

BENCHMARK(BM_FourBandSplitter)->Arg(1)->Arg(0);

} // namespace
