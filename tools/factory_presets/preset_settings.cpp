#include "tools/factory_presets/preset_settings.h"

#include "effect/framework/chunk_container.h"
#include "effect/framework/file_format.h"
#include "effect/framework/file_names.h"
#include "effect/product/parameter_table.h"
#include "os/locale_text.h"

#include <cmath>
#include <set>

namespace tools
{

namespace
{

constexpr const char* kNameKey = "PRESETNAME";
constexpr const char* kContainerTag = "KRX-brusko-Preset";
constexpr const char* kParametersChunk = "Parameters";
constexpr size_t kMaxNameLength = Tovrik::CPresetFormatFXP::kProgramNameSize - 1;

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The effect's parameters at their defaults, as the product's own initialisation leaves them.
class DefaultParameters
{
public:
    DefaultParameters()
    {
        Tovrik::RegisterBruskoParameters(&manager, nullptr);
        for (int32_t i = 0; i < manager.GetParameterCount(); ++i)
            Tovrik::ResetToDefault(manager.GetParameter(i));
    }

    Tovrik::CPropertyManager manager;
};

// The defaults with the settings over them; false, with a message, for a setting that does not fit.
bool ApplySettings(const PresetSettings& settings, Tovrik::CPropertyManager& manager, std::string& error)
{
    if (!Tovrik::IsSafeFileName(settings.name.c_str()) || settings.name.size() > kMaxNameLength)
    {
        error = "preset name must be a plain file name of 1 to 27 characters: \"" + settings.name + "\"";
        return false;
    }
    std::set<std::string> seen;
    for (const auto& [key, value] : settings.values)
    {
        Tovrik::CParameter* parameter = manager.FindParameterByName(key.c_str());
        if (parameter == nullptr)
        {
            error = "the effect has no parameter \"" + key + "\"";
            return false;
        }
        if (!seen.insert(key).second)
        {
            error = "\"" + key + "\" is set twice";
            return false;
        }
        if (!(value >= parameter->min && value <= parameter->max))
        {
            error =
                os::FormatString("\"%s\" = %g is outside %g .. %g", key.c_str(), static_cast<double>(value),
                                 static_cast<double>(parameter->min), static_cast<double>(parameter->max));
            return false;
        }
        parameter->value = value;
    }
    return true;
}

} // namespace

bool ParsePresetSettings(const std::string& text, PresetSettings& settings, std::string& error)
{
    settings = PresetSettings();
    size_t lineStart = 0;
    for (int line = 1; lineStart < text.size(); ++line)
    {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos)
            lineEnd = text.size();
        std::string content = text.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        content = Trimmed(content.substr(0, content.find('#')));
        if (content.empty())
            continue;
        const size_t equals = content.find('=');
        if (equals == std::string::npos)
        {
            error = os::FormatString("line %d: expected key = value", line);
            return false;
        }
        const std::string key = Trimmed(content.substr(0, equals));
        const std::string value = Trimmed(content.substr(equals + 1));
        if (key == kNameKey)
        {
            settings.name = value;
            continue;
        }
        char* end = nullptr;
        const float number = os::ParseFloat(value.c_str(), &end);
        if (key.empty() || value.empty() || end == nullptr || *end != '\0' || !std::isfinite(number))
        {
            error = os::FormatString("line %d: expected key = number", line);
            return false;
        }
        settings.values.emplace_back(key, number);
    }
    if (settings.name.empty())
    {
        error = "no PRESETNAME";
        return false;
    }
    return true;
}

bool PresetValues(const PresetSettings& settings, std::map<std::string, float>& values, std::string& error)
{
    DefaultParameters parameters;
    if (!ApplySettings(settings, parameters.manager, error))
        return false;
    values.clear();
    for (int32_t i = 0; i < parameters.manager.GetParameterCount(); ++i)
        values[parameters.manager.GetParameter(i)->key] = parameters.manager.GetParameter(i)->value;
    return true;
}

bool BuildFactoryPreset(const PresetSettings& settings, std::vector<uint8_t>& file, std::string& error)
{
    DefaultParameters parameters;
    if (!ApplySettings(settings, parameters.manager, error))
        return false;
    void* chunk = nullptr;
    const int32_t chunkSize = parameters.manager.BuildParameterChunk(&chunk);
    Tovrik::ChunkContainer container;
    container.SetTag(kContainerTag);
    container.SetPresetName(settings.name.c_str());
    void* state = nullptr;
    int32_t stateSize = 0;
    if (chunk == nullptr || !container.AddChunk(kParametersChunk, chunk, chunkSize) ||
        (stateSize = container.Build(&state)) <= 0 ||
        !Tovrik::CPresetFormatFXP::Encode(settings.name.c_str(), state, stateSize, file))
    {
        error = "cannot build the preset " + settings.name;
        return false;
    }
    return true;
}

bool BuildFactoryPresetArchive(const std::vector<std::string>& settingsFiles, std::vector<uint8_t>& archive,
                               std::string& error)
{
    std::vector<ArchiveEntry> entries;
    for (const std::string& path : settingsFiles)
    {
        std::vector<uint8_t> text;
        PresetSettings settings;
        ArchiveEntry entry;
        if (!ReadBytes(path, text, error) ||
            !ParsePresetSettings(std::string(text.begin(), text.end()), settings, error) ||
            !BuildFactoryPreset(settings, entry.data, error))
        {
            error = path + ": " + error;
            return false;
        }
        entry.name = settings.name + Tovrik::CPresetFormatFXP::Instance().getExtension();
        entries.push_back(std::move(entry));
    }
    return PackEntries(entries, archive, error);
}

} // namespace tools
