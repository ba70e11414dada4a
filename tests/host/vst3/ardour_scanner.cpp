#include "tests/host/vst3/ardour_scanner.h"

#include <glob.h>
#include <stdlib.h>

#include <cstdio>

namespace vst3host
{

std::string FindArdourVst3Scanner()
{
    std::string found;
    glob_t matches;
    if (glob("/usr/lib/ardour*/ardour-vst3-scanner", 0, nullptr, &matches) == 0 && matches.gl_pathc > 0)
        found = matches.gl_pathv[matches.gl_pathc - 1];
    globfree(&matches);
    return found;
}

std::string WhyArdourCannotScan(bool sanitizedBuild)
{
    if (sanitizedBuild)
        return "a sanitized module cannot load into an uninstrumented host";
    if (FindArdourVst3Scanner().empty())
        return "Ardour's VST 3 scanner is not installed";
    return "";
}

bool ScanWithArdour(const std::string& bundle, std::string* output, int* status)
{
    const std::string scanner = FindArdourVst3Scanner();
    char cacheDir[] = "/tmp/vst3_ardour_scan_XXXXXX";
    if (scanner.empty() || !mkdtemp(cacheDir))
        return false;
    // The scanner finds its own libraries beside it; its cache goes to the folder made here, and
    // -v prints the entry it writes there.
    const std::string folder = scanner.substr(0, scanner.find_last_of('/'));
    const std::string command = "LD_LIBRARY_PATH='" + folder + "' HOME='" + cacheDir + "' XDG_CACHE_HOME='" +
                                cacheDir + "' '" + scanner + "' -v -f '" + bundle + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    bool ran = pipe != nullptr;
    if (pipe)
    {
        char buffer[512];
        while (std::fgets(buffer, sizeof(buffer), pipe))
            *output += buffer;
        *status = pclose(pipe);
    }
    std::system(("rm -rf '" + std::string(cacheDir) + "'").c_str());
    return ran;
}

} // namespace vst3host
