#pragma once
// The factory presets as readable settings: one text per preset, of lines "key = value" with
// the effect's parameter keys and plain values (Hz, ms, dB, steps, 0 or 1 for switches), and
// "PRESETNAME = name". '#' starts a comment. Parameters a preset does not name keep their
// defaults.

#include "tools/resource_packer/resource_packing.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tools
{

struct PresetSettings
{
    std::string name;
    std::vector<std::pair<std::string, float>> values; // in the text's order
};

// False, with a message naming the line, for a line without '=', a value that is no number,
// or a text without PRESETNAME.
bool ParsePresetSettings(const std::string& text, PresetSettings& settings, std::string& error);

// Every parameter's value in the preset: the defaults with the settings over them. False, with
// a message, for a key the effect does not have, a key given twice, a value outside the
// parameter's range, or a name that is no plain file name of at most 27 characters (the
// program name an FXP file keeps).
bool PresetValues(const PresetSettings& settings, std::map<std::string, float>& values, std::string& error);

// The preset as the effect saves one: an FXP program named after the preset whose chunk is
// the effect's state container with its "Parameters" chunk and the preset name.
bool BuildFactoryPreset(const PresetSettings& settings, std::vector<uint8_t>& file, std::string& error);

// Reads settings files and packs their presets into one archive, each as "<name>.fxp".
bool BuildFactoryPresetArchive(const std::vector<std::string>& settingsFiles, std::vector<uint8_t>& archive,
                               std::string& error);

} // namespace tools
