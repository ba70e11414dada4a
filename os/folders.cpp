#include "os/folders.h"

#include "os/files.h"
#include "os/split_text.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace os
{
namespace
{

constexpr size_t kUserDirsMaxSize = 64 * 1024;

std::string WithoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// The value of an environment variable when it is an absolute path, else empty.
std::string AbsoluteFromEnvironment(const char* name)
{
    const char* value = getenv(name);
    if (value == nullptr || value[0] != '/')
        return std::string();
    return WithoutTrailingSlashes(value);
}

// The value of one line of user-dirs.dirs, e.g. XDG_DOCUMENTS_DIR="$HOME/Documents":
// a double-quoted path, absolute or starting with $HOME, with '\' escaping the next character.
// As when the file is read by a shell, the last valid line of the key counts.
std::string UserDirsEntry(const std::string& text, const std::string& key, const std::string& home)
{
    std::string result;
    for (const std::string& line : SplitText(text, '\n'))
    {
        size_t at = line.find_first_not_of(" \t");
        if (at == std::string::npos || line.compare(at, key.size(), key) != 0)
            continue;
        at = line.find_first_not_of(" \t", at + key.size());
        if (at == std::string::npos || line[at] != '=')
            continue;
        at = line.find_first_not_of(" \t", at + 1);
        if (at == std::string::npos || line[at] != '"')
            continue;
        std::string value;
        bool closed = false;
        for (size_t i = at + 1; i < line.size(); ++i)
        {
            if (line[i] == '\\' && i + 1 < line.size())
                value += line[++i];
            else if (line[i] == '"')
            {
                closed = true;
                break;
            }
            else
                value += line[i];
        }
        if (!closed)
            continue;
        const std::string homePrefix = "$HOME";
        if (value.compare(0, homePrefix.size(), homePrefix) == 0 &&
            (value.size() == homePrefix.size() || value[homePrefix.size()] == '/'))
        {
            if (home.empty())
                continue;
            value = WithoutTrailingSlashes(home + value.substr(homePrefix.size()));
        }
        if (!value.empty() && value[0] == '/')
            result = WithoutTrailingSlashes(value);
    }
    return result;
}

} // namespace

std::string HomeFolder()
{
    std::string home = AbsoluteFromEnvironment("HOME");
    if (!home.empty())
        return home;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::string buffer(size > 0 ? static_cast<size_t>(size) : 16384, '\0');
    passwd entry;
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, &buffer[0], buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] == '/')
        return WithoutTrailingSlashes(found->pw_dir);
    return std::string();
}

std::string ConfigHome()
{
    std::string config = AbsoluteFromEnvironment("XDG_CONFIG_HOME");
    if (!config.empty())
        return config;
    std::string home = HomeFolder();
    return home.empty() ? std::string() : JoinPath(home, ".config");
}

std::vector<std::string> ConfigFolders()
{
    std::vector<std::string> folders;
    const char* list = getenv("XDG_CONFIG_DIRS");
    for (const std::string& folder : SplitText(list != nullptr ? list : "", ':'))
        if (!folder.empty() && folder[0] == '/')
            folders.push_back(WithoutTrailingSlashes(folder));
    if (folders.empty())
        folders.push_back("/etc/xdg");
    return folders;
}

std::string DocumentsFolder()
{
    std::string documents = AbsoluteFromEnvironment("XDG_DOCUMENTS_DIR");
    if (!documents.empty())
        return documents;
    std::string home = HomeFolder();
    std::string config = ConfigHome();
    std::string userDirs;
    if (!config.empty() &&
        ReadWholeFile(JoinPath(config, "user-dirs.dirs"), userDirs, kUserDirsMaxSize) == FileRead::Ok)
    {
        documents = UserDirsEntry(userDirs, "XDG_DOCUMENTS_DIR", home);
        if (!documents.empty())
            return documents;
    }
    return home.empty() ? std::string() : JoinPath(home, "Documents");
}

std::string ParentFolder(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string JoinPath(const std::string& a, const std::string& b)
{
    if (a.empty())
        return b;
    if (a.back() == '/')
        return a + b;
    return a + "/" + b;
}

} // namespace os
