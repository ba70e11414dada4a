#include "os/process.h"

#include "tests/support/sandbox.h"

#include <fcntl.h>
#include <unistd.h>

namespace
{

using Words = std::vector<std::string>;

TEST(SplitCommandLine, SplitsAsAWindowsRuntimeDoes)
{
    const std::vector<std::pair<const char*, Words>> cases = {
        {"", {}},
        {"   \t ", {}},
        {"explorer /home/ann", {"explorer", "/home/ann"}},
        {"  a\t b  ", {"a", "b"}},
        {"prog \"two words\" x", {"prog", "two words", "x"}},
        {"prog a\"b c\"d", {"prog", "ab cd"}},
        {"prog \"\"", {"prog", ""}},
        {"prog \\\"quoted\\\"", {"prog", "\"quoted\""}},
        {"prog a\\\\\"b c\"", {"prog", "a\\b c"}},
        {"prog C:\\dir\\ x", {"prog", "C:\\dir\\", "x"}},
        {"prog \"unterminated text", {"prog", "unterminated text"}},
    };
    for (const auto& [line, words] : cases)
        EXPECT_EQ(words, os::SplitCommandLine(line)) << line;
    EXPECT_EQ(Words{}, os::SplitCommandLine(nullptr));
}

class Programs : public testsupport::Sandbox
{
protected:
    // A program that writes its arguments, one a line, to <name>.log.
    void AddRecorder(const std::string& name)
    {
        AddProgram(name, "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"" + Root() + "/" + name +
                             ".part\"; done\n/bin/mv \"" + Root() + "/" + name + ".part\" \"" + Root() + "/" +
                             name + ".log\"\n");
    }
    std::string WaitForLog(const std::string& name)
    {
        const std::string path = Root() + "/" + name + ".log";
        EXPECT_TRUE(Eventually([&] { return std::filesystem::exists(path); })) << name << " never ran";
        return ReadText(path);
    }
    static bool Reaped(pid_t pid) { return !std::filesystem::exists("/proc/" + std::to_string(pid)); }
};

TEST_F(Programs, FindProgramSearchesOnlyAbsoluteFolders)
{
    AddProgram("tool", "exit 0\n");
    EXPECT_EQ(Bin() + "/tool", os::FindProgram("tool"));
    EXPECT_EQ("", os::FindProgram("missing"));
    EXPECT_EQ(Bin() + "/tool", os::FindProgram(Bin() + "/tool"));

    WriteText(Bin() + "/plain", "not executable");
    EXPECT_EQ("", os::FindProgram("plain"));

    const std::string previous = std::filesystem::current_path().string();
    ASSERT_EQ(0, chdir(Bin().c_str()));
    SetEnv("PATH", ":.:bin");
    EXPECT_EQ("", os::FindProgram("tool")) << "the current folder is never searched";
    ASSERT_EQ(0, chdir(previous.c_str()));
}

TEST_F(Programs, StartProgramPassesArgumentsUntouchedAndReapsTheChild)
{
    AddRecorder("recorder");
    pid_t pid = 0;
    ASSERT_TRUE(os::StartProgram({"recorder", "two words", "$HOME", "; rm -rf /", ""}, &pid));
    EXPECT_EQ("two words\n$HOME\n; rm -rf /\n\n", WaitForLog("recorder"));
    EXPECT_TRUE(Eventually([&] { return Reaped(pid); })) << "the child stayed a zombie";

    EXPECT_FALSE(os::StartProgram({"missing-program"}));
    EXPECT_FALSE(os::StartProgram({}));
}

TEST_F(Programs, ChildrenInheritNoOpenFiles)
{
    int fd = open(Root().c_str(), O_RDONLY); // without O_CLOEXEC, as a careless host might
    ASSERT_GE(fd, 0);
    AddProgram("check", "[ -e /proc/self/fd/" + std::to_string(fd) + " ] && exit 1\nexit 0\n");
    EXPECT_EQ(0, os::RunProgramAndWait({"check"}));
    close(fd);
}

TEST_F(Programs, RunProgramAndWaitGivesTheExitStatus)
{
    AddProgram("seven", "exit 7\n");
    AddProgram("killed", "kill -9 $$\n");
    EXPECT_EQ(7, os::RunProgramAndWait({"seven"}));
    EXPECT_EQ(-1, os::RunProgramAndWait({"killed"}));
    EXPECT_EQ(-1, os::RunProgramAndWait({"missing-program"}));
}

TEST_F(Programs, RunProgramAndReadKeepsTheOutputUpToItsBound)
{
    AddProgram("answer", "printf 'two words\\n$HOME\\n'\nexit 3\n");
    std::string output = "stale";
    EXPECT_EQ(3, os::RunProgramAndRead({"answer"}, 100, output));
    EXPECT_EQ("two words\n$HOME\n", output);

    // Far more than the bound: refused whole, and the program does not hang on its pipe.
    AddProgram("flood", "i=0\nwhile [ $i -lt 2000 ]; do printf '%0100d\\n' 0; i=$((i+1)); done\nexit 0\n");
    output = "stale";
    EXPECT_EQ(-1, os::RunProgramAndRead({"flood"}, 1000, output));
    EXPECT_EQ("", output);
    EXPECT_EQ(0, os::RunProgramAndRead({"flood"}, 202000, output));
    EXPECT_EQ(202000u, output.size());
    EXPECT_EQ(-1, os::RunProgramAndRead({"missing-program"}, 100, output));
}

TEST_F(Programs, OpenWithDesktopHandsTheTargetAsOneArgument)
{
    AddRecorder("xdg-open");
    pid_t pid = 0;
    ASSERT_TRUE(os::OpenWithDesktop("/home/ann/My Presets", &pid));
    EXPECT_EQ("/home/ann/My Presets\n", WaitForLog("xdg-open"));
    EXPECT_TRUE(Eventually([&] { return Reaped(pid); }));
    std::filesystem::remove(Root() + "/xdg-open.log");

    ASSERT_TRUE(os::OpenWithDesktop("--help"));
    EXPECT_EQ("./--help\n", WaitForLog("xdg-open")) << "never read as an option";
    std::filesystem::remove(Root() + "/xdg-open.log");

    ASSERT_TRUE(os::OpenWithDesktop("https://example.org/?a=1&b=$2"));
    EXPECT_EQ("https://example.org/?a=1&b=$2\n", WaitForLog("xdg-open"));
    EXPECT_FALSE(os::OpenWithDesktop(""));
}

} // namespace
