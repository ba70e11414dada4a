#pragma once
// The settings store that takes the place of the registry's string values: a small text
// file per store, holding values under key paths such as "Software\Maker\Product\".
//
//   current user:  $XDG_CONFIG_HOME/KestrunePlugins/settings.ini   (default ~/.config)
//   machine-wide:  <each of $XDG_CONFIG_DIRS>/KestrunePlugins/settings.ini   (default /etc/xdg),
//                  read only
//
// The file has one "[key path]" line per key, followed by its "name=value" lines. Key paths
// are compared without regard to ASCII case and with empty components dropped, so
// "Software\A\B\" and "software\a\b" name one key, as in the registry; value names are
// compared without regard to ASCII case too. In names and values '\' escapes: "\\", "\n",
// "\r", and in names "\=".
//
// Writing is safe against other writers, in this process or another one: a write takes an
// exclusive lock (flock on "settings.ini.lock"), reads the file, changes it and replaces it
// through a temporary file and a rename, so readers never see a half-written file and no
// writer loses another one's value.

#include <string>
#include <vector>

namespace os
{

class SettingsFile
{
public:
    explicit SettingsFile(std::string path) : path_(std::move(path)) {}

    const std::string& Path() const { return path_; }

    // True with value set when the key holds the named value.
    bool Read(const char* keyPath, const char* name, std::string& value) const;
    // Sets the named value of the key, creating the key, the file and its folder as needed.
    // False (and the file unchanged) when the key path or the name cannot be stored or the
    // file cannot be read or written.
    bool Write(const char* keyPath, const char* name, const char* value) const;

private:
    std::string path_;
};

// The current user's store; its path is empty when no home folder is known.
SettingsFile UserSettings();
// The machine-wide stores, most important first.
std::vector<SettingsFile> MachineSettings();

} // namespace os
