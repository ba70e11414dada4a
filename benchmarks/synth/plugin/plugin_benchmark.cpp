// The synthesizer as a host runs it: the plug-in object with its engine, fed 128-frame host
// blocks at 44.1 kHz, as the time per block and the realtime factor (a block's audio time over
// its processing time). An idle instance, the "Init" program with 16 keys held, and the
// heaviest sound (16 voices, every oscillator at 8 unison voices, all seven effects on, with
// the filters bypassed as "Init" has them and with both running); and the graph build that a
// resume at a new sample rate makes.

#include "synth/binary/mod_engine_adapter.h"
#include "synth/plugin/vst_effect.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace
{

constexpr VstInt32 kFrames = 128;
constexpr double kRate = 44100.0;

VstTimeInfo& TimeInfo()
{
    static VstTimeInfo time = []
    {
        VstTimeInfo t{};
        t.sampleRate = kRate;
        t.tempo = 120.0;
        t.flags = kVstTempoValid | kVstPpqPosValid;
        return t;
    }();
    return time;
}

VstIntPtr Host(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
    switch (opcode)
    {
    case audioMasterVersion:
        return kVstVersion;
    case audioMasterGetTime:
        return reinterpret_cast<VstIntPtr>(&TimeInfo());
    default:
        return 0;
    }
}

// A plug-in object as the library's entry makes it, without an editor, set up and resumed.
class Instance
{
public:
    Instance()
    {
        OSVEL::SynthParts parts;
        parts.createEngine = &OSVEL::CreateModEngine;
        effect_ = OSVEL::CVSTEffect::CreateInstance(&Host, parts);
        Dispatch(effSetSampleRate, 0, nullptr, static_cast<float>(kRate));
        Dispatch(effSetBlockSize, kFrames, nullptr, 0.0f);
        Dispatch(effMainsChanged, 1, nullptr, 0.0f);
    }
    ~Instance() { Dispatch(effClose, 0, nullptr, 0.0f); }
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    VstIntPtr Dispatch(VstInt32 opcode, VstIntPtr value, void* ptr, float opt)
    {
        return effect_->dispatcher(effect_, opcode, 0, value, ptr, opt);
    }
    void Set(VstInt32 index, float value) { effect_->setParameter(effect_, index, value); }
    // Note-ons for the keys, in one event list before the next block.
    void Hold(const std::vector<uint8_t>& keys)
    {
        std::vector<VstMidiEvent> records(keys.size());
        std::vector<uint8_t> storage(sizeof(VstEvents) + keys.size() * sizeof(VstEvent*));
        auto* list = reinterpret_cast<VstEvents*>(storage.data());
        list->numEvents = static_cast<VstInt32>(keys.size());
        auto** entries = reinterpret_cast<VstEvent**>(storage.data() + offsetof(VstEvents, events));
        for (size_t i = 0; i < keys.size(); ++i)
        {
            VstMidiEvent& e = records[i];
            e = VstMidiEvent{};
            e.type = kVstMidiType;
            e.byteSize = sizeof(VstMidiEvent);
            e.deltaFrames = static_cast<VstInt32>(i);
            e.midiData[0] = static_cast<char>(0x90);
            e.midiData[1] = static_cast<char>(keys[i]);
            e.midiData[2] = 100;
            entries[i] = reinterpret_cast<VstEvent*>(&e);
        }
        Dispatch(effProcessEvents, 0, list, 0.0f);
    }
    void Render()
    {
        float* outputs[2] = {left_, right_};
        effect_->processReplacing(effect_, nullptr, outputs, kFrames);
    }

private:
    AEffect* effect_ = nullptr;
    float left_[kFrames] = {};
    float right_[kFrames] = {};
};

// Sixteen keys over four octaves.
std::vector<uint8_t> SixteenKeys()
{
    std::vector<uint8_t> keys;
    for (uint8_t n = 0; n < 16; ++n)
        keys.push_back(static_cast<uint8_t>(36 + 3 * n));
    return keys;
}

void MeasureBlocks(benchmark::State& state, Instance& instance)
{
    // The sound settles: knobs glide to their values, envelopes reach their sustain.
    for (int32_t block = 0; block < 400; ++block)
        instance.Render();
    for (auto _ : state)
    {
        instance.Render();
        benchmark::ClobberMemory();
    }
    state.counters["block"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["realtime"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrames / kRate,
                                                    benchmark::Counter::kIsRate);
}

void BM_PluginIdle(benchmark::State& state)
{
    Instance instance;
    MeasureBlocks(state, instance);
}
BENCHMARK(BM_PluginIdle);

// /0: "Init" as it is, which sounds three of the keys; /1: with "Polyphony" at 16, so that
// every key sounds its voice.
void BM_PluginInitProgramSixteenKeys(benchmark::State& state)
{
    Instance instance;
    if (state.range(0) != 0)
        instance.Set(139, 1.0f); // "Polyphony": 16
    instance.Render();
    instance.Hold(SixteenKeys());
    MeasureBlocks(state, instance);
}
BENCHMARK(BM_PluginInitProgramSixteenKeys)->Arg(0)->Arg(1);

void BM_PluginHeaviestSoundSixteenKeys(benchmark::State& state)
{
    Instance instance;
    instance.Set(139, 1.0f); // "Polyphony": 16
    for (VstInt32 voices : {90, 102, 114, 126})
        instance.Set(voices, 1.0f); // "Osc .. Voices": 8
    for (VstInt32 effectSwitch = 218; effectSwitch <= 224; ++effectSwitch)
        instance.Set(effectSwitch, 1.0f); // chorus, compressor, delay, distortion, EQ, phaser, reverb
    // /1: both filters as resonant 24 dB lowpasses as well (the "Init" program bypasses them).
    if (state.range(0) != 0)
        for (const auto& [index, value] : {std::pair{46, 0.3f}, {52, 0.3f}, {45, 0.4f}, {51, 0.4f}})
            instance.Set(index, value);
    instance.Render();
    instance.Hold(SixteenKeys());
    MeasureBlocks(state, instance);
}
BENCHMARK(BM_PluginHeaviestSoundSixteenKeys)->Arg(0)->Arg(1);

// A resume at another sample rate builds the whole graph anew (and sends every value again).
void BM_PluginGraphBuildAtResume(benchmark::State& state)
{
    Instance instance;
    float rate = 48000.0f;
    for (auto _ : state)
    {
        instance.Dispatch(effMainsChanged, 0, nullptr, 0.0f);
        instance.Dispatch(effSetSampleRate, 0, nullptr, rate);
        instance.Dispatch(effMainsChanged, 1, nullptr, 0.0f);
        rate = rate == 48000.0f ? 44100.0f : 48000.0f;
    }
}
BENCHMARK(BM_PluginGraphBuildAtResume)->Unit(benchmark::kMillisecond);

} // namespace
