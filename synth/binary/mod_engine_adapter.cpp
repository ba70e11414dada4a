#include "synth/binary/mod_engine_adapter.h"

#include <algorithm>
#include <new>

namespace OSVEL
{

namespace
{

// The values by identifier the engine's displays are also kept as.
constexpr int32_t kIdActiveVoices = 12;
constexpr int32_t kIdMaximumVoices = 13;
constexpr int32_t kIdLevelLeft = 15;
constexpr int32_t kIdLevelRight = 16;
constexpr int32_t kIdLearnSwitch = 17;

} // namespace

ModEngineAdapter::ModEngineAdapter(CVSTEffect* effect)
    : effect_(effect), engine_(effect != nullptr ? static_cast<CEngineHost*>(this) : nullptr)
{
}

bool ModEngineAdapter::BuildGraph(float sampleRate, int32_t blockLength)
{
    engine_.DestroyGraph();
    engine_.m_SampleRate = sampleRate;
    engine_.m_BlockLength = std::clamp<int32_t>(blockLength, 1, CModEngine::kMaxBlockLength);
    return engine_.BuildGraph();
}

void ModEngineAdapter::ProcessSubBlock(int32_t start, int32_t count)
{
    engine_.ProcessSubBlock(start, count);
    // The voice counts and the meter's levels are also the values of identifiers 12, 13, 15
    // and 16 (relaxed atomics, read by the editors and GetValueById).
    const EngineDisplays& displays = engine_.m_Displays;
    Publish(displays.activeVoices, &seenActive_, kIdActiveVoices);
    Publish(displays.maximumVoices, &seenMaximum_, kIdMaximumVoices);
    Publish(displays.outputLevelL, &seenLeft_, kIdLevelLeft);
    Publish(displays.outputLevelR, &seenRight_, kIdLevelRight);
}

void ModEngineAdapter::EndLearnMode()
{
    // On the audio thread this only stores, ends learning and raises the editors' notice.
    float off = 0.0f;
    effect_->SetValueById(&off, kIdLearnSwitch);
}

void ModEngineAdapter::Publish(const DisplayValue& display, uint32_t* seen, int32_t id)
{
    float level;
    if (effect_ != nullptr && display.TakeIfNewer(seen, &level))
        effect_->Values().SetFloatNumber(id, level);
}

void ModEngineAdapter::Publish(const DisplayCount& display, uint32_t* seen, int32_t id)
{
    int32_t count;
    if (effect_ != nullptr && display.TakeIfNewer(seen, &count))
        effect_->Values().SetNumber(id, count);
}

CEngineInterface* CreateModEngine(CVSTEffect* effect)
{
    return new (std::nothrow) ModEngineAdapter(effect);
}

} // namespace OSVEL
