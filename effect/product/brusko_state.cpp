// The product's state: one chunk container with the parameter chunk, the global limiter switch
// and the preset name.

#include "effect/product/brusko.h"

#include <cstring>

using namespace Tovrik;

namespace
{

const char* const kParametersChunk = "Parameters";
const char* const kPresetNameChunk = "PRESETNAME";
const char* const kGlobalLimiterChunk = "GLOBAL.LIMITER.ON";

} // namespace

int32_t CBrusko::getChunk(void** data)
{
    if (data == nullptr)
        return 0;
    *data = nullptr;
    stateContainer.Reset();
    stateContainer.SetPresetName(presetName[0] != '\0' ? presetName : "NoName");

    // One consistent set of values, even while another thread is changing them.
    SettingsMirror::Snapshot snapshot;
    mirror.read(&snapshot);
    const int32_t count = scratch.GetParameterCount();
    for (int32_t i = 0; i < count && i < SettingsMirror::kValueCount; ++i)
        scratch.GetParameter(i)->value = snapshot.values[i];

    bool added = false;
    void* parameters = nullptr;
    const int32_t size = scratch.BuildParameterChunk(&parameters);
    if (size > 0)
        added = stateContainer.AddChunk(kParametersChunk, parameters, size);
    if (writeGlobalLimiter.load() == 1)
    {
        const char* text = snapshot.limiterOn ? "TRUE" : "FALSE";
        added = stateContainer.AddChunk(kGlobalLimiterChunk, text, static_cast<int32_t>(std::strlen(text)) + 1) ||
                added;
    }
    if (!added)
        return 0;
    return stateContainer.Build(data);
}

void CBrusko::setChunk(void* data, int32_t size)
{
    if (data == nullptr || size < 10)
        return;
    // Read clears the container itself and never frees the built buffer, so the host may hand
    // back what getChunk gave it.
    if (stateContainer.Read(data, size) != ChunkContainer::kReadDone)
        return;
    // A damaged parameter chunk refuses the whole state: nothing is changed before this.
    int32_t parametersSize = 0;
    const void* parameters = stateContainer.FindChunk(kParametersChunk, &parametersSize);
    const bool hasParameters = parameters != nullptr && parametersSize > 0;
    if (hasParameters && !scratch.ReadParameterChunk(parameters, parametersSize))
        return;

    ChangeScope scope(this);
    beginLoad();
    initToDefaults();
    if (hasParameters)
        manager->ReadParameterChunk(parameters, parametersSize);

    int32_t nameSize = 0;
    const char* name = static_cast<const char*>(stateContainer.FindChunk(kPresetNameChunk, &nameSize));
    if (name != nullptr && nameSize > 0)
    {
        // Bounded by the chunk and by the buffer, with or without a terminator.
        const size_t limit = static_cast<size_t>(nameSize) < sizeof presetName - 1 ? static_cast<size_t>(nameSize)
                                                                                   : sizeof presetName - 1;
        const size_t length = strnlen(name, limit);
        std::memcpy(presetName, name, length);
        presetName[length] = '\0';
    }
    else
        stateContainer.GetPresetName(presetName, sizeof presetName);
    ParameterBroadcastChange(&presetNameProperty, nullptr);

    int32_t limiterSize = 0;
    const char* limiter = static_cast<const char*>(stateContainer.FindChunk(kGlobalLimiterChunk, &limiterSize));
    if (limiter != nullptr && limiterSize > 0)
    {
        const float on = limiterSize >= 4 && std::memcmp(limiter, "TRUE", 4) == 0 ? 1.0f : 0.0f;
        globalLimiterProperty.value = ClampToRange(&globalLimiterProperty, on);
        ParameterBroadcastChange(&globalLimiterProperty, nullptr);
    }

    endLoad();
    // A preset load leaves the editor's displays as they are.
    requestReset(false);
}
