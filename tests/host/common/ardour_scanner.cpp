#include "tests/host/common/ardour_scanner.h"

#include <filesystem>
#include <glob.h>
#include <unistd.h>

namespace testhost
{

std::string FindArdourScanner(const std::string& program)
{
    glob_t found{};
    std::string path;
    const std::string pattern = "/usr/lib/ardour*/" + program;
    if (glob(pattern.c_str(), 0, nullptr, &found) == 0 && found.gl_pathc > 0)
        path = found.gl_pathv[found.gl_pathc - 1];
    globfree(&found);
    return path;
}

ProcessResult RunArdourScanner(const std::string& scanner, const std::string& plugin)
{
    namespace fs = std::filesystem;
    std::error_code ignored;
    const fs::path home = fs::temp_directory_path(ignored) / ("ardour_scan_" + std::to_string(getpid()));
    fs::create_directories(home, ignored);
    // The scanner writes its cache below the home folder: keep it in a folder of our own.
    ProcessResult result = RunProcess({scanner, "-v", "-f", plugin}, 120.0,
                                      {"HOME=" + home.string(), "XDG_CACHE_HOME=" + (home / "cache").string(),
                                       "LD_LIBRARY_PATH=" + fs::path(scanner).parent_path().string()});
    fs::remove_all(home, ignored);
    return result;
}

} // namespace testhost
