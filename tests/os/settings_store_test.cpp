#include "os/settings_store.h"

#include "tests/support/sandbox.h"

#include <algorithm>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

class SettingsStore : public testsupport::Sandbox
{
protected:
    std::string StorePath() const { return Home() + "/.config/KestrunePlugins/settings.ini"; }

    static int CountValues(const std::string& text)
    {
        int count = 0;
        for (size_t at = text.find("\nvalue"); at != std::string::npos; at = text.find("\nvalue", at + 1))
            ++count;
        return count;
    }
};

TEST_F(SettingsStore, StoresUnderTheUsersConfigFolder)
{
    EXPECT_EQ(StorePath(), os::UserSettings().Path());
    ASSERT_EQ(1u, os::MachineSettings().size());
    EXPECT_EQ(MachineConfig() + "/KestrunePlugins/settings.ini", os::MachineSettings()[0].Path());

    ASSERT_TRUE(os::UserSettings().Write("Software\\Kestrune\\brusko\\", "Folder", "/home/x"));
    EXPECT_EQ("# Settings of the Kestrune plug-ins, one [key path] per key.\n"
              "\n[Software\\Kestrune\\brusko]\nFolder=/home/x\n",
              ReadText(StorePath()));
    struct stat info;
    ASSERT_EQ(0, stat((Home() + "/.config/KestrunePlugins").c_str(), &info));
    EXPECT_EQ(0700u, info.st_mode & 0777);
}

TEST_F(SettingsStore, RoundTripsAwkwardNamesAndValues)
{
    const os::SettingsFile store = os::UserSettings();
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain", "value"},
        {"a=b", "x=y"},
        {"[looks like a key]", "line one\nline two\r\n"},
        {"#not a comment", "C:\\Presets\\"},
        {";nor this", "  blanks kept  "},
        {"", "the unnamed value"},
        {"back\\slash\\", "ends in \\"},
        {"empty", ""},
    };
    for (const auto& [name, value] : cases)
        ASSERT_TRUE(store.Write("Software\\A\\B\\", name.c_str(), value.c_str())) << name;
    for (const auto& [name, value] : cases)
    {
        std::string read;
        ASSERT_TRUE(store.Read("Software\\A\\B\\", name.c_str(), read)) << name;
        EXPECT_EQ(value, read) << name;
    }
}

TEST_F(SettingsStore, KeysAndNamesMatchAsInTheRegistry)
{
    const os::SettingsFile store = os::UserSettings();
    ASSERT_TRUE(store.Write("Software\\Maker\\Product\\", "Path", "one"));
    ASSERT_TRUE(store.Write("software\\\\maker\\product", "PATH", "two")) << "replaces the same value";
    std::string value;
    ASSERT_TRUE(store.Read("SOFTWARE\\Maker\\Product", "path", value));
    EXPECT_EQ("two", value);
    const std::string text = ReadText(StorePath());
    EXPECT_EQ(std::string::npos, text.find("=one"));
    EXPECT_EQ(1u, std::count(text.begin(), text.end(), '='));
    EXPECT_EQ(std::string::npos, text.find("[software")) << "the key keeps the spelling it was made with";

    EXPECT_FALSE(store.Read("Software\\Maker\\Other", "Path", value));
    EXPECT_FALSE(store.Read("Software\\Maker\\Product", "Missing", value));
    EXPECT_EQ("two", value) << "a missing value leaves the output alone";
    EXPECT_FALSE(store.Write("Software\\Bad\nKey", "x", "y"));
    EXPECT_FALSE(store.Write("Software\\Key", nullptr, "y"));
    EXPECT_FALSE(os::SettingsFile("").Write("Software\\Key", "x", "y"));
}

TEST_F(SettingsStore, ReadsFilesEditedByHand)
{
    std::filesystem::create_directories(Home() + "/.config/KestrunePlugins");
    WriteText(StorePath(), "; comment\r\n[Software\\X]\r\nName=Value\r\nno equals sign\r\n[broken\r\n"
                           "Orphan=kept under the last good key\r\n");
    std::string value;
    ASSERT_TRUE(os::UserSettings().Read("Software\\X", "Name", value));
    EXPECT_EQ("Value", value);
    EXPECT_TRUE(os::UserSettings().Read("Software\\X", "Orphan", value));
}

TEST_F(SettingsStore, AFileThatCannotBeReadIsNeverReplaced)
{
    std::filesystem::create_directories(StorePath()); // a folder where the file should be
    EXPECT_FALSE(os::UserSettings().Write("Software\\X", "Name", "Value"));
    EXPECT_TRUE(std::filesystem::is_directory(StorePath()));
}

TEST_F(SettingsStore, ConcurrentWritersNeitherTearNorLoseValues)
{
    constexpr int kWriters = 2;
    constexpr int kValuesEach = 150;
    ASSERT_TRUE(os::UserSettings().Write("Software\\Race", "start", "1"));

    pid_t children[kWriters];
    for (int w = 0; w < kWriters; ++w)
    {
        children[w] = fork();
        ASSERT_GE(children[w], 0);
        if (children[w] == 0)
        {
            bool ok = true;
            for (int i = 0; i < kValuesEach; ++i)
            {
                std::string name = "value-" + std::to_string(w) + "-" + std::to_string(i);
                ok = os::UserSettings().Write("Software\\Race", name.c_str(),
                                              std::string(200, 'a' + w).c_str()) &&
                     ok;
            }
            _exit(ok ? 0 : 1);
        }
    }

    // Meanwhile every look at the file must show a whole file that never loses a value.
    int lastCount = 0;
    int statuses[kWriters] = {-1, -1};
    int running = kWriters;
    while (running > 0)
    {
        std::string text = ReadText(StorePath());
        ASSERT_EQ(0u, text.rfind("# Settings", 0)) << text.substr(0, 40);
        ASSERT_EQ('\n', text.back());
        int count = CountValues(text);
        ASSERT_GE(count, lastCount);
        lastCount = count;
        running = 0;
        for (int w = 0; w < kWriters; ++w)
            if (statuses[w] == -1 && waitpid(children[w], &statuses[w], WNOHANG) == 0)
            {
                statuses[w] = -1;
                ++running;
            }
    }
    for (int status : statuses)
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "every write succeeded";
    EXPECT_EQ(kWriters * kValuesEach, CountValues(ReadText(StorePath())));
    std::string value;
    EXPECT_TRUE(os::UserSettings().Read("Software\\Race", "value-1-149", value));
    EXPECT_EQ(std::string(200, 'b'), value);

    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Home() + "/.config/KestrunePlugins"))
        files += entry.path().filename() != "settings.ini.lock";
    EXPECT_EQ(1, files) << "no temporary file may stay behind";
}

} // namespace
