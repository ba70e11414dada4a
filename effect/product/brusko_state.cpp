// The product's state: one chunk container with the parameter chunk, the global limiter switch
// and the preset name.

#include "effect/product/brusko.h"

#include "os/bounded_copy.h"

#include <algorithm>
#include <cstring>
#include <thread>

using namespace Tovrik;

namespace
{

const char* const kParametersChunk = "Parameters";
const char* const kPresetNameChunk = "PRESETNAME";
const char* const kGlobalLimiterChunk = "GLOBAL.LIMITER.ON";

} // namespace

CBrusko::StateStore::StateStore()
{
    container.SetTag("KRX-brusko-Preset");
    container.EnableCompression();
    RegisterBruskoParameters(&parameters, nullptr);
}

int32_t CBrusko::buildState(StateStore& store, bool withGlobalLimiter, void** data)
{
    ChunkContainer& container = store.container;
    container.Reset();
    container.SetPresetName(presetName[0] != '\0' ? presetName : "NoName");

    // One consistent set of values, even while another thread is changing them.
    SettingsMirror::Snapshot snapshot;
    mirror.read(&snapshot);
    const int32_t count = store.parameters.GetParameterCount();
    for (int32_t i = 0; i < count && i < SettingsMirror::kValueCount; ++i)
        store.parameters.GetParameter(i)->value = snapshot.values[i];

    bool added = false;
    void* parameters = nullptr;
    const int32_t size = store.parameters.BuildParameterChunk(&parameters);
    if (size > 0)
        added = container.AddChunk(kParametersChunk, parameters, size);
    if (withGlobalLimiter)
    {
        const char* text = snapshot.limiterOn ? "TRUE" : "FALSE";
        added = container.AddChunk(kGlobalLimiterChunk, text, static_cast<int32_t>(std::strlen(text)) + 1) ||
                added;
    }
    if (!added)
        return 0;
    return container.Build(data);
}

int32_t CBrusko::getChunk(void** data)
{
    if (data == nullptr)
        return 0;
    *data = nullptr;
    return buildState(hostState, writeGlobalLimiter.load() == 1, data);
}

bool CBrusko::getPresetChunk(std::vector<uint8_t>& out)
{
    void* data = nullptr;
    const int32_t size = buildState(presetState, false, &data);
    if (size <= 0 || data == nullptr)
        return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    out.assign(bytes, bytes + size);
    presetState.container.Reset();
    return true;
}

bool CBrusko::setChunk(void* data, int32_t size)
{
    if (data == nullptr || size < 10)
        return false;
    while (loadingState.exchange(true))
        std::this_thread::yield();
    loadState.container.Reset();
    // A state without a name keeps the current one.
    loadState.container.SetPresetName(presetName);
    // This container is not getChunk's, so the host may hand back what getChunk gave it.
    const bool applied = loadState.container.Read(data, size) == ChunkContainer::kReadDone && applyState();
    loadState.container.Reset();
    loadingState.store(false);
    return applied;
}

bool CBrusko::applyState()
{
    ChunkContainer& container = loadState.container;
    // A damaged parameter chunk refuses the whole state: nothing is changed before this.
    int32_t parametersSize = 0;
    const void* parameters = container.FindChunk(kParametersChunk, &parametersSize);
    const bool hasParameters = parameters != nullptr && parametersSize > 0;
    if (hasParameters && !loadState.parameters.ReadParameterChunk(parameters, parametersSize))
        return false;

    ChangeScope scope(this);
    beginLoad();
    initToDefaults();
    if (hasParameters)
        manager->ReadParameterChunk(parameters, parametersSize);

    int32_t nameSize = 0;
    const char* name = static_cast<const char*>(container.FindChunk(kPresetNameChunk, &nameSize));
    if (name != nullptr && nameSize > 0)
    {
        // Bounded by the chunk as well as by the buffer: the chunk need not hold a terminator.
        os::CopyBounded(presetName, std::min(static_cast<size_t>(nameSize) + 1, sizeof presetName), name);
    }
    else
        container.GetPresetName(presetName, sizeof presetName);
    ParameterBroadcastChange(&presetNameProperty, nullptr);

    int32_t limiterSize = 0;
    const char* limiter = static_cast<const char*>(container.FindChunk(kGlobalLimiterChunk, &limiterSize));
    if (limiter != nullptr && limiterSize > 0)
    {
        const float on = limiterSize >= 4 && std::memcmp(limiter, "TRUE", 4) == 0 ? 1.0f : 0.0f;
        globalLimiterProperty.value = ClampToRange(&globalLimiterProperty, on);
        ParameterBroadcastChange(&globalLimiterProperty, nullptr);
    }

    endLoad();
    // A preset load leaves the editor's displays as they are.
    requestReset(false);
    return true;
}
