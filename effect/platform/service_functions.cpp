#include "effect/platform/service_functions.h"

#include "effect/platform/result_text.h"
#include "os/files.h"
#include "os/folders.h"
#include "os/locale_text.h"
#include "os/module.h"
#include "os/process.h"
#include "os/screen.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace Tovrik
{

bool RunCommandLine(const char* commandLine)
{
    std::vector<std::string> words = os::SplitCommandLine(commandLine);
    return !words.empty() && os::StartProgram(words);
}

bool OpenWithShell(const char* target)
{
    return target != nullptr && os::OpenWithDesktop(target);
}

void GetVirtualScreenSize(int32_t* width, int32_t* height)
{
    int32_t w = 0;
    int32_t h = 0;
    os::VirtualScreenSize(w, h);
    if (width != nullptr)
        *width = w;
    if (height != nullptr)
        *height = h;
}

bool GetSharedDocumentsFolder(char* out, size_t size)
{
    std::string documents = os::DocumentsFolder();
    if (documents.empty())
        return RefuseResult(out, size);
    // JoinPath adds the maker's folder also to a folder that ends in '/', without doubling it.
    return StoreResult(out, size, os::JoinPath(documents, kMakerFolder));
}

bool GetModulePath(char* out, size_t size)
{
    std::string path = os::ModulePath();
    return path.empty() ? RefuseResult(out, size) : StoreResult(out, size, path);
}

bool GetModuleDirectory(char* out, size_t size)
{
    std::string path = os::ModulePath();
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return RefuseResult(out, size);
    return StoreResult(out, size, slash == 0 ? std::string("/") : path.substr(0, slash));
}

bool MakeDirectories(const char* path)
{
    if (path == nullptr || strlen(path) > kMakeDirectoriesMaxLength)
        return false;
    const std::string text = path;
    size_t last = text.find_last_of('/');
    if (last == std::string::npos)
        return true;
    // Each prefix up to and including a '/'; one that exists already (or the root) is fine.
    for (size_t slash = text.find('/'); slash != std::string::npos; slash = text.find('/', slash + 1))
        os::CreateFolder(text.substr(0, slash + 1));
    return os::IsFolder(text.substr(0, last + 1));
}

bool FormatByteSize(char* out, size_t outSize, int64_t size)
{
    if (size < 1000)
        return StoreResult(out, outSize, os::FormatString("%lld b", static_cast<long long>(size)));
    static const char* const kUnits[] = {"kB", "MB", "GB", "TB", "PB", "EB"};
    size_t unit = 0;
    while (size >= 1048576)
    {
        size /= 1024;
        ++unit;
    }
    // An int64_t reaches at most the exabytes: 2^63 / 1024^5 is below 1048576.
    double x = static_cast<double>(size) * (1.0 / 1024.0);
    return StoreResult(out, outSize, os::FormatString(x >= 100.0 ? "%.0f %s" : "%.1f %s", x, kUnits[unit]));
}

bool ResolveShortcutPath(char* path, size_t size)
{
    if (path == nullptr || size == 0)
        return false;
    struct stat info;
    if (lstat(path, &info) != 0 || !S_ISLNK(info.st_mode))
        return false;
    char* resolved = realpath(path, nullptr);
    if (resolved == nullptr)
        return false;
    std::string target = resolved;
    free(resolved);
    if (os::IsFolder(target) && target.back() != '/')
        target += '/';
    if (target.size() >= size)
        return false;
    return StoreResult(path, size, target);
}

} // namespace Tovrik
