// An existing Linux host loads the test plug-in: Ardour's VST 2.4 scanner indexes it with
// the identity our layer hands out. Runs when the scanner is installed (Debian package
// ardour) and the plug-in is not built with sanitizers (the scanner has no sanitizer runtime).

#include "tests/host/common/ardour_scanner.h"
#include "tests/sdk/vst2/plugin/test_effect.h"

#include <gtest/gtest.h>

namespace
{

TEST(ArdourScanner, IndexesThePluginWithItsIdentity)
{
#ifdef PLUGINS_SANITIZED
    GTEST_SKIP() << "the scanner cannot load a library built with sanitizers";
#endif
    std::string scanner = testhost::FindArdourScanner("ardour-vst-scanner");
    if (scanner.empty())
        GTEST_SKIP() << "Ardour's VST scanner is not installed (Debian package ardour)";
    auto r = testhost::RunArdourScanner(scanner, TEST_VST2_PLUGIN);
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
