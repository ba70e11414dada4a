// The engine's cost per engine block of 128 samples at 44.1 kHz: idle (only the container
// checks), and with every parameter knob gliding at once (each active knob renders).

#include "synth/engine/mod_engine.h"

#include <benchmark/benchmark.h>

namespace
{

using OSVEL::CModEngine;

void BM_IdleEngineBlock(benchmark::State& state)
{
    CModEngine engine;
    engine.Resume(44100.0f, 128);
    for (auto _ : state)
    {
        engine.ProcessSubBlock(0, 128);
        benchmark::ClobberMemory();
    }
    state.counters["block"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_IdleEngineBlock);

void BM_AllKnobsGlidingBlock(benchmark::State& state)
{
    CModEngine engine;
    engine.Resume(44100.0f, 128);
    for (int32_t i = 0; i < CModEngine::kParameterCount; ++i)
        engine.ApplyParameter(0, i, 0.0f);
    engine.ProcessSubBlock(0, 128);
    float target = 1.0f;
    int64_t blocks = 0;
    for (auto _ : state)
    {
        // A new target every 64 blocks, before the glides come to rest.
        if (blocks++ % 64 == 0)
        {
            for (int32_t i = 0; i < CModEngine::kParameterCount; ++i)
                engine.ApplyParameter(0, i, target);
            target = 1.0f - target;
        }
        engine.ProcessSubBlock(0, 128);
        benchmark::ClobberMemory();
    }
    state.counters["block"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Realtime factor: audio time of a block over its processing time.
    state.counters["realtime"] = benchmark::Counter(static_cast<double>(state.iterations()) * 128.0 / 44100.0,
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AllKnobsGlidingBlock);

} // namespace
