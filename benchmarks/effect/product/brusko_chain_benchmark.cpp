// The whole processing chain of the effect on stereo 512-frame host blocks at 44.1 kHz, cut
// into the adapters' 2 ms sub-blocks, as a realtime factor (seconds of audio per second).
// The first three cases are the settings the effect is compared at: its defaults, both filters
// at 48 dB per octave (low-pass 1 kHz, high-pass 100 Hz) and both at 96 dB per octave, on
// stereo noise.

#include "effect/dsp/process_context.h"
#include "effect/product/brusko.h"
#include "effect/product/parameter_table.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace
{

using namespace Tovrik;

const int32_t kHostBlock = 512;
const int32_t kSubBlock = 88;

struct Rig
{
    std::unique_ptr<CBrusko> product = std::make_unique<CBrusko>(nullptr);
    std::vector<float> in[2] = {std::vector<float>(kHostBlock), std::vector<float>(kHostBlock)};
    std::vector<float> out[2] = {std::vector<float>(kHostBlock), std::vector<float>(kHostBlock)};

    // Everything at its default, fed a block of sines.
    Rig()
    {
        for (int32_t i = 0; i < kHostBlock; ++i)
        {
            in[0][static_cast<size_t>(i)] = static_cast<float>(0.5 * std::sin(0.031 * i));
            in[1][static_cast<size_t>(i)] = static_cast<float>(0.5 * std::sin(0.017 * i));
        }
    }

    explicit Rig(float mode) : Rig()
    {
        set(kRowFilterMode, mode);
        set(kRowLowPassSlope, 4.0f);
        set(kRowHighPassSlope, 4.0f);
        set(kRowLowPassFreq, 6000.0f);
        set(kRowHighPassFreq, 150.0f);
        set(kRowLowPassQ, 0.5f);
        set(kRowHighPassQ, 0.3f);
        product->reset();
    }

    void set(int32_t row, float value) { SetValue(product->getParameter(row), value, nullptr); }

    // Stereo white noise at -6 dBFS peak; every block is different, as in a session.
    void fillNoise(std::minstd_rand& random)
    {
        std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
        for (std::vector<float>& channel : in)
            for (float& sample : channel)
                sample = noise(random);
    }

    void hostBlock(int32_t subBlock)
    {
        float* inputs[2] = {in[0].data(), in[1].data()};
        float* outputs[2] = {out[0].data(), out[1].data()};
        DSP::ProcessContext context(1, inputs, outputs, 1, kHostBlock);
        for (int32_t done = 0; done < kHostBlock; done += subBlock)
        {
            const int32_t n = kHostBlock - done < subBlock ? kHostBlock - done : subBlock;
            context.frameCount = n;
            product->process(&context);
            context.advanceInputs(n);
            context.advanceOutputs(n);
        }
        benchmark::DoNotOptimize(out[0].data());
        benchmark::ClobberMemory();
    }
};

void Report(benchmark::State& state)
{
    const double frames = static_cast<double>(state.iterations()) * kHostBlock;
    state.SetItemsProcessed(static_cast<int64_t>(frames));
    state.counters["realtime_factor_44k1"] =
        benchmark::Counter(frames / 44100.0, benchmark::Counter::kIsRate);
}

// The comparison cases: noise through the chain at the given slopes, the low-pass at 1 kHz and
// the high-pass at 100 Hz (slope value 0: the defaults, cutoffs included).
void RunComparison(benchmark::State& state, float slopeValue)
{
    Rig rig;
    if (slopeValue > 0.0f)
    {
        rig.set(kRowLowPassSlope, slopeValue);
        rig.set(kRowHighPassSlope, slopeValue);
        rig.set(kRowLowPassFreq, 1000.0f);
        rig.set(kRowHighPassFreq, 100.0f);
        rig.product->reset();
    }
    std::minstd_rand random(15);
    // The noise is made outside the timing: a new block every iteration, from a small pool.
    const int32_t poolBlocks = 64;
    std::vector<float> pool[2] = {std::vector<float>(static_cast<size_t>(kHostBlock * poolBlocks)),
                                  std::vector<float>(static_cast<size_t>(kHostBlock * poolBlocks))};
    for (int32_t b = 0; b < poolBlocks; ++b)
    {
        rig.fillNoise(random);
        for (int32_t c = 0; c < 2; ++c)
            std::copy(rig.in[c].begin(), rig.in[c].end(), pool[c].begin() + b * kHostBlock);
    }
    int32_t block = 0;
    for (auto _ : state)
    {
        for (int32_t c = 0; c < 2; ++c)
            std::copy_n(pool[c].begin() + block * kHostBlock, kHostBlock, rig.in[c].begin());
        block = (block + 1) % poolBlocks;
        rig.hostBlock(kSubBlock);
    }
    Report(state);
}

void BM_ChainDefaults(benchmark::State& state)
{
    RunComparison(state, 0.0f);
}

void BM_Chain48(benchmark::State& state)
{
    RunComparison(state, 3.0f);
}

void BM_Chain96(benchmark::State& state)
{
    RunComparison(state, 4.0f);
}

// Both filters at 96 dB per octave with resonance, the cutoffs holding still.
void BM_ChainBoth96Serial(benchmark::State& state)
{
    Rig rig(0.0f);
    for (auto _ : state)
        rig.hostBlock(kSubBlock);
    Report(state);
}

void BM_ChainBoth96Parallel(benchmark::State& state)
{
    Rig rig(1.0f);
    rig.set(kRowLowPassFreq, 300.0f);
    rig.set(kRowHighPassFreq, 5000.0f);
    rig.product->reset();
    for (auto _ : state)
        rig.hostBlock(kSubBlock);
    Report(state);
}

// The low-pass cutoff swept up and down by host automation every block: the cutoff glides
// and every cache's coefficients glide with it.
void BM_ChainBoth96SerialSweeping(benchmark::State& state)
{
    Rig rig(0.0f);
    int64_t block = 0;
    for (auto _ : state)
    {
        const double phase = static_cast<double>(block++ % 400) / 400.0;
        rig.set(kRowLowPassFreq,
                static_cast<float>(500.0 + 9000.0 * (0.5 - 0.5 * std::cos(2.0 * M_PI * phase))));
        rig.hostBlock(kSubBlock);
    }
    Report(state);
}

// The same chain handed whole host blocks.
void BM_ChainBoth96SerialWholeBlocks(benchmark::State& state)
{
    Rig rig(0.0f);
    for (auto _ : state)
        rig.hostBlock(kHostBlock);
    Report(state);
}

BENCHMARK(BM_ChainDefaults);
BENCHMARK(BM_Chain48);
BENCHMARK(BM_Chain96);
BENCHMARK(BM_ChainBoth96Serial);
BENCHMARK(BM_ChainBoth96Parallel);
BENCHMARK(BM_ChainBoth96SerialSweeping);
BENCHMARK(BM_ChainBoth96SerialWholeBlocks);

} // namespace
