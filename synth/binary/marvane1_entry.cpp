// The exported entry of "Marvane1.so": VSTPluginMain (and main) create the plug-in object with
// the synthesizer's editor and its engine, CModEngine behind the plug-in's engine interface.

#include "sdk/vst2/plugin_entry.h"
#include "synth/editor/gui_editor.h"
#include "synth/engine/mod_engine.h"
#include "synth/plugin/vst_effect.h"

#include <algorithm>
#include <new>

namespace
{

// The plug-in object's view of the synthesis engine.
class ModEngineAdapter final : public OSVEL::CEngineInterface
{
public:
    explicit ModEngineAdapter(OSVEL::CVSTEffect* effect) : effect_(effect), engine_(effect) {}

    float SampleRate() const override { return engine_.m_SampleRate; }
    int32_t BlockLength() const override { return engine_.m_BlockLength; }
    bool IsBuilt() const override { return engine_.m_bBuilt; }
    bool BuildGraph(float sampleRate, int32_t blockLength) override
    {
        engine_.DestroyGraph();
        engine_.m_SampleRate = sampleRate;
        engine_.m_BlockLength = std::clamp<int32_t>(blockLength, 1, OSVEL::CModEngine::kMaxBlockLength);
        return engine_.BuildGraph();
    }
    void ResetVoicesAndKnobs() override { engine_.ResetVoicesAndKnobs(); }
    // Nothing sounds yet that a reset would have to silence.
    void ResetEngine() override {}
    // The effects come with the effect chain; until then there is nothing to clear.
    void ResetEffects(bool enterDraining) override { (void)enterDraining; }
    const float* OutputLeft() const override { return engine_.OutputLeft(); }
    const float* OutputRight() const override { return engine_.OutputRight(); }
    float Tempo() const override { return engine_.m_Tempo; }
    void SetTempo(int32_t time, float tempo) override { engine_.SetTempo(time, tempo); }
    void DispatchEvent(const OSVEL::EventRecord& event, int32_t time) override
    {
        engine_.DispatchEvent(event.type, event.data, event.value, time);
    }
    void ApplyParameter(int32_t time, int32_t index, float value) override
    {
        engine_.ApplyParameter(time, index, value);
    }
    void ProcessSubBlock(int32_t start, int32_t count) override
    {
        engine_.ProcessSubBlock(start, count);
        // The voice counts and the meter's levels are also the values of identifiers 12, 13,
        // 15 and 16 (relaxed atomics, read by the editors and GetValueById).
        const OSVEL::EngineDisplays& displays = engine_.m_Displays;
        Publish(displays.activeVoices, &seenActive_, 12);
        Publish(displays.maximumVoices, &seenMaximum_, 13);
        Publish(displays.outputLevelL, &seenLeft_, 15);
        Publish(displays.outputLevelR, &seenRight_, 16);
    }

private:
    void Publish(const OSVEL::DisplayValue& display, uint32_t* seen, int32_t id)
    {
        float level;
        if (effect_ != nullptr && display.TakeIfNewer(seen, &level))
            effect_->Values().SetFloatNumber(id, level);
    }
    void Publish(const OSVEL::DisplayCount& display, uint32_t* seen, int32_t id)
    {
        int32_t count;
        if (effect_ != nullptr && display.TakeIfNewer(seen, &count))
            effect_->Values().SetNumber(id, count);
    }

    OSVEL::CVSTEffect* effect_;
    OSVEL::CModEngine engine_;
    uint32_t seenActive_ = 0;
    uint32_t seenMaximum_ = 0;
    uint32_t seenLeft_ = 0;
    uint32_t seenRight_ = 0;
};

OSVEL::CEngineInterface* CreateEngine(OSVEL::CVSTEffect* effect)
{
    return new (std::nothrow) ModEngineAdapter(effect);
}

AEffect* MarvaneMain(audioMasterCallback audioMaster)
{
    OSVEL::SynthParts parts;
    parts.createEngine = &CreateEngine;
    parts.createEditor = &VSTGUI::CGuiEditor::Create;
    return OSVEL::CVSTEffect::CreateInstance(audioMaster, parts);
}

} // namespace

VST2_PLUGIN_ENTRY(MarvaneMain)
