#pragma once
// The adapter's modules the tests load: the one around the test product and the effect's own.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace vst3test
{

inline std::vector<std::string> AdapterBundles()
{
    return {FIXTURE_BUNDLE, BRUSKO_BUNDLE};
}

// A test name from a bundle's folder name.
inline std::string BundleTestName(const ::testing::TestParamInfo<std::string>& info)
{
    std::string name;
    for (char c : info.param.substr(info.param.find_last_of('/') + 1))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

} // namespace vst3test
