// An existing Linux host loads the test plug-in: Ardour's VST 2.4 scanner indexes it with
// the identity our layer hands out. Runs when the scanner is installed (Debian package
// ardour) and the plug-in is not built with sanitizers (the scanner has no sanitizer runtime).

#include "tests/host/common/process_runner.h"
#include "tests/sdk/vst2/plugin/test_effect.h"

#include <filesystem>
#include <glob.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace
{

std::string FindScanner()
{
    glob_t found{};
    std::string path;
    if (glob("/usr/lib/ardour*/ardour-vst-scanner", 0, nullptr, &found) == 0 && found.gl_pathc > 0)
        path = found.gl_pathv[found.gl_pathc - 1];
    globfree(&found);
    return path;
}

TEST(ArdourScanner, IndexesThePluginWithItsIdentity)
{
#ifdef PLUGINS_SANITIZED
    GTEST_SKIP() << "the scanner cannot load a library built with sanitizers";
#endif
    std::string scanner = FindScanner();
    if (scanner.empty()) GTEST_SKIP() << "Ardour's VST scanner is not installed (Debian package ardour)";
    namespace fs = std::filesystem;
    fs::path home = fs::temp_directory_path() / ("vst2_ardour_scan_" + std::to_string(getpid()));
    fs::create_directories(home);
    // The scanner writes its cache below the home folder: keep it in a folder of our own.
    auto r = testhost::RunProcess({scanner, "-v", "-f", TEST_VST2_PLUGIN}, 120.0,
                                  {"HOME=" + home.string(), "XDG_CACHE_HOME=" + (home / "cache").string(),
                                   "LD_LIBRARY_PATH=" + fs::path(scanner).parent_path().string()});
    fs::remove_all(home);
    ASSERT_EQ(0, r.exitCode) << r.output << r.errors;
    std::string name = std::string(vst2test::kEffectName).substr(0, 32);
    std::string vendor = std::string(vst2test::kVendor).substr(0, 64);
    for (const std::string& part :
         {"id=\"" + std::to_string(vst2test::kUniqueId) + "\"", "name=\"" + name + "\"",
          "creator=\"" + vendor + "\"", std::string("n_inputs=\"2\""), std::string("n_outputs=\"2\""),
          std::string("can_process_replace=\"1\""), std::string("has_editor=\"1\"")})
        EXPECT_NE(std::string::npos, r.output.find(part)) << part << "\n" << r.output;
}

} // namespace
