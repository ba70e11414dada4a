#include "effect/platform/registry_strings.h"

#include "effect/platform/result_text.h"
#include "os/settings_store.h"

#include <string>

namespace Tovrik
{
namespace
{

// A null value name is the key's unnamed value, as in the registry.
const char* NameOrUnnamed(const char* valueName)
{
    return valueName != nullptr ? valueName : "";
}

} // namespace

bool RegistryKeyPath(char* out, size_t size, const char* a, const char* b)
{
    std::string path = "Software\\";
    path += a != nullptr ? a : "";
    path += '\\';
    path += b != nullptr ? b : "";
    path += '\\';
    return StoreResult(out, size, path);
}

bool RegistryWriteString(const char* keyPath, const char* valueName, const char* text)
{
    if (keyPath == nullptr || text == nullptr || text[0] == '\0')
        return false;
    return os::UserSettings().Write(keyPath, NameOrUnnamed(valueName), text);
}

bool RegistryReadString(char* out, size_t size, const char* keyPath, const char* valueName,
                        const char* defaultText)
{
    if (out == nullptr || size == 0)
        return false;
    out[0] = '\0';
    if (defaultText != nullptr)
        StoreResult(out, size, defaultText);
    if (keyPath == nullptr)
        return false;
    const char* name = NameOrUnnamed(valueName);

    std::string value;
    if (os::UserSettings().Read(keyPath, name, value) && value.size() <= kRegistryValueMaxLength)
    {
        if (value.size() >= size)
            return false;
        return StoreResult(out, size, value);
    }
    for (const os::SettingsFile& machine : os::MachineSettings())
    {
        if (!machine.Read(keyPath, name, value) || value.size() > kRegistryValueMaxLength)
            continue;
        if (value.size() >= size)
            return false;
        StoreResult(out, size, value);
        RegistryWriteString(keyPath, name, value.c_str());
        return true;
    }
    if (defaultText != nullptr)
        RegistryWriteString(keyPath, name, defaultText);
    return false;
}

} // namespace Tovrik
