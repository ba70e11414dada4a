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
#include <cstring>
#include <functional>
#include <string>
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
        kResetEffects,
        kApply,
    };
    Kind kind;
    int32_t first;  // build: block length; tempo, dispatch, apply: time; sub-block: start;
                    // reset effects: enterDraining
    int32_t second; // sub-block: count; apply: index
    float value;    // build: sample rate; tempo: tempo; apply: value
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
    void ResetEffects(bool enterDraining) override
    {
        Record({EngineCall::kResetEffects, enterDraining ? 1 : 0, 0, 0.0f, {}});
    }
    void ApplyParameter(int32_t time, int32_t index, float value) override
    {
        Record({EngineCall::kApply, time, index, value, {}});
        if (index >= 0 && index < OSVEL::kParameterCount)
            lastValues[index] = value;
    }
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

    // A notification with what it pointed to: a program or note number (codes 5 to 8, 12,
    // 13), a text (7, 9), the learn switch (10), or the pair of numbers of codes 2 to 4.
    struct Notice
    {
        int32_t code;
        int32_t number;
        std::string text;
        float value;
        int32_t second;
    };

    bool IsOpen() const override { return open; }
    void setParameter(VstInt32 index, float value) override { shown.push_back({index, value}); }
    void NotifyEditor(int32_t code, const void* first, const void* second) override
    {
        notifications.push_back(code);
        Notice n{code, 0, std::string(), 0.0f, 0};
        const auto number = [](const void* p)
        {
            int32_t v = 0;
            if (p != nullptr)
                std::memcpy(&v, p, sizeof v);
            return v;
        };
        switch (code)
        {
        case 2:
        case 3:
        case 4:
            n.number = number(first);
            n.second = number(second);
            break;
        case 5:
            n.number = number(first);
            n.second = second != nullptr ? *static_cast<const uint8_t*>(second) : 0;
            break;
        case 6:
        case 8:
        case 12:
        case 13:
            n.number = number(first);
            break;
        case 7:
            n.number = number(first);
            n.text = static_cast<const char*>(second);
            break;
        case 9:
            n.text = static_cast<const char*>(first);
            break;
        case 10:
            std::memcpy(&n.value, first, sizeof n.value);
            break;
        default:
            break;
        }
        notices.push_back(n);
    }
    // The notices of one code, in order.
    std::vector<Notice> Of(int32_t code) const
    {
        std::vector<Notice> found;
        for (const Notice& n : notices)
            if (n.code == code)
                found.push_back(n);
        return found;
    }

    bool open = true;
    std::vector<Shown> shown;
    std::vector<int32_t> notifications;
    std::vector<Notice> notices;
};

} // namespace synthtest
