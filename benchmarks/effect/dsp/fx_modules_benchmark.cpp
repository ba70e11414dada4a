// Cost of each FX module per stereo frame, on 512-frame blocks of full-scale noise (restored
// before every block, so the gain stages never decay the signal; the copy is part of the time).
// "frame" reports the time of one stereo frame.

#include "effect/dsp/distortion.h"
#include "effect/dsp/fx_compressor.h"
#include "effect/dsp/fx_delay_line.h"
#include "effect/dsp/fx_limiter.h"
#include "effect/dsp/fx_ring_mod.h"
#include "effect/dsp/fx_simple_limiter.h"
#include "effect/dsp/rate_reduction.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace
{

const int kFrames = 512;

// Runs process on the noise block by block and reports the time per frame.
template <class Process> void RunFrames(benchmark::State& state, float level, Process process)
{
    std::mt19937 engine(1);
    std::uniform_real_distribution<float> uniform(-level, level);
    std::vector<float> noiseLeft(kFrames), noiseRight(kFrames);
    for (int i = 0; i < kFrames; ++i)
    {
        noiseLeft[i] = uniform(engine);
        noiseRight[i] = uniform(engine);
    }
    std::vector<float> left(kFrames), right(kFrames);
    for (auto _ : state)
    {
        std::copy(noiseLeft.begin(), noiseLeft.end(), left.begin());
        std::copy(noiseRight.begin(), noiseRight.end(), right.begin());
        process(left.data(), right.data());
        benchmark::DoNotOptimize(left.data());
        benchmark::DoNotOptimize(right.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
    state.counters["frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrames,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The same for processors that take a channel-pointer pair.
template <class Process> void RunChannelFrames(benchmark::State& state, Process process)
{
    RunFrames(state, 1.0f,
              [&](float* l, float* r)
              {
                  float* channels[2] = {l, r};
                  process(channels);
              });
}

// Arg 0: the fixed release; 1: the release that follows the reduction.
void BM_Compressor(benchmark::State& state)
{
    DSP::CFXCompressor c;
    c.setMaxBlockSize(kFrames);
    c.setParameter(DSP::CFXCompressor::ThresholdParameter, 0.5f);
    c.setParameter(DSP::CFXCompressor::ReleaseParameter, state.range(0) != 0 ? 1.0f : 100.0f);
    RunFrames(state, 2.0f, [&](float* l, float* r) { c.process(l, r, kFrames); });
}
BENCHMARK(BM_Compressor)->Arg(0)->Arg(1);

void BM_CompressorBypass(benchmark::State& state)
{
    DSP::CFXCompressor c;
    c.setMaxBlockSize(kFrames);
    c.setParameter(DSP::CFXCompressor::BypassParameter, 1.0f);
    RunFrames(state, 1.0f, [&](float* l, float* r) { c.process(l, r, kFrames); });
}
BENCHMARK(BM_CompressorBypass);

void BM_Limiter(benchmark::State& state)
{
    DSP::CFXLimiter c;
    c.setParameter(DSP::CFXLimiter::ReleaseParameter, state.range(0) != 0 ? 1.0f : 50.0f);
    RunFrames(state, 2.0f, [&](float* l, float* r) { c.process(l, r, kFrames); });
}
BENCHMARK(BM_Limiter)->Arg(0)->Arg(1);

void BM_SimpleLimiter(benchmark::State& state)
{
    DSP::CFXSimpleLimiter c;
    c.setParameter(DSP::CFXSimpleLimiter::ReleaseParameter, state.range(0) != 0 ? 1.0f : 100.0f);
    RunFrames(state, 2.0f, [&](float* l, float* r) { c.process(l, r, kFrames); });
}
BENCHMARK(BM_SimpleLimiter)->Arg(0)->Arg(1);

void BM_DelayLine(benchmark::State& state)
{
    DSP::CFXDelayLine d;
    d.setDelaySamples(DSP::CFXDelayLine::FirstChannel, 88);
    d.setDelaySamples(DSP::CFXDelayLine::SecondChannel, 88);
    RunFrames(state, 1.0f, [&](float* l, float* r) { d.process(l, r, kFrames); });
}
BENCHMARK(BM_DelayLine);

void BM_RingMod(benchmark::State& state)
{
    DSP::FX::CFXRingMod ring;
    ring.setParameter(DSP::FX::CFXRingMod::MixParameter, 0.7f);
    RunChannelFrames(state, [&](float** channels) { ring.processBlockStereoInPlace(channels, kFrames); });
}
BENCHMARK(BM_RingMod);

void BM_RateReduction(benchmark::State& state)
{
    DSP::FX::CRateReduction rr;
    rr.amount = 0.5f;
    rr.rate = 0.5f;
    RunChannelFrames(state, [&](float** channels) { rr.processStereo(channels, kFrames); });
}
BENCHMARK(BM_RateReduction);

void BM_Distortion(benchmark::State& state)
{
    DSP::FX::CDistortion d;
    d.setDrive(0.6f);
    RunChannelFrames(state, [&](float** channels) { d.processStereo(channels, kFrames); });
}
BENCHMARK(BM_Distortion);

} // namespace
