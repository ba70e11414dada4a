#include "effect/platform/path_functions.h"

#include "os/dialogs.h"
#include "tests/support/sandbox.h"

#include <cstring>
#include <vector>

namespace
{

struct Split
{
    const char* path;
    const char* drive;
    const char* folder;
    const char* name;
    const char* extension;
};

TEST(SplitPath, TakesPathsApart)
{
    const Split cases[] = {
        {"C:/Presets/Bass.fxp", "C:", "/Presets/", "Bass", ".fxp"},
        {"Bass", "", "", "Bass", ""},
        {"a.b/c", "", "a.b/", "c", ""},
        {"D:", "D:", "", "", ""},
        {"", "", "", "", ""},
        {"/home/ann/Presets/Deep Bass.v2.bruskoPreset", "", "/home/ann/Presets/", "Deep Bass.v2",
         ".bruskoPreset"},
        {"archive.tar.gz", "", "", "archive.tar", ".gz"},
        {"folder/", "", "folder/", "", ""},
        {"/a/b.", "", "/a/", "b", "."},
        {".hidden", "", "", "", ".hidden"},
        {"C:\\Presets\\Lead.fxp", "C:", "\\Presets\\", "Lead", ".fxp"},
        {"mixed\\and/seps\\name.x", "", "mixed\\and/seps\\", "name", ".x"},
        {"x/file.txt:stream", "", "x/", "file", ".txt:stream"},
        {"x/file:stream", "", "x/", "file", ":stream"},
    };
    for (const Split& c : cases)
    {
        char drive[8], folder[64], name[64], extension[32];
        ASSERT_TRUE(Tovrik::SplitPath(c.path, drive, sizeof drive, folder, sizeof folder, name, sizeof name,
                                      extension, sizeof extension))
            << c.path;
        EXPECT_STREQ(c.drive, drive) << c.path;
        EXPECT_STREQ(c.folder, folder) << c.path;
        EXPECT_STREQ(c.name, name) << c.path;
        EXPECT_STREQ(c.extension, extension) << c.path;
    }
}

TEST(SplitPath, GivesOnlyWhatIsAskedAndRefusesWhatDoesNotFit)
{
    char name[8];
    EXPECT_TRUE(Tovrik::SplitPath("/p/Bass.fxp", nullptr, 0, nullptr, 0, name, sizeof name, nullptr, 0));
    EXPECT_STREQ("Bass", name);

    char folder[4] = "old";
    char extension[8] = "old";
    EXPECT_FALSE(Tovrik::SplitPath("/long/Bass.fxp", nullptr, 0, folder, sizeof folder, nullptr, 0, extension,
                                   sizeof extension));
    EXPECT_STREQ("", folder);
    EXPECT_STREQ("", extension) << "no part is given when one does not fit";
    EXPECT_TRUE(Tovrik::SplitPath(nullptr, nullptr, 0, nullptr, 0, name, sizeof name, nullptr, 0));
    EXPECT_STREQ("", name);
}

TEST(PathBuffers, HoldTheLastResultAndRefuseLongOnes)
{
    EXPECT_STREQ("C:/Presets/", Tovrik::GetPathDirectory("C:/Presets/Bass.fxp"));
    EXPECT_STREQ(".fxp", Tovrik::GetPathExtension("C:/Presets/Bass.fxp"));
    const char* name = Tovrik::GetPathName("C:/Presets/Bass.fxp");
    EXPECT_STREQ("Bass", name);
    EXPECT_EQ(name, Tovrik::GetPathName("Lead")) << "one buffer, overwritten by the next call";
    EXPECT_STREQ("Lead", name);

    const std::string longFolder = "/" + std::string(300, 'f') + "/";
    EXPECT_STREQ("", Tovrik::GetPathDirectory((longFolder + "Bass.fxp").c_str()));
    EXPECT_STREQ("Bass", Tovrik::GetPathName((longFolder + "Bass.fxp").c_str()));
    const std::string exactly255 = std::string(255, 'n');
    EXPECT_EQ(exactly255, Tovrik::GetPathName(exactly255.c_str()));
    EXPECT_STREQ("", Tovrik::GetPathName((exactly255 + "n").c_str()));
}

using FileFunctions = testsupport::AnsweredSandbox;

TEST_F(FileFunctions, FileLengthCountsFromThePositionAndKeepsIt)
{
    const std::string path = Root() + "/data";
    WriteText(path, std::string(100000, 'x'));
    FILE* file = fopen(path.c_str(), "rb");
    ASSERT_NE(nullptr, file);
    EXPECT_EQ(100000, Tovrik::GetFileLength(file));
    ASSERT_EQ(0, fseek(file, 99990, SEEK_SET));
    EXPECT_EQ(10, Tovrik::GetFileLength(file));
    EXPECT_EQ(99990, ftell(file));
    char byte = 0;
    EXPECT_EQ(1u, fread(&byte, 1, 1, file)) << "the stream is still readable";
    fclose(file);
    EXPECT_EQ(0, Tovrik::GetFileLength(nullptr));
}

TEST_F(FileFunctions, WritesReadsAndAppends)
{
    const std::string path = Root() + "/out.bin";
    EXPECT_TRUE(Tovrik::WriteFileBytes(path.c_str(), "abc", 3));
    EXPECT_TRUE(Tovrik::WriteFileBytes(path.c_str(), "de", 2));
    EXPECT_EQ("de", ReadText(path)) << "the file is truncated first";
    EXPECT_TRUE(Tovrik::FileExists(path.c_str()));
    EXPECT_FALSE(Tovrik::FileExists(Root().c_str())) << "a folder is no file";
    EXPECT_FALSE(Tovrik::FileExists((Root() + "/missing").c_str()));
    EXPECT_FALSE(Tovrik::WriteFileBytes((Root() + "/missing/x").c_str(), "a", 1));
    EXPECT_FALSE(Tovrik::WriteFileBytes("/dev/full", "a", 1)) << "a full disk is a failure";

    const std::string log = Root() + "/log.txt";
    EXPECT_FALSE(Tovrik::AppendTextToFile(log.c_str(), ""));
    EXPECT_FALSE(std::filesystem::exists(log)) << "an empty text creates nothing";
    EXPECT_TRUE(Tovrik::AppendTextToFile(log.c_str(), "one "));
    EXPECT_TRUE(Tovrik::AppendTextToFile(log.c_str(), "two"));
    EXPECT_EQ("one two", ReadText(log));
}

TEST_F(FileFunctions, ConfirmDeleteAsksWithNameAndPath)
{
    const std::string path = Root() + "/100%s Bass.fxp";
    EXPECT_TRUE(Tovrik::ConfirmDelete(path.c_str()));
    answer_ = false;
    EXPECT_FALSE(Tovrik::ConfirmDelete(path.c_str()));
    ASSERT_EQ(2u, asked_.size());
    EXPECT_EQ(os::DialogKind::YesNo, asked_[0].kind);
    EXPECT_EQ("Warning!", asked_[0].caption);
    // The path's '%' is text, not a format.
    EXPECT_EQ(("Do you really want to delete \"100%s Bass\" ?\n(" + path + ")").substr(0, 255),
              asked_[0].text);
}

TEST_F(FileFunctions, TheQuestionsShareTheNameBuffer)
{
    const char* name = Tovrik::GetPathName("/p/First.fxp");
    Tovrik::ConfirmDelete("/p/Second.fxp");
    EXPECT_STREQ("Second", name);
}

TEST_F(FileFunctions, ConfirmOverwriteAsksOnlyForAnExistingFile)
{
    const std::string path = Root() + "/Preset.fxp";
    answer_ = false;
    EXPECT_TRUE(Tovrik::ConfirmOverwrite(path.c_str()));
    EXPECT_TRUE(asked_.empty());

    WriteText(path, "x");
    EXPECT_FALSE(Tovrik::ConfirmOverwrite(path.c_str()));
    ASSERT_EQ(1u, asked_.size());
    EXPECT_EQ("Preset Exists", asked_[0].caption);
    EXPECT_EQ("File \"Preset\" alread Exists, overwrite ?\n(" + path + ")", asked_[0].text);
    answer_ = true;
    EXPECT_TRUE(Tovrik::ConfirmOverwrite(path.c_str()));
}

using Unanswered = testsupport::Sandbox;

TEST_F(Unanswered, WithoutADesktopNothingIsDeletedOrOverwritten)
{
    const std::string path = Root() + "/Preset.fxp";
    WriteText(path, "x");
    EXPECT_FALSE(Tovrik::ConfirmDelete(path.c_str()));
    EXPECT_FALSE(Tovrik::ConfirmOverwrite(path.c_str()));
}

} // namespace
