// The engine's cost per engine block of 128 samples at 44.1 kHz: idle (only the container
// checks), with every parameter knob gliding at once (each active knob renders, and every
// voice's sums and modules that it feeds), and with 1, 8 or 16 voices playing a full sound.

#include "synth/engine/mod_engine.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <utility>

namespace
{

using OSVEL::CModEngine;

// Renders one engine block per iteration, beforeBlock() first; the time per block and the
// realtime factor (audio time of a block over its processing time).
template <typename BeforeBlock>
void MeasureBlocks(benchmark::State& state, CModEngine& engine, BeforeBlock&& beforeBlock)
{
    for (auto _ : state)
    {
        beforeBlock();
        engine.ProcessSubBlock(0, 128);
        benchmark::ClobberMemory();
    }
    state.counters["block"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["realtime"] = benchmark::Counter(static_cast<double>(state.iterations()) * 128.0 / 44100.0,
                                                    benchmark::Counter::kIsRate);
}

void BM_IdleEngineBlock(benchmark::State& state)
{
    CModEngine engine;
    engine.Resume(44100.0f, 128);
    MeasureBlocks(state, engine, [] {});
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
    // A new target every 64 blocks, before the glides come to rest.
    MeasureBlocks(state, engine,
                  [&]
                  {
                      if (blocks++ % 64 != 0)
                          return;
                      for (int32_t i = 0; i < CModEngine::kParameterCount; ++i)
                          engine.ApplyParameter(0, i, target);
                      target = 1.0f - target;
                  });
}
BENCHMARK(BM_AllKnobsGlidingBlock);

// Every voice as heavy as a sound makes it: four oscillators of four detuned saws each in
// stereo, both filters as 24 dB lowpasses with resonance, both cutoffs swept per voice by
// LFO 1 through the matrix.
void BM_VoicesPlayingBlock(benchmark::State& state)
{
    CModEngine engine;
    engine.Resume(44100.0f, 128);
    const std::pair<int32_t, float> sound[] = {
        {3, 1.0f},   {7, 1.0f},         // both amplitude envelopes hold at full level
        {69, 0.5f},  {70, 0.5f},        // "Mix A", "Mix B"
        {46, 0.3f},  {52, 0.3f},        // both filters lowpass
        {47, 0.0f},  {53, 0.0f},        // at 24 dB
        {42, 0.6f},  {48, 0.5f},        // their cutoffs
        {45, 0.3f},  {51, 0.3f},        // their resonances
        {59, 1.0f},  {61, 0.4f},        // "LFO 1 Gain", "LFO 1 Rate"
        {201, 0.9f}, {229, 15.5f / 33}, // slot 5: LFO 1 into "CutoffAB"
    };
    for (const auto& [index, value] : sound)
        engine.ApplyParameter(0, index, value);
    for (int32_t b : {81, 93, 105, 117})
    {
        engine.ApplyParameter(0, b, 0.3f);             // "Detune"
        engine.ApplyParameter(0, b + 5, 0.5f);         // "Pan"
        engine.ApplyParameter(0, b + 8, 0.7f);         // "Stereo"
        engine.ApplyParameter(0, b + 9, 4.5f / 9.0f);  // "Voices": 4
        engine.ApplyParameter(0, b + 10, 0.5f);        // "Volume"
        engine.ApplyParameter(0, b + 11, 1.5f / 8.0f); // "Wave": saw
    }
    // LFO 1 runs, as the parameter application switches it on for a slot that uses it.
    engine.m_pLFO1->ScheduleEvent(0, OSVEL::kActivityIdle, 1, 0.0f, OSVEL::CModLFO::kOnOff);
    for (int64_t n = 0; n < state.range(0); ++n)
        engine.m_pVoiceMan->HandleMidiEvent(0, 0x90u | static_cast<uint32_t>(40 + 3 * n) << 8 |
                                                   static_cast<uint32_t>(100) << 16);
    for (int32_t settle = 0; settle < 100; ++settle)
        engine.ProcessSubBlock(0, 128);
    MeasureBlocks(state, engine, [] {});
}
BENCHMARK(BM_VoicesPlayingBlock)->Arg(1)->Arg(8)->Arg(16);

} // namespace
