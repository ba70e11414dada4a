#include "effect/platform/service_functions.h"

#include "tests/support/sandbox.h"

#include <climits>
#include <clocale>
#include <cstring>

namespace
{

struct ByteSize
{
    int64_t size;
    const char* text;
};

TEST(FormatByteSize, ChangesUnitsAtTheirBoundaries)
{
    const ByteSize cases[] = {
        {0, "0 b"},
        {-5, "-5 b"},
        {INT64_MIN, "-9223372036854775808 b"},
        {999, "999 b"},
        {1000, "1.0 kB"},
        {1024, "1.0 kB"},
        {1536, "1.5 kB"},
        {102348, "99.9 kB"},
        {102400, "100 kB"},
        {1024000, "1000 kB"},
        {1048575, "1024 kB"},
        {1048576, "1.0 MB"},
        {1073741824, "1.0 GB"},
        {12LL * 1073741824 + 1, "12.0 GB"},
        {1LL << 40, "1.0 TB"},
        {1LL << 50, "1.0 PB"},
        {1LL << 60, "1.0 EB"},
        {INT64_MAX, "8.0 EB"},
    };
    for (const ByteSize& c : cases)
    {
        char text[32];
        ASSERT_TRUE(Tovrik::FormatByteSize(text, sizeof text, c.size)) << c.size;
        EXPECT_STREQ(c.text, text) << c.size;
    }
    char small[5] = "old";
    EXPECT_FALSE(Tovrik::FormatByteSize(small, sizeof small, 1000));
    EXPECT_STREQ("", small);
}

TEST(FormatByteSize, WritesAPointUnderACommaLocale)
{
    const std::string previous = setlocale(LC_NUMERIC, nullptr);
    if (setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "de_DE.UTF-8 is not installed (the test command installs it)";
    char text[32];
    Tovrik::FormatByteSize(text, sizeof text, 1536);
    setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_STREQ("1.5 kB", text);
}

using Services = testsupport::Sandbox;

TEST_F(Services, MakeDirectoriesCreatesEveryFolderBeforeTheLastSlash)
{
    const std::string base = Root() + "/presets";
    EXPECT_TRUE(Tovrik::MakeDirectories((base + "/a/b/c").c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(base + "/a/b"));
    EXPECT_FALSE(std::filesystem::exists(base + "/a/b/c")) << "the part after the last '/' is a file name";

    EXPECT_TRUE(Tovrik::MakeDirectories((base + "/x/y/z/").c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(base + "/x/y/z"));
    EXPECT_TRUE(Tovrik::MakeDirectories((base + "/x/y/z/").c_str())) << "existing folders are fine";

    const std::string previous = std::filesystem::current_path().string();
    ASSERT_EQ(0, chdir(Root().c_str()));
    EXPECT_TRUE(Tovrik::MakeDirectories("plain"));
    EXPECT_TRUE(Tovrik::MakeDirectories("relative\\name\\"));
    ASSERT_EQ(0, chdir(previous.c_str()));
    EXPECT_FALSE(std::filesystem::exists(Root() + "/plain"));
    EXPECT_FALSE(std::filesystem::exists(Root() + "/relative")) << "'\\' is part of a Linux name";

    WriteText(Root() + "/file", "x");
    EXPECT_FALSE(Tovrik::MakeDirectories((Root() + "/file/sub/").c_str()));
    EXPECT_FALSE(Tovrik::MakeDirectories(nullptr));
}

TEST_F(Services, MakeDirectoriesRefusesAnOverlongPathWhole)
{
    std::string path = Root() + "/";
    while (path.size() < Tovrik::kMakeDirectoriesMaxLength)
        path += "d/";
    path.resize(Tovrik::kMakeDirectoriesMaxLength);
    EXPECT_TRUE(Tovrik::MakeDirectories(path.c_str()));
    EXPECT_FALSE(Tovrik::MakeDirectories((Root() + "/other/" + path.substr(Root().size())).c_str()));
    EXPECT_FALSE(std::filesystem::exists(Root() + "/other")) << "no part of it was created";
}

TEST_F(Services, SharedDocumentsFolderEndsInTheMakersFolder)
{
    char out[256];
    ASSERT_TRUE(Tovrik::GetSharedDocumentsFolder(out, sizeof out));
    EXPECT_EQ(Home() + "/Documents/Kestrune", out);

    SetEnv("XDG_DOCUMENTS_DIR", Root() + "/docs/");
    ASSERT_TRUE(Tovrik::GetSharedDocumentsFolder(out, sizeof out));
    EXPECT_EQ(Root() + "/docs/Kestrune", out) << "a trailing '/' must not lose the maker's folder";

    SetEnv("XDG_DOCUMENTS_DIR", "/");
    ASSERT_TRUE(Tovrik::GetSharedDocumentsFolder(out, sizeof out));
    EXPECT_STREQ("/Kestrune", out);

    char small[8] = "old";
    EXPECT_FALSE(Tovrik::GetSharedDocumentsFolder(small, sizeof small));
    EXPECT_STREQ("", small);
}

TEST_F(Services, ModulePathAndDirectory)
{
    char path[4096];
    char folder[4096];
    ASSERT_TRUE(Tovrik::GetModulePath(path, sizeof path));
    ASSERT_TRUE(Tovrik::GetModuleDirectory(folder, sizeof folder));
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
    EXPECT_EQ(std::filesystem::path(path).parent_path().string(), folder);
    EXPECT_NE('/', folder[strlen(folder) - 1]);

    char small[4] = "old";
    EXPECT_FALSE(Tovrik::GetModulePath(small, sizeof small));
    EXPECT_STREQ("", small);
}

TEST_F(Services, RunCommandLineStartsTheProgramWithItsWords)
{
    AddProgram("recorder", "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"" + Root() +
                               "/part\"; done\n/bin/mv \"" + Root() + "/part\" \"" + Root() + "/log\"\n");
    ASSERT_TRUE(Tovrik::RunCommandLine("recorder \"/home/ann/My Presets\" plain $HOME;id"));
    ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(Root() + "/log"); }));
    EXPECT_EQ("/home/ann/My Presets\nplain\n$HOME;id\n", ReadText(Root() + "/log"));

    EXPECT_FALSE(Tovrik::RunCommandLine(""));
    EXPECT_FALSE(Tovrik::RunCommandLine(nullptr));
    EXPECT_FALSE(Tovrik::RunCommandLine("no-such-program arg"));
}

TEST_F(Services, OpenWithShellHandsTheTargetToTheDesktop)
{
    AddProgram("xdg-open", "printf '%s' \"$1\" > \"" + Root() + "/part\"\n/bin/mv \"" + Root() +
                               "/part\" \"" + Root() + "/log\"\n");
    ASSERT_TRUE(Tovrik::OpenWithShell("-preset folder"));
    ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(Root() + "/log"); }));
    EXPECT_EQ("./-preset folder", ReadText(Root() + "/log"));
    EXPECT_FALSE(Tovrik::OpenWithShell(nullptr));

    SetEnv("PATH", Root() + "/empty");
    EXPECT_FALSE(Tovrik::OpenWithShell("/tmp")) << "no desktop handler";
}

