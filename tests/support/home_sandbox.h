#pragma once
// A home of its own for a whole test program that opens the effect's editor: the editor finds
// (and makes) its preset folder in the documents folder at its first open, and that must never
// be the real user's. Including this header is enough: the program's environment points HOME and
// the XDG folders at a temporary folder before the first test and removes it after the last.
// Tests that want a world of their own per test still use Sandbox (sandbox.h) on top.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace testsupport
{

class HomeSandbox : public ::testing::Environment
{
public:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "plugins-home-XXXXXX").string();
        ASSERT_NE(nullptr, mkdtemp(&pattern[0]));
        root_ = pattern;
        std::filesystem::create_directories(root_ + "/.config");
        setenv("HOME", root_.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root_ + "/.config").c_str(), 1);
        unsetenv("XDG_DOCUMENTS_DIR");
    }

    void TearDown() override
    {
        std::error_code ignored;
        if (!root_.empty())
            std::filesystem::remove_all(root_, ignored);
    }

private:
    std::string root_;
};

inline ::testing::Environment* const kHomeSandbox = ::testing::AddGlobalTestEnvironment(new HomeSandbox);

} // namespace testsupport
