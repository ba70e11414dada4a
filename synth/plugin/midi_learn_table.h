#pragma once
// CMidiLearnTable: which MIDI controller (a plain control change or an NRPN) drives which
// parameter. Every control change the engine receives passes HandleLearnController: it collects
// NRPN and RPN numbers, maps a bound controller to its parameter, and in learn mode binds the
// next controller that comes within 0.03 of the parameter last touched. The bindings are kept in
// "MidiLearn.dat", shared by every instance and every project of the user.
//
// The file lives in the user's configuration folder ($XDG_CONFIG_HOME/Marvane1, by default
// ~/.config/Marvane1): the plug-in's own folder is often read-only here, and several instances
// may write at once, so each write replaces the file whole (the last one wins). A file is read
// from there, else from the plug-in's folder (where older releases kept it), else the default
// map is taken and written.
//
// Threads:
// - HandleLearnController and SetLearnTarget: the audio thread only (the NRPN and RPN
//   collections are its own). It never opens a file: a binding it makes raises a flag.
// - SetLearnMode and ResetMidiLearn: the editor's thread (or the audio thread, which ends learn
//   mode when a binding is made).
// - Load and SaveIfChanged: the main thread; SaveIfChanged writes the file when the flag is up
//   (the plug-in calls it at the editor's idle, at its next main-thread call and on close).
// The active map, the learn flag, the target and the pending controller are atomics, so the
// threads hand them over without a lock; each entry is one word, read and written whole.

#include "synth/plugin/parameter_table.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace OSVEL
{

enum LearnKind : uint16_t
{
    kLearnControlChange = 0,
    kLearnNrpn = 1,
    kLearnNone = 0xFFFF,
};

struct LearnEntry
{
    uint16_t kind = kLearnNone;
    int32_t number = -1;

    bool operator==(const LearnEntry& other) const { return kind == other.kind && number == other.number; }
};

class CMidiLearnTable
{
public:
    static constexpr int32_t kEntryCount = kParameterCount;
    // Tag, version, then one 8-byte record per parameter.
    static constexpr size_t kFileSize = 8 + 8 * static_cast<size_t>(kEntryCount);
    static constexpr uint32_t kFileTag = 0x6D617231; // 'mar1'; its little-endian bytes read "1ram"
    static constexpr uint32_t kFileVersion = 1;
    static constexpr const char* kFileName = "MidiLearn.dat";
    // Older releases: one byte, or one 32-bit word, of control tag per controller 0 .. 128.
    static constexpr size_t kLegacyByteFileSize = 129;
    static constexpr size_t kLegacyWordFileSize = 4 * 129;

    // The default map, learn mode off, no file read or written.
    CMidiLearnTable();
    CMidiLearnTable(const CMidiLearnTable&) = delete;
    CMidiLearnTable& operator=(const CMidiLearnTable&) = delete;

    // Creation: reads configFolder's file, else pluginFolder's; when neither holds one it can
    // read, the default map becomes the active one and the file is written into configFolder
    // (an imported older file is written there too). Empty folders are skipped.
    void Load(const std::string& configFolder, const std::string& pluginFolder);

    // Audio thread: one control change (controller 0 .. 127, value 0 .. 127). True when it made
    // a binding (learn mode has then ended). *outHandled tells whether *outIndex is to be set
    // to *outValue.
    bool HandleLearnController(int32_t controller, int32_t value, int32_t* outIndex, float* outValue,
                               bool* outHandled);
    // Audio thread, while learning: the parameter the user touched last, with its value.
    void SetLearnTarget(int32_t index, float value);
    bool IsLearning() const { return learning_.load(std::memory_order_acquire); }

    // Switching learn mode on forgets the target and the pending controller.
    void SetLearnMode(bool on);
    // The default map becomes the active one; the file follows at the next save.
    void ResetMidiLearn();

    // Main thread: writes the file when a binding or a reset changed the map since the last
    // write. True when it wrote.
    bool SaveIfChanged();
    // Where the file is written (empty: nowhere).
    const std::string& FilePath() const { return writePath_; }

    LearnEntry ActiveEntry(int32_t index) const;
    static LearnEntry DefaultEntry(int32_t index);
    // The parameter an older file's control tag (1001 .. 1336) stands for; -1 for none.
    static int32_t LegacyTagToParameter(int32_t tag);

private:
    struct Target
    {
        int32_t index;
        float value;
    };
    // An NRPN or RPN as its four controllers arrive: number MSB and LSB, value MSB and LSB.
    struct Collection
    {
        int32_t state = 0; // 0 idle, 1 number MSB seen, 2 number complete, 3 value MSB seen
        int32_t number = 0;
        int32_t value = 0;

        void NumberMsb(int32_t v)
        {
            state = 1;
            number = v * 128;
        }
        void NumberLsb(int32_t v)
        {
            if (state != 1)
                return;
            number += v;
            state = 2;
        }
        void ValueMsb(int32_t v)
        {
            if (state != 2)
                return;
            state = 3;
            value = v * 128;
        }
        // True when it completes the value.
        bool ValueLsb(int32_t v)
        {
            if (state != 3)
                return false;
            value += v;
            state = 0;
            return true;
        }
    };

    static uint64_t Pack(const LearnEntry& entry);
    static LearnEntry Unpack(uint64_t word);
    static uint64_t PackTarget(int32_t index, float value);
    static Target UnpackTarget(uint64_t word);

    void SetEntry(int32_t index, const LearnEntry& entry);
    void UseDefaultMap();
    bool ReadFile(const std::string& path);
    bool ImportLegacy(const uint8_t* data, size_t size);
    bool WriteFile();
    // Step 3 of a controller, for a plain control change or a completed NRPN.
    bool HandleNumber(uint16_t kind, int32_t number, float value01, int32_t* outIndex, float* outValue,
                      bool* outHandled);
    void AssignLearnedController(int32_t targetIndex, const LearnEntry& pending);

    std::atomic<uint64_t> active_[kEntryCount];
    std::atomic<bool> learning_{false};
    std::atomic<uint64_t> target_;
    std::atomic<uint64_t> pending_;
    std::atomic<bool> changed_{false};
    // The audio thread's own.
    Collection nrpn_, rpn_;
    // Set by Load, only read afterwards.
    std::string writePath_;
};

} // namespace OSVEL
