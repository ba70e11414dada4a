#pragma once
// The plug-in's values that the editor, the engine and the modules read and write by
// identifier: the 32-bit numbers of identifiers 7 and 12 to 18 (voice counts, output levels,
// the MIDI-learn switch and the editor's own), and the plug-in's folder (identifier 8).
//
// Threads: the numbers are relaxed atomics, stored by the audio thread (voice counts, levels)
// and the user-interface thread and read by the other at its idle. The folder is set once at
// start-up, before the host has the plug-in, and only read afterwards.

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>

namespace OSVEL
{

class ValueStore
{
public:
    // Identifiers of the stored 32-bit numbers; 17 holds a float (the MIDI-learn switch).
    static bool IsNumber(int32_t id) { return id == 7 || (id >= 12 && id <= 18); }

    // 0 for an identifier that is not a number.
    int32_t Number(int32_t id) const
    {
        return IsNumber(id) ? numbers_[id].load(std::memory_order_relaxed) : 0;
    }
    void SetNumber(int32_t id, int32_t value)
    {
        if (IsNumber(id))
            numbers_[id].store(value, std::memory_order_relaxed);
    }
    float FloatNumber(int32_t id) const
    {
        const int32_t bits = Number(id);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    void SetFloatNumber(int32_t id, float value)
    {
        int32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        SetNumber(id, bits);
    }
    void ClearNumbers()
    {
        for (auto& n : numbers_)
            n.store(0, std::memory_order_relaxed);
    }

    // Identifier 8: the folder of the plug-in's library, ending in "/".
    const std::string& PluginFolder() const { return pluginFolder_; }
    void SetPluginFolder(const std::string& folder) { pluginFolder_ = folder; }

private:
    std::atomic<int32_t> numbers_[19] = {};
    std::string pluginFolder_;
};

} // namespace OSVEL
