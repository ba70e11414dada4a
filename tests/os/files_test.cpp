#include "os/files.h"

#include "tests/support/sandbox.h"

#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

using Files = testsupport::Sandbox;

TEST_F(Files, CreateFoldersMakesEveryMissingLevel)
{
    const std::string deep = Root() + "/a/b/c";
    EXPECT_TRUE(os::CreateFolders(deep));
    EXPECT_TRUE(os::IsFolder(Root() + "/a/b"));
    EXPECT_TRUE(os::IsFolder(deep));
    EXPECT_TRUE(os::CreateFolders(deep)) << "existing folders are fine";
    EXPECT_TRUE(os::CreateFolder(deep));

    WriteText(Root() + "/file", "x");
    EXPECT_FALSE(os::CreateFolder(Root() + "/file"));
    EXPECT_FALSE(os::CreateFolders(Root() + "/file/below"));
    EXPECT_FALSE(os::CreateFolder(""));
}

TEST_F(Files, RemoveTakesFilesAndEmptyFoldersOnly)
{
    os::CreateFolders(Root() + "/full/inner");
    WriteText(Root() + "/f", "x");
    EXPECT_FALSE(os::RemoveFolder(Root() + "/full"));
    EXPECT_TRUE(os::RemoveFolder(Root() + "/full/inner"));
    EXPECT_TRUE(os::RemoveFile(Root() + "/f"));
    EXPECT_FALSE(os::RemoveFile(Root() + "/f"));
}

TEST_F(Files, ReadableFileIsNeitherFolderNorMissing)
{
    WriteText(Root() + "/f", "x");
    EXPECT_TRUE(os::IsReadableFile(Root() + "/f"));
    EXPECT_FALSE(os::IsReadableFile(Root()));
    EXPECT_FALSE(os::IsReadableFile(Root() + "/missing"));
    // A named pipe without a writer must not block the caller.
    ASSERT_EQ(0, mkfifo((Root() + "/pipe").c_str(), 0600));
    os::IsReadableFile(Root() + "/pipe");
}

TEST_F(Files, ReadWholeFileTellsMissingFromFailed)
{
    std::string data = "old";
    EXPECT_EQ(os::FileRead::Missing, os::ReadWholeFile(Root() + "/missing", data, 100));
    EXPECT_EQ("", data);
    WriteText(Root() + "/f", std::string("a\0b", 3));
    EXPECT_EQ(os::FileRead::Ok, os::ReadWholeFile(Root() + "/f", data, 3));
    EXPECT_EQ(std::string("a\0b", 3), data);
    EXPECT_EQ(os::FileRead::Failed, os::ReadWholeFile(Root() + "/f", data, 2)) << "larger than allowed";
    EXPECT_EQ(os::FileRead::Failed, os::ReadWholeFile(Root(), data, 100)) << "a folder";
}

TEST_F(Files, AtomicWriteReplacesWholeAndLeavesNothingBehind)
{
    const std::string path = Root() + "/settings";
    WriteText(path, "old contents");
    ASSERT_TRUE(os::WriteFileAtomically(path, "new", 3));
    EXPECT_EQ("new", ReadText(path));
    struct stat info;
    ASSERT_EQ(0, stat(path.c_str(), &info));
    EXPECT_EQ(0600u, info.st_mode & 0777);

    EXPECT_FALSE(os::WriteFileAtomically(Root() + "/missing/settings", "x", 1));
    EXPECT_FALSE(os::WriteFileAtomically(Root() + "/", "x", 1));

    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Root()))
        entries += entry.path().filename().string().rfind("settings", 0) == 0;
    EXPECT_EQ(1, entries) << "no temporary file may stay behind";
}

TEST_F(Files, ScanReportsKindAndHiddenFlag)
{
    const std::string folder = Root() + "/scan";
    os::CreateFolders(folder + "/sub");
    WriteText(folder + "/file.txt", "x");
    WriteText(folder + "/.hidden", "x");
    ASSERT_EQ(0, symlink("sub", (folder + "/link-to-sub").c_str()));
    ASSERT_EQ(0, symlink("nowhere", (folder + "/dangling").c_str()));
    ASSERT_EQ(0, mkfifo((folder + "/pipe").c_str(), 0600));

    struct Seen
    {
        os::EntryKind kind;
        bool hidden;
    };
    std::map<std::string, Seen> seen;
    os::DirectoryScan scan;
    ASSERT_TRUE(scan.Open(folder));
    os::DirectoryEntry entry;
    while (scan.Next(entry))
        seen[entry.name] = Seen{entry.kind, entry.hidden};
    scan.Close();
    EXPECT_FALSE(scan.IsOpen());
    EXPECT_FALSE(scan.Next(entry));

    ASSERT_EQ(8u, seen.size());
    EXPECT_EQ(os::EntryKind::Folder, seen["."].kind);
    EXPECT_FALSE(seen["."].hidden);
    EXPECT_FALSE(seen[".."].hidden);
    EXPECT_EQ(os::EntryKind::Folder, seen["sub"].kind);
    EXPECT_EQ(os::EntryKind::Folder, seen["link-to-sub"].kind);
    EXPECT_EQ(os::EntryKind::File, seen["file.txt"].kind);
    EXPECT_FALSE(seen["file.txt"].hidden);
    EXPECT_TRUE(seen[".hidden"].hidden);
    EXPECT_EQ(os::EntryKind::Other, seen["dangling"].kind);
    EXPECT_EQ(os::EntryKind::Other, seen["pipe"].kind);

    EXPECT_FALSE(scan.Open(Root() + "/missing"));
    EXPECT_FALSE(scan.Open(""));
}

} // namespace