TEST_F(Services, VirtualScreenIsEmptyWithoutADisplay)
{
    int32_t width = -1;
    int32_t height = -1;
    Tovrik::GetVirtualScreenSize(&width, &height);
    EXPECT_EQ(0, width);
    EXPECT_EQ(0, height);
    Tovrik::GetVirtualScreenSize(nullptr, nullptr);
}

TEST_F(Services, ResolveShortcutPathFollowsSymbolicLinks)
{
    std::filesystem::create_directories(Root() + "/target folder");
    WriteText(Root() + "/file.fxp", "x");
    std::filesystem::create_symlink(Root() + "/target folder", Root() + "/to-folder");
    std::filesystem::create_symlink("file.fxp", Root() + "/to-file");
    std::filesystem::create_symlink("to-file", Root() + "/to-link");
    std::filesystem::create_symlink("missing", Root() + "/dangling");

    char path[1024];
    strcpy(path, (Root() + "/to-folder").c_str());
    ASSERT_TRUE(Tovrik::ResolveShortcutPath(path, sizeof path));
    EXPECT_EQ(std::filesystem::canonical(Root()).string() + "/target folder/", path);

    strcpy(path, (Root() + "/to-link").c_str());
    ASSERT_TRUE(Tovrik::ResolveShortcutPath(path, sizeof path));
    EXPECT_EQ(std::filesystem::canonical(Root()).string() + "/file.fxp", path);

    for (const char* name : {"/file.fxp", "/dangling", "/missing"})
    {
        const std::string original = Root() + name;
        strcpy(path, original.c_str());
        EXPECT_FALSE(Tovrik::ResolveShortcutPath(path, sizeof path)) << name;
        EXPECT_EQ(original, path) << "left unchanged";
    }

    strcpy(path, (Root() + "/to-folder").c_str());
    const size_t tight = strlen(path) + 1;
    EXPECT_FALSE(Tovrik::ResolveShortcutPath(path, tight)) << "the target does not fit";
    EXPECT_EQ(Root() + "/to-folder", path);
}

} // namespace
