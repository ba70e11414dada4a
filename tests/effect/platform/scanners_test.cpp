#include "effect/platform/scanners.h"

#include "tests/support/sandbox.h"

#include <set>
#include <sys/stat.h>

namespace
{

using Scanners = testsupport::Sandbox;

std::set<std::string> ScanAll(Tovrik::DirectoryScanner& scanner, size_t nameSize = 256)
{
    std::set<std::string> names;
    char name[300];
    int skipped = 0;
    while (Tovrik::DirectoryScannerNext(&scanner, name, nameSize))
    {
        if (name[0] == '\0')
            ++skipped;
        else
            names.insert(name);
    }
    names.insert("skipped:" + std::to_string(skipped));
    return names;
}

TEST_F(Scanners, PatternIgnoresOneTrailingSlash)
{
    Tovrik::DirectoryScanner scanner;
    Tovrik::DirectoryScannerOpen(&scanner, "/home/ann/Presets/");
    EXPECT_STREQ("/home/ann/Presets/*", scanner.pattern);
    Tovrik::DirectoryScannerOpen(&scanner, "/home/ann/Presets");
    EXPECT_STREQ("/home/ann/Presets/*", scanner.pattern);
    Tovrik::DirectoryScannerOpen(&scanner, nullptr);
    EXPECT_STREQ("*", scanner.pattern);
    Tovrik::DirectoryScannerOpen(&scanner, "/");
    EXPECT_STREQ("/*", scanner.pattern);
    Tovrik::DirectoryScannerOpen(&scanner, ("/" + std::string(Tovrik::kScanPatternSize, 'x')).c_str());
    EXPECT_STREQ("", scanner.pattern);
    char name[256];
    EXPECT_FALSE(Tovrik::DirectoryScannerNext(&scanner, name, sizeof name))
        << "an overlong folder is not listed";
}

TEST_F(Scanners, FolderEntriesComeWithASlashAndHiddenOnesEmpty)
{
    const std::string folder = Root() + "/Presets";
    std::filesystem::create_directories(folder + "/Bass");
    WriteText(folder + "/Lead.fxp", "x");
    WriteText(folder + "/back\\slash.fxp", "x");
    WriteText(folder + "/.hidden.fxp", "x");
    ASSERT_EQ(0, mkfifo((folder + "/pipe").c_str(), 0600));

    Tovrik::DirectoryScanner scanner;
    Tovrik::DirectoryScannerOpen(&scanner, (folder + "/").c_str());
    EXPECT_EQ((std::set<std::string>{"/.", "/..", "/Bass", "Lead.fxp", "back\\slash.fxp", "skipped:2"}),
              ScanAll(scanner));
    Tovrik::DirectoryScannerClose(&scanner);

    // Opened again, the scan starts over.
    Tovrik::DirectoryScannerOpen(&scanner, folder.c_str());
    EXPECT_EQ(6u, ScanAll(scanner).size());
    Tovrik::DirectoryScannerClose(&scanner);
}

TEST_F(Scanners, ANameThatDoesNotFitIsSkippedNotCut)
{
    const std::string folder = Root() + "/Presets";
    std::filesystem::create_directories(folder);
    WriteText(folder + "/" + std::string(20, 'n'), "x");
    Tovrik::DirectoryScanner scanner;
    Tovrik::DirectoryScannerOpen(&scanner, folder.c_str());
    EXPECT_EQ((std::set<std::string>{"/.", "/..", "skipped:1"}), ScanAll(scanner, 20));
}

TEST_F(Scanners, AMissingFolderEndsAtOnce)
{
    Tovrik::DirectoryScanner scanner;
    Tovrik::DirectoryScannerOpen(&scanner, (Root() + "/missing").c_str());
    char name[256] = "old";
    EXPECT_FALSE(Tovrik::DirectoryScannerNext(&scanner, name, sizeof name));
    EXPECT_STREQ("", name);
    Tovrik::DirectoryScannerClose(&scanner);
}

TEST(DriveScanner, ListsEveryVolumeOnceThenEnds)
{
    Tovrik::DriveScanner scanner;
    Tovrik::DriveScannerOpen(&scanner);
    ASSERT_NE(0u, scanner.mask);
    char name[512];
    char info[64];
    bool sawRoot = false;
    int drives = 0;
    for (int32_t kind; (kind = Tovrik::ListDrives(&scanner, name, sizeof name, info, sizeof info)) != 0;)
    {
        ++drives;
        EXPECT_GE(kind, Tovrik::kDriveOther);
        EXPECT_LE(kind, Tovrik::kDriveOptical);
        const std::string text = name;
        ASSERT_GT(text.size(), 3u);
        EXPECT_EQ(')', text.back()) << text;
        if (text.size() >= 4 && text.compare(text.size() - 4, 4, " (/)") == 0)
        {
            sawRoot = true;
            EXPECT_NE(std::string::npos, std::string(info).find(" free of ")) << info;
        }
        if (kind == Tovrik::kDriveFixed && text.find(" (") == 0)
            ADD_FAILURE() << "a fixed drive without a label is named Local Drive: " << text;
        ASSERT_LE(drives, 32);
    }
    EXPECT_TRUE(sawRoot);
    EXPECT_EQ(0u, scanner.mask);
    EXPECT_EQ(0, Tovrik::ListDrives(&scanner, name, sizeof name, nullptr, 0));

    Tovrik::DriveScannerOpen(&scanner);
    char tiny[2] = "x";
    EXPECT_NE(0, Tovrik::ListDrives(&scanner, tiny, sizeof tiny, nullptr, 0)) << "info may be left out";
    EXPECT_STREQ("", tiny) << "a name that does not fit is left empty";
}

} // namespace
