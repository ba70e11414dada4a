#include "effect/dsp/float_fft.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace
{

// The spectrum display's transform: 2048 windowed samples. Each round restores the input, since
// repeated scaled transforms would decay into denormals; the copy is part of the measured time.
void BM_RealFft2048(benchmark::State& state)
{
    const int n = 2048;
    std::mt19937 engine(1);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    std::vector<float> input(n);
    for (float& v : input)
        v = uniform(engine);
    std::vector<float> x(n);
    for (auto _ : state)
    {
        std::copy(input.begin(), input.end(), x.begin());
        DSP::RealFft(x.data(), n);
        benchmark::DoNotOptimize(x.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RealFft2048);

} // namespace
