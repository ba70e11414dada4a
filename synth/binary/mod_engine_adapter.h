#pragma once
// CModEngine behind the plug-in object's engine interface, and the plug-in object behind the
// engine's view of its host: the one place that knows both, so that the plug-in and the engine
// stay testable on their own. The library's entry builds the plug-in object with it; the
// benchmarks of the whole synthesizer too.
//
// Threads and lifetime: those of the two interfaces; the plug-in object owns the adapter, and
// the adapter the engine.

#include "synth/engine/engine_host.h"
#include "synth/engine/mod_engine.h"
#include "synth/plugin/engine_interface.h"
#include "synth/plugin/vst_effect.h"

#include <cstdint>

namespace OSVEL
{

class ModEngineAdapter final : public CEngineInterface, public CEngineHost
{
public:
    // Without a plug-in object the engine keeps its own values (tests).
    explicit ModEngineAdapter(CVSTEffect* effect);

    // CEngineInterface
    float SampleRate() const override { return engine_.m_SampleRate; }
    int32_t BlockLength() const override { return engine_.m_BlockLength; }
    bool IsBuilt() const override { return engine_.m_bBuilt; }
    bool BuildGraph(float sampleRate, int32_t blockLength) override;
    void ResetVoicesAndKnobs() override { engine_.ResetVoicesAndKnobs(); }
    void ResetEngine() override { engine_.ResetEngine(); }
    void ResetEffects(bool enterDraining) override { engine_.ResetEffects(enterDraining); }
    const float* OutputLeft() const override { return engine_.OutputLeft(); }
    const float* OutputRight() const override { return engine_.OutputRight(); }
    float Tempo() const override { return engine_.m_Tempo; }
    void SetTempo(int32_t time, float tempo) override { engine_.SetTempo(time, tempo); }
    void DispatchEvent(const EventRecord& event, int32_t time) override
    {
        engine_.DispatchEvent(event.type, event.data, event.value, time);
    }
    void ApplyParameter(int32_t time, int32_t index, float value) override
    {
        engine_.ApplyParameter(time, index, value);
    }
    void ProcessSubBlock(int32_t start, int32_t count) override;

    // CEngineHost
    float getParameter(int32_t index) override { return effect_->getParameter(index); }
    int32_t CurrentProgram() override { return effect_->getProgram(); }
    void SetProgramAtTime(int32_t time, int32_t program) override
    {
        effect_->SetProgramAtTime(time, program);
    }
    void SetParameterFromMidi(int32_t index, float value) override
    {
        effect_->SetParameterFromMidi(index, value);
    }
    bool IsLearning() override { return effect_->MidiLearn().IsLearning(); }
    void SetLearnTarget(int32_t index, float value) override
    {
        effect_->MidiLearn().SetLearnTarget(index, value);
    }
    bool HandleLearnController(int32_t controller, int32_t value, int32_t* index, float* learned,
                               bool* handled) override
    {
        return effect_->MidiLearn().HandleLearnController(controller, value, index, learned, handled);
    }
    void EndLearnMode() override;
    void HeldNotesChanged(const HeldNoteList& list) override { effect_->PublishHeldNotes(list); }

    CModEngine& Engine() { return engine_; }

private:
    void Publish(const DisplayValue& display, uint32_t* seen, int32_t id);
    void Publish(const DisplayCount& display, uint32_t* seen, int32_t id);

    CVSTEffect* effect_;
    CModEngine engine_;
    uint32_t seenActive_ = 0;
    uint32_t seenMaximum_ = 0;
    uint32_t seenLeft_ = 0;
    uint32_t seenRight_ = 0;
};

// The plug-in object's engine factory.
CEngineInterface* CreateModEngine(CVSTEffect* effect);

} // namespace OSVEL
