// The exported entry of "Marvane1.so": VSTPluginMain (and main) create the plug-in object with
// the synthesizer's editor and its engine.

#include "sdk/vst2/plugin_entry.h"
#include "synth/editor/gui_editor.h"
#include "synth/plugin/vst_effect.h"

#include <algorithm>

namespace
{

// Until the module graph is built, the engine the library plays through renders silence: it
// keeps the set-up it is given and leaves its output buffers at zero.
class SilentEngine final : public OSVEL::CEngineInterface
{
public:
    float SampleRate() const override { return sampleRate_; }
    int32_t BlockLength() const override { return blockLength_; }
    bool IsBuilt() const override { return blockLength_ > 0; }
    bool BuildGraph(float sampleRate, int32_t blockLength) override
    {
        sampleRate_ = sampleRate;
        blockLength_ = std::clamp<int32_t>(blockLength, 1, OSVEL::CVSTEffect::kMaxSubBlock);
        tempo_ = 0.0f;
        return true;
    }
    void ResetVoicesAndKnobs() override {}
    void ResetEngine() override {}
    const float* OutputLeft() const override { return silence_; }
    const float* OutputRight() const override { return silence_; }
    float Tempo() const override { return tempo_; }
    void SetTempo(int32_t time, float tempo) override
    {
        (void)time;
        tempo_ = tempo;
    }
    void DispatchEvent(const OSVEL::EventRecord& event, int32_t time) override
    {
        (void)event;
        (void)time;
    }
    void ProcessSubBlock(int32_t start, int32_t count) override
    {
        (void)start;
        (void)count;
    }

private:
    float sampleRate_ = 0.0f;
    int32_t blockLength_ = 0;
    float tempo_ = 0.0f;
    float silence_[OSVEL::CVSTEffect::kMaxSubBlock] = {};
};

OSVEL::CEngineInterface* CreateEngine(OSVEL::CVSTEffect* effect)
{
    (void)effect;
    return new SilentEngine();
}

AEffect* MarvaneMain(audioMasterCallback audioMaster)
{
    OSVEL::SynthParts parts;
    parts.createEngine = &CreateEngine;
    parts.createEditor = &CGuiEditor::Create;
    return OSVEL::CVSTEffect::CreateInstance(audioMaster, parts);
}

} // namespace

VST2_PLUGIN_ENTRY(MarvaneMain)
