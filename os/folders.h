#pragma once
// The user's folders as the XDG base-directory and user-directory rules define them.
// Every result is an absolute path without a trailing '/' (the root stays "/"), or empty
// when it cannot be known. Nothing is cached: the environment is read on each call.

#include <string>
#include <vector>

namespace os
{

// $HOME when it is absolute, else the home folder of the user's account.
std::string HomeFolder();

// $XDG_CONFIG_HOME when it is absolute, else ~/.config.
std::string ConfigHome();

// The machine-wide configuration folders, most important first: the absolute entries of
// $XDG_CONFIG_DIRS, else /etc/xdg.
std::vector<std::string> ConfigFolders();

// The documents folder: $XDG_DOCUMENTS_DIR when it is absolute, else the entry of
// user-dirs.dirs in ConfigHome(), else ~/Documents.
std::string DocumentsFolder();

// The folder that holds path: "/a/b" gives "/a", "/a" gives "/", "a" gives ".".
std::string ParentFolder(const std::string& path);

// a + "/" + b, without a doubled '/' when a is the root or ends with '/'.
std::string JoinPath(const std::string& a, const std::string& b);

} // namespace os
