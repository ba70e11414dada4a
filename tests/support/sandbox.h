#pragma once
// A private world for tests that touch the user's folders, settings, dialogs or programs:
// a temporary folder with its own home, configuration folders and program folder, set in
// the environment for the test and restored afterwards. Nothing of the real user's files
// is read or changed.

#include "os/dialogs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace testsupport
{

class Sandbox : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "plugins-test-XXXXXX").string();
        ASSERT_NE(nullptr, mkdtemp(&pattern[0]));
        root_ = pattern;
        std::filesystem::create_directories(Home() + "/.config");
        std::filesystem::create_directories(MachineConfig());
        std::filesystem::create_directories(Bin());
        SetEnv("HOME", Home());
        SetEnv("XDG_CONFIG_HOME", Home() + "/.config");
        SetEnv("XDG_CONFIG_DIRS", MachineConfig());
        SetEnv("XDG_DOCUMENTS_DIR", std::nullopt);
        SetEnv("XDG_CURRENT_DESKTOP", std::nullopt);
        // Only the sandbox's own programs can be found, so no real dialog or browser opens.
        SetEnv("PATH", Bin());
        SetEnv("DISPLAY", std::nullopt);
        SetEnv("WAYLAND_DISPLAY", std::nullopt);
    }

    void TearDown() override
    {
        for (auto& [name, value] : saved_)
        {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        saved_.clear();
        std::error_code ignored;
        if (!root_.empty())
            std::filesystem::remove_all(root_, ignored);
    }

    // Sets (or, with nullopt, removes) a variable until the end of the test.
    void SetEnv(const std::string& name, const std::optional<std::string>& value)
    {
        if (saved_.find(name) == saved_.end())
        {
            const char* old = getenv(name.c_str());
            saved_[name] = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }

    const std::string& Root() const { return root_; }
    std::string Home() const { return root_ + "/home"; }
    std::string MachineConfig() const { return root_ + "/etc-xdg"; }
    std::string Bin() const { return root_ + "/bin"; }

    static void WriteText(const std::string& path, const std::string& text)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }

    static std::string ReadText(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // A program in the sandbox's PATH: a shell script with the given body.
    void AddProgram(const std::string& name, const std::string& body) const
    {
        std::string path = Bin() + "/" + name;
        WriteText(path, "#!/bin/sh\n" + body);
        chmod(path.c_str(), 0755);
    }

    // Waits until condition holds, for things that happen in another process; false after
    // a generous time (the test then fails: it is no measure of speed).
    static bool Eventually(const std::function<bool()>& condition)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

private:
    std::string root_;
    std::map<std::string, std::optional<std::string>> saved_;
};

// A sandbox whose dialogs are answered by the test: every dialog shown lands in asked_, and
// answer_ is the answer (Yes, OK) given to it.
class AnsweredSandbox : public Sandbox
{
protected:
    std::vector<os::DialogRequest> asked_;
    bool answer_ = true;

private:
    os::ScopedDialogHook hook_{[this](const os::DialogRequest& request)
                               {
                                   asked_.push_back(request);
                                   return answer_;
                               }};
};

} // namespace testsupport
