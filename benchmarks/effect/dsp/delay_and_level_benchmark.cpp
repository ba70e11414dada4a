#include "effect/dsp/stereo_delay.h"
#include "effect/dsp/stereo_peak_detector.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{

// One sub-block of about 2 ms at 44100 Hz.
const int kFrames = 88;

// The compressor's look-ahead: 2 ms on a stereo pair, processed in place block by block.
void BM_StereoDelayBlock(benchmark::State& state)
{
    DSP::DELAY::CSimpleStereoDelay delay;
    delay.setDelayMs(2.0f);
    std::vector<float> left(kFrames, 0.25f), right(kFrames, -0.25f);
    float* pair[2] = {left.data(), right.data()};
    for (auto _ : state)
    {
        delay.processInPlace(pair, kFrames);
        benchmark::DoNotOptimize(left.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_StereoDelayBlock);

// The input gain stage: settled (one multiply per sample) and gliding.
void BM_GainStageMetered(benchmark::State& state)
{
    const bool gliding = state.range(0) != 0;
    DSP::StereoPeakDetector stage;
    std::vector<float> left(kFrames, 0.5f), right(kFrames, -0.5f);
    float* pair[2] = {left.data(), right.data()};
    float target = 1.0f;
    for (auto _ : state)
    {
        if (gliding)
        {
            // Alternate the target so the stage never settles.
            target = target == 1.0f ? 0.5f : 1.0f;
            stage.setTargetGain(target);
        }
        stage.processMetered(pair, kFrames);
        benchmark::DoNotOptimize(left.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_GainStageMetered)->Arg(0)->Arg(1);

} // namespace
