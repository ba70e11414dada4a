#include "os/module.h"

#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <mutex>
#include <unistd.h>

namespace os
{
namespace
{

// Any object of this library: its address tells the loader which file it came from.
const char kAnchor = 0;

} // namespace

std::string ModulePath()
{
    Dl_info info{};
    if (dladdr(&kAnchor, &info) != 0 && info.dli_fname != nullptr && info.dli_fname[0] != '\0')
    {
        if (info.dli_fname[0] == '/')
            return info.dli_fname;
        // A relative name (a program started by a relative path): make it absolute.
        char* resolved = realpath(info.dli_fname, nullptr);
        if (resolved != nullptr)
        {
            std::string path = resolved;
            free(resolved);
            return path;
        }
    }
    char buffer[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return std::string();
    return std::string(buffer, static_cast<size_t>(length));
}

void KeepModuleLoaded()
{
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       Dl_info info{};
                       if (dladdr(&kAnchor, &info) == 0 || info.dli_fname == nullptr)
                           return;
                       // Marking the loaded object "no delete" keeps it mapped whatever dlclose calls follow.
                       void* self = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
                       if (self != nullptr)
                           dlclose(self);
                   });
}

} // namespace os
