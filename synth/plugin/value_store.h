#pragma once
// The plug-in's values that the editor, the engine and the modules read and write by
// identifier: the 32-bit numbers of identifiers 7 and 12 to 18 (voice counts, output levels,
// the MIDI-learn switch and the editor's own), the five paths (identifiers 4, 5, 8, 9, 10; 8 is
// the plug-in's folder), a text (6), a byte (3) and a pointer (11).
//
// Threads: the numbers are relaxed atomics, stored by the audio thread (voice counts, levels,
// the MIDI-learn switch when a binding is made) and the user-interface thread and read by the
// other at its idle. The paths, the text, the byte and the pointer belong to the
// user-interface thread; the folder is set at start-up, before the host has the plug-in.
// Paths are kept whole, however long.

#include "os/bounded_copy.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>

namespace OSVEL
{

class ValueStore
{
public:
    // A path's longest text for a caller's buffer, and the stored text's.
    static constexpr size_t kMaxPathChars = 512;
    static constexpr size_t kMaxTextChars = 32;
    static constexpr int32_t kPluginFolderId = 8;

    // Identifiers of the stored 32-bit numbers; 17 holds a float (the MIDI-learn switch).
    static bool IsNumber(int32_t id) { return id == 7 || (id >= 12 && id <= 18); }
    static bool IsPath(int32_t id) { return id == 4 || id == 5 || id == 8 || id == 9 || id == 10; }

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

    // The empty text for an identifier that is not a path.
    const std::string& Path(int32_t id) const
    {
        static const std::string kNone;
        return IsPath(id) ? paths_[id] : kNone;
    }
    void SetPath(int32_t id, const std::string& path)
    {
        if (IsPath(id))
            paths_[id] = path;
    }
    // Identifier 8: the folder of the plug-in's library, ending in "/".
    const std::string& PluginFolder() const { return paths_[kPluginFolderId]; }
    void SetPluginFolder(const std::string& folder) { paths_[kPluginFolderId] = folder; }

    const char* Text() const { return text_; }
    void SetText(const char* text) { os::CopyBounded(text_, sizeof text_, text); }
    uint8_t Byte() const { return byte_; }
    void SetByte(uint8_t value) { byte_ = value; }
    void* Pointer() const { return pointer_; }
    void SetPointer(void* pointer) { pointer_ = pointer; }

private:
    std::atomic<int32_t> numbers_[19] = {};
    std::string paths_[11];
    char text_[kMaxTextChars + 1] = {};
    uint8_t byte_ = 0;
    void* pointer_ = nullptr;
};

} // namespace OSVEL
