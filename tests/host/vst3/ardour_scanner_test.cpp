// An existing Linux host's view of the fixture bundle: Ardour's VST 3 scanner loads it in a
// process of its own and lists its class. Runs when the scanner is installed (Debian's ardour).

#include "tests/host/vst3/ardour_scanner.h"
#include "tests/host/vst3/fixture/fixture_ids.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

TEST(ArdourScanner, ListsTheClassWithNameVendorAndCategory)
{
    const std::string unavailable = vst3host::WhyArdourCannotScan(SANITIZED_BUILD);
    if (!unavailable.empty())
        GTEST_SKIP() << unavailable;
    std::string output;
    int status = -1;
    ASSERT_TRUE(vst3host::ScanWithArdour(FIXTURE_BUNDLE, &output, &status));
    EXPECT_EQ(status, 0) << output;
    for (const std::string& expected :
         {std::string("uid=\"7478694604030201D0C0B0A048713377\""),
          std::string("name=\"") + fixture::kClassName + "\"",
          std::string("vendor=\"") + fixture::kVendor + "\"", std::string("category=\"Fx|Test\""),
          std::string("n_inputs=\"2\""), std::string("n_outputs=\"2\"")})
        EXPECT_NE(output.find(expected), std::string::npos) << expected << "\n" << output;
}

} // namespace
