#pragma once
// The user's preset files for the editor's preset browser: the preset folder ("Kestrune",
// "brusko/Presets/" in the documents folder) and one level of sub-folders as categories, the
// list of the FXP files found there, the current preset, saving the plug-in's state as a
// preset file, loading one into it, deleting one, and unpacking archives of preset files
// into the folder.
//
// Threads and lifetime: the editor owns the interface and uses it from its own thread only;
// the plug-in it is given must outlive it. Paths keep '/' throughout. A name that the user
// types becomes a file name only when IsSafeFileName accepts it, so every file written stays
// inside the folder it is meant for.

#include "effect/framework/chunk_container.h"
#include "effect/framework/parameter.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Tovrik
{

class TovrikOS;

// A plug-in that hands out its state as preset files carry it. getChunk's buffer belongs to
// the plug-in and is rebuilt by the host's state call, which may run in another thread at the
// same moment; this one builds the chunk in storage of its own and copies it out, so saving a
// preset shares nothing with the host. The chunk leaves out the settings that belong to the
// machine rather than to a preset (the effect's global limiter switch).
class CPresetState
{
public:
    virtual ~CPresetState() = default;
    // False when there is no state to give; out is then undefined.
    virtual bool getPresetChunk(std::vector<uint8_t>& out) = 0;
};

struct PresetEntry
{
    std::string path;     // the file, with '/' separators
    std::string name;     // its name without folder and extension
    std::string category; // the sub-folder it was found in; empty for the folder itself
};

// An archive of preset files (a resource archive block) and the sub-folder of the preset
// folder that it is unpacked into: "" for the folder itself, else one folder name and '/'.
struct PresetArchiveBlob
{
    const char* subFolder;
    const void* data;
    int32_t size;
};

class CPresetInterface
{
public:
    // The folder below the maker's documents folder.
    static constexpr const char* kPresetSubFolder = "brusko/Presets/";
    static constexpr size_t kMaxFolderLength = 1023;
    static constexpr int32_t kPresetNameId = 0x504E414D; // 'PNAM'

    CPresetInterface();
    virtual ~CPresetInterface();
    CPresetInterface(const CPresetInterface&) = delete;
    CPresetInterface& operator=(const CPresetInterface&) = delete;

    // The plug-in whose state is saved and loaded. When it is also a CPresetState, presets
    // are taken through getPresetChunk; otherwise through getChunk, copied at once.
    void SetProduct(TovrikOS* product);
    // The plug-in's preset-name text (kTextParameterBufferSize bytes), which the "PRESETNAME"
    // parameter writes.
    void SetPresetNameBuffer(char* buffer);
    CParameter* GetPresetNameParameter() { return &presetName_; }

    // Finds the preset folder and lists it; false (empty list) when there is no documents folder.
    bool InitPresetFolder();
    // The preset folder, ending in '/'; empty before InitPresetFolder.
    const char* GetPresetFolder() const { return folder_.c_str(); }
    // Lists the folder again, creating it when missing. The current preset stays the same
    // file; when that file is gone there is none.
    void RefreshPresetList();

    int32_t GetPresetCount() const { return static_cast<int32_t>(entries_.size()); }
    // Null outside the list; valid until the next refresh.
    const PresetEntry* GetEntry(int32_t i) const;
    // The name of entry i into out (size bytes); empty outside the list.
    void GetPresetName(int32_t i, char* out, size_t size) const;
    bool HasPreset(const char* name) const;
    // The index of the current preset, -1 for none.
    int32_t GetCurrent() const { return current_; }
    // There is no current preset (the user edited the name).
    void ClearCurrent() { current_ = -1; }
    const char* GetExtension() const;

    // The plug-in's getChunk; 0 and null without a plug-in.
    int32_t GetStateChunk(void** out);

    // Writes the plug-in's state as a preset file: inFolder, to the preset folder under name
    // (which must be a safe file name) and the extension; else to the full path name. The list
    // is not refreshed. False when nothing was written.
    bool SavePreset(const char* name, bool inFolder);
    // Writes the state under name beside the current preset's file, with its extension, and
    // refreshes the list; the current preset and its file stay. False without a current preset.
    bool SaveCurrentPresetAs(const char* name);
    // True when the file SavePreset would write does not exist or the user agrees to replace
    // it; false as well for a name that cannot be a file name.
    bool ConfirmOverwrite(const char* name, bool inFolder);
    // Reads the preset file into the plug-in, then makes the entry of that path current (none
    // for a null path). Only a whole, undamaged state container of the effect (tagged
    // "KRX-brusko-Preset") reaches the plug-in; any other file changes nothing of its state.
    // True when a preset was handed to the plug-in.
    bool LoadPreset(const char* path);
    // Entry i becomes current and is loaded; nothing outside the list.
    void SelectPreset(int32_t i);
    // Asks, then removes entry i's file; the current preset moves one back (not below the
    // first) and is loaded, or there is none when the list is now empty. False when the user
    // refused or the file could not be removed: then nothing changed.
    bool DeletePreset(int32_t i);
    // Refreshes the list and makes the entry of that preset (built as SavePreset builds it)
    // current; otherwise the current preset stays.
    void FindCurrent(const char* name, bool inFolder);

    // Shows the preset folder in the desktop's file browser; the path is handed over as one
    // argument, never through a shell. False when no browser could be started.
    bool OpenPresetFolder();

    // Writes every entry of each archive as a file into its sub-folder of the preset folder,
    // replacing files of the same names, then refreshes the list. An entry whose name is not
    // a safe file name is skipped, as is an archive that is refused or whose sub-folder is not
    // one safe folder name. Returns the number of files written.
    int32_t RestorePresetArchives(const PresetArchiveBlob* archives, int32_t count);

private:
    bool BuildPresetPath(const char* name, bool inFolder, std::string& path) const;
    bool TakePresetChunk(std::vector<uint8_t>& chunk);
    void ListFolder(const std::string& folder, const std::string& category);
    void AddFile(const std::string& directory, const std::string& fileName, const std::string& category);
    int32_t IndexOfPath(const std::string& path) const;

    CParameter presetName_;
    std::string folder_;
    std::vector<PresetEntry> entries_;
    int32_t current_ = -1;
    TovrikOS* product_ = nullptr;
    ChunkContainer container_;
};

} // namespace Tovrik
