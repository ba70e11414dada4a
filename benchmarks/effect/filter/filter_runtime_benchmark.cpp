// Audio-thread cost of the effect's filters on 512-frame stereo blocks: frames per second
// (items_per_second) and the same as a realtime factor at 44100 Hz.

#include "effect/filter/biquad_filter.h"
#include "effect/filter/filter_cache.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{

using namespace DSP;

const int32_t kBlock = 512;

struct StereoBlock
{
    std::vector<float> left = std::vector<float>(kBlock);
    std::vector<float> right = std::vector<float>(kBlock);

    StereoBlock()
    {
        for (int32_t i = 0; i < kBlock; ++i)
        {
            left[i] = static_cast<float>(std::sin(0.031 * i));
            right[i] = static_cast<float>(std::sin(0.017 * i));
        }
    }
};

void ReportFrames(benchmark::State& state)
{
    const double frames = static_cast<double>(state.iterations()) * kBlock;
    state.SetItemsProcessed(static_cast<int64_t>(frames));
    state.counters["realtime_factor_44k1"] =
        benchmark::Counter(frames / 44100.0, benchmark::Counter::kIsRate);
}

// 96 dB per octave: two cascades of four sections per channel, all coefficients gliding,
// with a new cutoff every block as the product's smoothing delivers it.
void BM_StereoCascade96Gliding(benchmark::State& state)
{
    auto pair = std::make_unique<FilterCachePair>();
    pair->setSlope(96);
    const int32_t steps = 64;
    for (int32_t i = 0; i < steps; ++i)
        pair->setFrequency(1000.0 + 40.0 * i); // designs come from the records from here on
    StereoBlock block;
    int32_t step = 0;
    for (auto _ : state)
    {
        pair->setFrequency(1000.0 + 40.0 * step);
        step = (step + 1) % steps;
        pair->process(kBlock, block.left.data(), block.left.data(), block.right.data(), block.right.data());
        benchmark::DoNotOptimize(block.left.data());
        benchmark::ClobberMemory();
    }
    ReportFrames(state);
}

// One stereo resonance peak, its coefficients updated every block as the product does.
void BM_StereoBiquad(benchmark::State& state)
{
    BiquadFilter peak;
    peak.init(44100.0f);
    peak.type = BiquadFilter::PeakingType;
    peak.useBandwidth = true;
    peak.q = 0.8f;
    peak.gainDb = 12.0f;
    StereoBlock block;
    float* channels[2] = {block.left.data(), block.right.data()};
    float frequency = 1000.0f;
    for (auto _ : state)
    {
        frequency = frequency < 8000.0f ? frequency * 1.01f : 1000.0f;
        peak.setFrequency(frequency);
        peak.processStereoBlock(kBlock, channels, channels);
        benchmark::DoNotOptimize(block.left.data());
        benchmark::ClobberMemory();
    }
    ReportFrames(state);
}

// A low-pass pair into a high-pass pair, as the effect runs them in series, both at the slope of
// the first argument, in sub-blocks of 88 frames as the host adapters cut them, in the vectors of
// the second argument (0 SSE2, 1 AVX2); the designs hold still.
void BM_PairSeries(benchmark::State& state)
{
    const int32_t slope = static_cast<int32_t>(state.range(0));
    const LaneWidth width = state.range(1) == 0 ? LaneWidth::Sse2 : LaneWidth::Avx2;
    if (width == LaneWidth::Avx2 && !__builtin_cpu_supports("avx2"))
    {
        state.SkipWithError("the processor has no AVX2");
        return;
    }
    auto low = std::make_unique<FilterCachePair>();
    auto high = std::make_unique<FilterCachePair>();
    high->setType(FilterCache::HighPassCache);
    low->setSlope(slope);
    high->setSlope(slope);
    low->setFrequency(1000.0);
    high->setFrequency(100.0);
    StereoBlock block;
    const int32_t subBlock = 88;
    for (auto _ : state)
    {
        for (int32_t done = 0; done < kBlock; done += subBlock)
        {
            const int32_t n = kBlock - done < subBlock ? kBlock - done : subBlock;
            float* l = block.left.data() + done;
            float* r = block.right.data() + done;
            FilterCachePair::ProcessSeries(*low, *high, n, l, r, l, r, width);
        }
        benchmark::DoNotOptimize(block.left.data());
        benchmark::ClobberMemory();
    }
    ReportFrames(state);
}

BENCHMARK(BM_StereoCascade96Gliding);
BENCHMARK(BM_StereoBiquad);
BENCHMARK(BM_PairSeries)->ArgsProduct({{24, 48, 96}, {0, 1}});

} // namespace
