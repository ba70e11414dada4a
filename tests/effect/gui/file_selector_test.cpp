/*
 * Runs CFileSelect records through a CFileSelector and checks the count it returns, the paths it
 * writes back into the record and who owns the memory that holds them. The fixture's hook answers
 * each dialog from a list the test sets beforehand and keeps the request, so both directions can
 * be compared. The last test goes without the hook: the selector starts a script named zenity from
 * a sandbox, and the script's log shows the arguments it got. One record carries request and
 * result, so running it again also tests how an earlier result is released.
 */
#include "effect/gui/file_selector.h"

#include "os/dialogs.h"

#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

using Tessim::CFileSelect;
using Tessim::CFileSelector;
using Tessim::FileType;
using Paths = std::vector<std::string>;

FileType PresetType()
{
    return FileType("Brusko Preset", "bruskoPreset", "bruskoPreset");
}

// Answers the dialogs in place of the desktop and keeps what they were asked.
class FileSelector : public ::testing::Test
{
protected:
    // The lambda captures only `this` and reads `answer` and `asked` when a dialog is asked for,
    // so it can be built before those two members. Being declared first, the hook is also
    // destroyed last, after the selector.
    os::ScopedFileDialogHook hook{[this](const os::FileDialogRequest& request)
                                  {
                                      asked.push_back(request);
                                      return answer;
                                  }};
    Paths answer;
    // Grows with every request until a test clears it, so the table tests clear it before each
    // case to count that case's dialogs alone.
    std::vector<os::FileDialogRequest> asked;
    CFileSelector selector{nullptr};
};

