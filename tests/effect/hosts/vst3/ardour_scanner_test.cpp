// An existing Linux host's view of the adapter's modules: Ardour's VST 3 scanner loads each in a
// process of its own and lists the class. Runs when the scanner is installed (Debian's ardour).

#include "tests/effect/hosts/vst3/bundles.h"
#include "tests/host/vst3/ardour_scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

class ArdourScanner : public ::testing::TestWithParam<std::string>
{
};

TEST_P(ArdourScanner, ListsTheClassWithNameVendorAndCategory)
{
    const std::string unavailable = vst3host::WhyArdourCannotScan(SANITIZED_BUILD);
    if (!unavailable.empty())
        GTEST_SKIP() << unavailable;
    std::string output;
    int status = -1;
    ASSERT_TRUE(vst3host::ScanWithArdour(GetParam(), &output, &status));
    EXPECT_EQ(status, 0) << output;
    for (const char* expected :
         {"uid=\"78656D566258524B6F6B737248713377\"", "name=\"KRX brusko (32 Bit)\"",
          "vendor=\"Kestrune Sound / tuvenhelm Audio\"", "category=\"Fx\"", "version=\"1.0.0\"",
          "n_inputs=\"2\"", "n_outputs=\"2\"", "n_midi_inputs=\"0\""})
        EXPECT_NE(output.find(expected), std::string::npos) << expected << "\n" << output;
}

INSTANTIATE_TEST_SUITE_P(Bundles, ArdourScanner, ::testing::ValuesIn(vst3test::AdapterBundles()),
                         vst3test::BundleTestName);

} // namespace
