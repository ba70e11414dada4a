#pragma once
// Stand-ins the plug-in object is tested with: an engine that records what the plug-in asks
// of it and renders a known signal, an editor that records what it is shown, and a small host
// callback with a settable time answer.
//
// Threads: the engine records on whichever thread calls it (the audio thread, or a host thread
// that holds the plug-in's engine claim); read the records once those threads are done. Its
// record list is reserved up front so that recording allocates nothing on the audio thread.

#include "synth/plugin/engine_interface.h"
#include "synth/plugin/vst_effect.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace synthtest
{

struct EngineCall
{
    enum Kind
    {
        kBuild,
        kResetVoicesAndKnobs,
        kResetEngine,
        kTempo,
        kDispatch,
        kSubBlock,
    };
    Kind kind;
    int32_t first;  // build: block length; tempo, dispatch: time; sub-block: start
    int32_t second; // sub-block: count
    float value;    // build: sample rate; tempo: tempo
    OSVEL::EventRecord event;
};

// The sample the engine renders at its n-th rendered frame: every frame differs, and none is
// exact in fewer bits than a float has.
inline float RenderedSample(int64_t n)
{
    return std::sin(static_cast<float>(n) * 0.37f) * 0.5f;
}

class RecordingEngine final : public OSVEL::CEngineInterface
{
public:
    RecordingEngine()
    {
        calls.reserve(1 << 18);
        std::fill(lastValues, lastValues + OSVEL::kParameterCount, -1.0f);
    }

    float SampleRate() const override { return sampleRate_; }
    int32_t BlockLength() const override { return blockLength_; }
    bool IsBuilt() const override { return built_; }
    bool BuildGraph(float sampleRate, int32_t blockLength) override
    {
        Record({EngineCall::kBuild, blockLength, 0, sampleRate, {}});
        sampleRate_ = sampleRate;
        blockLength_ = blockLength;
        tempo_ = 0.0f;
        built_ = !failBuild && blockLength >= 1 && blockLength <= OSVEL::CVSTEffect::kMaxSubBlock;
        std::fill(left_, left_ + OSVEL::CVSTEffect::kMaxSubBlock, 0.0f);
        std::fill(right_, right_ + OSVEL::CVSTEffect::kMaxSubBlock, 0.0f);
        return built_;
    }
    void ResetVoicesAndKnobs() override { Record({EngineCall::kResetVoicesAndKnobs, 0, 0, 0.0f, {}}); }
    void ResetEngine() override { Record({EngineCall::kResetEngine, 0, 0, 0.0f, {}}); }
    const float* OutputLeft() const override { return built_ ? left_ : nullptr; }
    const float* OutputRight() const override { return built_ ? right_ : nullptr; }
    float Tempo() const override { return tempo_; }
    void SetTempo(int32_t time, float tempo) override
    {
        Record({EngineCall::kTempo, time, 0, tempo, {}});
        tempo_ = tempo;
    }
    void DispatchEvent(const OSVEL::EventRecord& event, int32_t time) override
    {
        Record({EngineCall::kDispatch, time, 0, 0.0f, event});
        if (event.type == OSVEL::kParameterEvent && event.data >= 0 && event.data < OSVEL::kParameterCount)
            lastValues[event.data] = event.value;
    }
    void ProcessSubBlock(int32_t start, int32_t count) override
    {
        Record({EngineCall::kSubBlock, start, count, 0.0f, {}});
        for (int32_t i = start; i < start + count; ++i, ++rendered_)
        {
            left_[i] = RenderedSample(rendered_);
            right_[i] = -RenderedSample(rendered_);
        }
        if (onSubBlock)
            onSubBlock(start, count);
    }

    // The calls of one kind, in order.
    std::vector<EngineCall> Calls(EngineCall::Kind kind) const
    {
        std::vector<EngineCall> found;
        for (const EngineCall& c : calls)
            if (c.kind == kind)
                found.push_back(c);
        return found;
    }
    size_t Count(EngineCall::Kind kind) const { return Calls(kind).size(); }
    int64_t Rendered() const { return rendered_; }

    std::vector<EngineCall> calls; // recording stops when its reserve is used up
    // The value each parameter last arrived with (-1: none yet), however long the run.
    float lastValues[OSVEL::kParameterCount];
    bool failBuild = false;
    // Called after each sub-block is rendered, on the rendering thread.
    std::function<void(int32_t start, int32_t count)> onSubBlock;

private:
    void Record(const EngineCall& call)
    {
        if (calls.size() < calls.capacity())
            calls.push_back(call);
    }

    float sampleRate_ = 0.0f;
    int32_t blockLength_ = 0;
    float tempo_ = 0.0f;
    bool built_ = false;
    int64_t rendered_ = 0;
    float left_[OSVEL::CVSTEffect::kMaxSubBlock] = {};
    float right_[OSVEL::CVSTEffect::kMaxSubBlock] = {};
};

inline OSVEL::CEngineInterface* CreateRecordingEngine(OSVEL::CVSTEffect* effect)
{
    (void)effect;
    return new RecordingEngine();
}

inline RecordingEngine& EngineOf(OSVEL::CVSTEffect& effect)
{
    return *static_cast<RecordingEngine*>(effect.Engine());
}

// An editor as the plug-in sees one: an open flag and what it was shown.
class RecordingEditor final : public OSVEL::CEditorServices
{
public:
    struct Shown
    {
        VstInt32 index;
        float value;
    };

    bool IsOpen() const override { return open; }
    void setParameter(VstInt32 index, float value) override { shown.push_back({index, value}); }
    void NotifyEditor(int32_t code, const void* first, const void* second) override
    {
        (void)first;
        (void)second;
        notifications.push_back(code);
    }

    bool open = true;
    std::vector<Shown> shown;
    std::vector<int32_t> notifications;
};

} // namespace synthtest
