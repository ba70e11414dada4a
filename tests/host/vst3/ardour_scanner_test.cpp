// An existing Linux host's view of the fixture bundle: Ardour's VST 3 scanner loads it in a
// process of its own and lists its class. Runs when the scanner is installed (Debian's ardour).

#include "tests/host/vst3/fixture/fixture_ids.h"

#include <gtest/gtest.h>

#include <glob.h>
#include <stdlib.h>

#include <cstdio>
#include <string>

namespace
{

std::string FindScanner()
{
    std::string found;
    glob_t matches;
    if (glob("/usr/lib/ardour*/ardour-vst3-scanner", 0, nullptr, &matches) == 0 && matches.gl_pathc > 0)
        found = matches.gl_pathv[matches.gl_pathc - 1];
    globfree(&matches);
    return found;
}

TEST(ArdourScanner, ListsTheClassWithNameVendorAndCategory)
{
    if (SANITIZED_BUILD) GTEST_SKIP() << "a sanitized module cannot load into an uninstrumented host";
    const std::string scanner = FindScanner();
    if (scanner.empty()) GTEST_SKIP() << "Ardour's VST 3 scanner is not installed";
    char cacheDir[] = "/tmp/vst3_ardour_scan_XXXXXX";
    ASSERT_NE(mkdtemp(cacheDir), nullptr);

    // The scanner finds its own libraries beside it; its cache goes to a folder of this test, and
    // -v prints the entry it writes there.
    const std::string folder = scanner.substr(0, scanner.find_last_of('/'));
    const std::string command = "LD_LIBRARY_PATH='" + folder + "' HOME='" + cacheDir + "' XDG_CACHE_HOME='" +
                                cacheDir + "' '" + scanner + "' -v -f '" FIXTURE_BUNDLE "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof(buffer), pipe))
        output += buffer;
    const int status = pclose(pipe);
    std::system(("rm -rf '" + std::string(cacheDir) + "'").c_str());

    EXPECT_EQ(status, 0) << output;
    for (const std::string& expected :
         {std::string("uid=\"7478694604030201D0C0B0A048713377\""),
          std::string("name=\"") + fixture::kClassName + "\"",
          std::string("vendor=\"") + fixture::kVendor + "\"", std::string("category=\"Fx|Test\""),
          std::string("n_inputs=\"2\""), std::string("n_outputs=\"2\"")})
        EXPECT_NE(output.find(expected), std::string::npos) << expected << "\n" << output;
}

} // namespace