TEST_F(FileSelector, EachCommandAsksItsDialogAndReturnsItsPaths)
{
    // The type without an extension stands in the middle on purpose: finding "fxb" at index 1 of
    // the request shows that it is left out and the next one moves up, not passed on as an empty
    // filter.
    FileType types[] = {PresetType(), FileType("No extension", "", ""), FileType("Bank", "fxb", "fxb")};
    struct Case
    {
        const char* name;
        int32_t command;
        os::FileDialogKind kind;
        Paths answer;
        size_t typesAsked;
    } cases[] = {
        {"open one", Tessim::kFileLoad, os::FileDialogKind::Open, {"/p/a.bruskoPreset"}, 2},
        {"save", Tessim::kFileSave, os::FileDialogKind::Save, {"/p/new one.bruskoPreset"}, 2},
        {"a folder, without filters",
         Tessim::kDirectorySelect,
         os::FileDialogKind::Folder,
         {"/p/Presets"},
         0},
        {"several", Tessim::kMultipleFilesLoad, os::FileDialogKind::OpenSeveral, {"/p/a", "/q/b c"}, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        asked.clear();
        answer = c.answer;
        char initial[] = "/home/ann/Presets";
        // Old text in the buffer makes the several-paths case meaningful: there the buffer must
        // come back empty, although no path is written to it.
        char buffer[1024] = "left over";
        CFileSelect record;
        record.command = c.command;
        record.nbFileTypes = 3;
        record.fileTypes = types;
        std::strcpy(record.title, "Save Preset as...");
        record.initialPath = initial;
        record.returnPath = buffer;
        record.sizeReturnPath = sizeof(buffer);

        EXPECT_EQ(static_cast<int32_t>(c.answer.size()), selector.run(&record));
        EXPECT_EQ(static_cast<int32_t>(c.answer.size()), record.nbReturnPath);
        ASSERT_EQ(1u, asked.size());
        EXPECT_EQ(c.kind, asked[0].kind);
        EXPECT_EQ("Save Preset as...", asked[0].title);
        EXPECT_EQ("/home/ann/Presets", asked[0].startFolder);
        ASSERT_EQ(c.typesAsked, asked[0].types.size()) << "types without extension filter nothing";
        if (c.typesAsked > 0)
        {
            EXPECT_EQ("Brusko Preset", asked[0].types[0].name);
            EXPECT_EQ("bruskoPreset", asked[0].types[0].extension);
            EXPECT_EQ("fxb", asked[0].types[1].extension);
        }
        // One path goes into `returnPath`; more than one goes into `returnMultiplePaths`.
        // `reserved` stays 0 when the caller supplied the buffer and becomes 1 when the selector
        // allocated it, as the ownership test below shows.
        if (c.answer.size() == 1)
        {
            EXPECT_EQ(buffer, record.returnPath);
            EXPECT_EQ(c.answer[0], buffer);
            EXPECT_EQ(0, record.reserved) << "the caller's buffer stays the caller's";
        }
        else
        {
            EXPECT_STREQ("", buffer) << "several paths do not use the return path";
            ASSERT_NE(nullptr, record.returnMultiplePaths);
            for (size_t i = 0; i < c.answer.size(); ++i)
                EXPECT_EQ(c.answer[i], record.returnMultiplePaths[i]) << "whole paths, no joining";
        }
    }
}

TEST_F(FileSelector, CancelledRefusedAndUnknownRequestsReturnNothing)
{
    EXPECT_EQ(0, selector.run(nullptr));

    struct Case
    {
        const char* name;
        int32_t command;
        Paths answer;
        // The size the selector is told, while the array behind it always has 64 bytes. The end of
        // the string counts: "/0123456789abcde" has 16 characters and needs 17 bytes, so a size of
        // 16 refuses it.
        int32_t bufferSize;
        // Whether a dialog was shown before the request came to nothing. A path that does not fit
        // is only known after the answer, but an unknown command is turned away before asking.
        bool asks;
    } cases[] = {
        {"cancelled", Tessim::kFileSave, {}, 64, true},
        {"a path longer than the caller's buffer", Tessim::kFileLoad, {"/a/path/of/twenty-one"}, 16, true},
        {"a path that needs one more byte for its end", Tessim::kFileLoad, {"/0123456789abcde"}, 16, true},
        {"a buffer of no size", Tessim::kFileLoad, {"/a"}, 0, true},
        {"an unknown command", 7, {"/a"}, 64, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        asked.clear();
        answer = c.answer;
        char buffer[64] = "old";
        CFileSelect record;
        record.command = c.command;
        record.returnPath = buffer;
        record.sizeReturnPath = c.bufferSize;
        EXPECT_EQ(0, selector.run(&record));
        EXPECT_EQ(0, record.nbReturnPath);
        EXPECT_EQ(c.asks, !asked.empty());
        // A failed run still empties the buffer, so no old path can be taken for a result. With a
        // size of 0 not even the terminating zero may be written, and "old" must survive.
        EXPECT_EQ(c.bufferSize > 0 ? "" : "old", std::string(buffer)) << "nothing cut into the buffer";
        EXPECT_EQ(buffer, record.returnPath);
        EXPECT_EQ(nullptr, record.returnMultiplePaths);
    }

    // A path that fits exactly, its end included, is taken.
    answer = {"/0123456789abcd"};
    char buffer[16];
    // The command is left at the record's default, which also asks for a single path. The 15
    // characters and their terminating zero fill the 16 bytes exactly.
    CFileSelect record;
    record.returnPath = buffer;
    record.sizeReturnPath = sizeof(buffer);
    EXPECT_EQ(1, selector.run(&record));
    EXPECT_STREQ("/0123456789abcd", buffer);
}

TEST_F(FileSelector, AReturnPathItAllocatesIsItsOwnUntilTheNextRun)
{
    answer = {"/p/first.bruskoPreset"};
    CFileSelect record;
    // No `returnPath` is set, which makes the selector allocate one and mark it with `reserved`.
    // The record must then be passed on unchanged, since the next run uses it to find what to
    // release.
    record.command = Tessim::kFileSave;
    ASSERT_EQ(1, selector.run(&record));
    ASSERT_NE(nullptr, record.returnPath);
    EXPECT_STREQ("/p/first.bruskoPreset", record.returnPath);
    EXPECT_EQ(1, record.reserved);

    // The same record again: the old path is let go (the sanitizer sees a leak or a double free)
    // and a new one is made; a cancel leaves none.
    answer = {"/p/a much longer second path.bruskoPreset"};
    ASSERT_EQ(1, selector.run(&record));
    EXPECT_STREQ("/p/a much longer second path.bruskoPreset", record.returnPath);
    answer = {};
    EXPECT_EQ(0, selector.run(&record));
    EXPECT_EQ(nullptr, record.returnPath);
    EXPECT_EQ(0, record.reserved);

    // A record that goes before the selector: the selector's end touches only its own memory.
    answer = {"/a", "/b"};
    {
        CFileSelect several;
        several.command = Tessim::kMultipleFilesLoad;
        ASSERT_EQ(2, selector.run(&several));
    }
}

// The desktop's tool as it is started: a stand-in that records its arguments.
class FileSelectorTool : public testsupport::Sandbox
{
};

TEST_F(FileSelectorTool, TheToolGetsFilterTitleAndFolderAsPlainArguments)
{
    SetEnv("DISPLAY", ":99");
    // The script appends each argument to the log on a line of its own, so an argument with spaces
    // that stays on one line was passed whole. It then prints REPLY, which the selector reads as
    // the chosen path.
    AddProgram("zenity", "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"" + Root() +
                             "/zenity.log\"; done\nprintf '%s\\n' \"$REPLY\"\n");
    SetEnv("REPLY", Root() + "/Presets/mine.bruskoPreset");
    FileType type = PresetType();
    char folder[] = "/home/ann/Presets";
    char buffer[1024];
    CFileSelect record;
    record.command = Tessim::kFileSave;
    record.nbFileTypes = 1;
    record.fileTypes = &type;
    // Every piece here would mean something to a shell: either substitution would create a file
    // named `gone` in the current directory, which is looked for below. The log must show the text
    // unchanged.
    std::strcpy(record.title, "Save $(touch gone) `touch gone`; | <b>");
    record.initialPath = folder;
    record.returnPath = buffer;
    record.sizeReturnPath = sizeof(buffer);
    CFileSelector selector(nullptr);
    ASSERT_EQ(1, selector.run(&record));
    EXPECT_EQ(Root() + "/Presets/mine.bruskoPreset", buffer);
    // The folder gets a closing slash, so that it is taken as a place to start in and not as a
    // file name, and a filter for any type follows the one asked for.
    EXPECT_EQ("--file-selection\n"
              "--title=Save $(touch gone) `touch gone`; | <b>\n"
              "--save\n"
              "--filename=/home/ann/Presets/\n"
              "--file-filter=Brusko Preset (*.bruskoPreset) | *.bruskoPreset\n"
              "--file-filter=Any Type (*.*) | *\n",
              ReadText(Root() + "/zenity.log"));
    EXPECT_FALSE(std::filesystem::exists("gone")) << "no shell read the title";

    // Without a display nothing runs and nothing is chosen.
    SetEnv("DISPLAY", std::nullopt);
    // The script only appends, so the log of the first run has to go before its absence can show
    // that the tool was not started.
    std::filesystem::remove(Root() + "/zenity.log");
    EXPECT_EQ(0, selector.run(&record));
    EXPECT_FALSE(std::filesystem::exists(Root() + "/zenity.log"));
}

} // namespace
