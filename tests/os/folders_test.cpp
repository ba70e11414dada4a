#include "os/folders.h"

#include "tests/support/sandbox.h"

namespace
{

using Folders = testsupport::Sandbox;

TEST_F(Folders, ConfigHomeIgnoresARelativeSetting)
{
    EXPECT_EQ(Home() + "/.config", os::ConfigHome());
    SetEnv("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(Home() + "/.config", os::ConfigHome());
    SetEnv("XDG_CONFIG_HOME", std::nullopt);
    SetEnv("HOME", Home() + "/");
    EXPECT_EQ(Home() + "/.config", os::ConfigHome());
}

TEST_F(Folders, ConfigFoldersKeepOrderAndDefault)
{
    SetEnv("XDG_CONFIG_DIRS", "/first:relative::/second/");
    EXPECT_EQ((std::vector<std::string>{"/first", "/second"}), os::ConfigFolders());
    SetEnv("XDG_CONFIG_DIRS", std::nullopt);
    EXPECT_EQ(std::vector<std::string>{"/etc/xdg"}, os::ConfigFolders());
}

TEST_F(Folders, DocumentsFolderFollowsEnvironmentThenUserDirsThenDefault)
{
    EXPECT_EQ(Home() + "/Documents", os::DocumentsFolder());

    WriteText(Home() + "/.config/user-dirs.dirs", "# written by xdg-user-dirs-update\n"
                                                  "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                  "XDG_DOCUMENTS_DIR=\"$HOME/Old\"\n"
                                                  "XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Docs\\\"/\"\n");
    EXPECT_EQ(Home() + "/My \"Docs\"", os::DocumentsFolder()) << "the last line counts, quoting undone";

    WriteText(Home() + "/.config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"/srv/docs\"\n");
    EXPECT_EQ("/srv/docs", os::DocumentsFolder());

    WriteText(Home() + "/.config/user-dirs.dirs",
              "XDG_DOCUMENTS_DIR=\"relative\"\nXDG_DOCUMENTS_DIR=unquoted\n");
    EXPECT_EQ(Home() + "/Documents", os::DocumentsFolder()) << "invalid entries are ignored";

    SetEnv("XDG_DOCUMENTS_DIR", "/env/docs/");
    EXPECT_EQ("/env/docs", os::DocumentsFolder());
}

TEST(JoinPath, NeverDoublesTheSeparator)
{
    EXPECT_EQ("/a/b", os::JoinPath("/a", "b"));
    EXPECT_EQ("/a/b", os::JoinPath("/a/", "b"));
    EXPECT_EQ("/b", os::JoinPath("/", "b"));
    EXPECT_EQ("b", os::JoinPath("", "b"));
}

} // namespace

#include "os/split_text.h"

namespace
{

TEST(SplitText, KeepsEmptyParts)
{
    using Parts = std::vector<std::string>;
    EXPECT_EQ((Parts{"a", "", "b"}), os::SplitText("a::b", ':'));
    EXPECT_EQ((Parts{""}), os::SplitText("", ':'));
    EXPECT_EQ((Parts{"line", ""}), os::SplitText("line\n", '\n'));
}

TEST(ParentFolder, OfAbsoluteAndRelativePaths)
{
    EXPECT_EQ("/a", os::ParentFolder("/a/b"));
    EXPECT_EQ("/", os::ParentFolder("/a"));
    EXPECT_EQ(".", os::ParentFolder("a"));
}

} // namespace
