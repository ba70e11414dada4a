#pragma once
// Small plug-ins for the preset tests. Their state chunks are made the way the effect makes
// its own: a container tagged "KRX-brusko-Preset" holding the property manager's
// "Parameters" chunk, the global switch "GLOBAL.LIMITER.ON" (host state only) and the preset
// name; reading one sets every parameter to its default first, then the stored values.
// ChunkOnlyPlugin has only the base's chunk calls; PresetPlugin also hands out preset chunks
// of its own.

#include "effect/framework/chunk_container.h"
#include "effect/framework/preset_interface.h"
#include "effect/framework/property_manager.h"
#include "effect/framework/tovrik_os.h"

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace testsupport
{

class ChunkOnlyPlugin : public Tovrik::TovrikOS
{
public:
    using Registration = std::function<void(Tovrik::CPropertyManager*)>;

    explicit ChunkOnlyPlugin(const Registration& registration) : TovrikOS(nullptr)
    {
        registration(&manager_);
        stateContainer_.SetTag("KRX-brusko-Preset");
        InitToDefaults();
    }

    Tovrik::CParameter* findParameter(const char* key) override { return manager_.FindParameterByName(key); }
    Tovrik::CParameter* getParameter(int32_t index) override { return manager_.GetParameter(index); }
    int32_t getParameterCount() override { return manager_.GetParameterCount(); }

    int32_t getChunk(void** data) override
    {
        ++getChunkCalls;
        return BuildState(stateContainer_, true, data);
    }

    bool setChunk(void* data, int32_t size) override
    {
        if (data == nullptr || size < 10)
            return false;
        stateContainer_.Reset();
        if (stateContainer_.Read(data, size) != Tovrik::ChunkContainer::kReadDone)
            return false;
        ++setChunkCalls;
        beginLoad();
        InitToDefaults();
        int32_t chunkSize = 0;
        if (const void* chunk = stateContainer_.FindChunk("Parameters", &chunkSize))
            manager_.ReadParameterChunk(chunk, chunkSize);
        stateContainer_.GetPresetName(presetName, sizeof presetName);
        if (const void* limiter = stateContainer_.FindChunk("GLOBAL.LIMITER.ON", &chunkSize))
            globalLimiter = chunkSize >= 4 && std::memcmp(limiter, "TRUE", 4) == 0;
        endLoad();
        return true;
    }

    void beginLoad() override { manager_.DisableNotifyAll(); }
    void endLoad() override { manager_.EnableNotifyAll(); }

    void InitToDefaults()
    {
        std::strcpy(presetName, "Init");
        for (int32_t i = 0; i < manager_.GetParameterCount(); ++i)
            Tovrik::ResetToDefault(manager_.GetParameter(i));
    }

    float Value(const char* key) { return findParameter(key)->value; }
    void Set(const char* key, float value) { Tovrik::SetValue(findParameter(key), value); }
    void Set(const std::map<std::string, float>& values)
    {
        for (const auto& [key, value] : values)
            Set(key.c_str(), value);
    }

    // Every parameter's key and value.
    std::map<std::string, float> Values()
    {
        std::map<std::string, float> values;
        for (int32_t i = 0; i < manager_.GetParameterCount(); ++i)
            values[manager_.GetParameter(i)->key] = manager_.GetParameter(i)->value;
        return values;
    }

    char presetName[Tovrik::kTextParameterBufferSize] = {};
    bool globalLimiter = true;
    int getChunkCalls = 0;
    int setChunkCalls = 0;

protected:
    int32_t BuildState(Tovrik::ChunkContainer& container, bool withGlobalSettings, void** data)
    {
        container.Reset();
        container.SetPresetName(presetName[0] != '\0' ? presetName : "NoName");
        void* parameters = nullptr;
        const int32_t size = manager_.BuildParameterChunk(&parameters);
        if (parameters != nullptr)
            container.AddChunk("Parameters", parameters, size);
        if (withGlobalSettings)
        {
            const char* text = globalLimiter ? "TRUE" : "FALSE";
            container.AddChunk("GLOBAL.LIMITER.ON", text, static_cast<int32_t>(std::strlen(text)) + 1);
        }
        return container.Build(data);
    }

    Tovrik::CPropertyManager manager_;
    Tovrik::ChunkContainer stateContainer_;
};

class PresetPlugin : public ChunkOnlyPlugin, public Tovrik::CPresetState
{
public:
    using ChunkOnlyPlugin::ChunkOnlyPlugin;

    bool getPresetChunk(std::vector<uint8_t>& out) override
    {
        ++presetChunkCalls;
        Tovrik::ChunkContainer container;
        container.SetTag("KRX-brusko-Preset");
        void* data = nullptr;
        const int32_t size = BuildState(container, false, &data);
        if (data == nullptr || size <= 0)
            return false;
        out.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
        return true;
    }

    int presetChunkCalls = 0;
};

} // namespace testsupport
