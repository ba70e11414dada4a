/*
 * Runs CFileSelector with os::ScopedFileDialogHook answering in place of the desktop's dialog. A
 * Request fills in the VstFileSelect, run() hands an os::FileDialogRequest to the hook, and the
 * path the hook returns comes back in the caller's buffer. One test follows a save and a load
 * through that path; the other covers a cancelled dialog, the buffer's limit and requests turned
 * down before the hook is reached.
 */
#include "os/dialogs.h"
#include "sdk/vstgui/file_selector.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

using VSTGUI::CFileSelector;

// select points at type and path inside the same object, so a copy would still point into the
// original: build a Request in place. The folder pointer is stored as it is and must outlive the
// request.
struct Request
{
    Request(VstInt32 command, const char* title, char* folder)
    {
        std::memset(&select, 0, sizeof select);
        std::memset(&type, 0, sizeof type);
        std::strcpy(type.name, "Preset File");
        std::strcpy(type.dosType, "fxp");
        std::strcpy(type.unixType, "fxp");
        select.command = command;
        select.nbFileTypes = 1;
        select.fileTypes = &type;
        std::strcpy(select.title, title);
        select.initialPath = folder;
        select.returnPath = path;
        select.sizeReturnPath = sizeof path;
    }
    VstFileSelect select;
    VstFileType type;
    char path[1024] = {};
};

TEST(KitFileSelector, AsksTheDesktopAndWritesTheChosenPath)
{
    std::vector<os::FileDialogRequest> asked;
    std::vector<std::string> answer = {"/home/user/Bass.fxp"};
    os::ScopedFileDialogHook hook(
        [&](const os::FileDialogRequest& request)
        {
            asked.push_back(request);
            return answer;
        });
    char folder[] = "/home/user/banks";
    Request save(kVstFileSave, "Save Marvane1 Preset", folder);
    CFileSelector selector(nullptr);
    EXPECT_EQ(1, selector.run(&save.select));
    EXPECT_STREQ("/home/user/Bass.fxp", save.path);
    EXPECT_EQ(1, save.select.nbReturnPath);
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ(os::FileDialogKind::Save, asked[0].kind);
    EXPECT_EQ("Save Marvane1 Preset", asked[0].title);
    EXPECT_EQ("/home/user/banks", asked[0].startFolder);
    ASSERT_EQ(1u, asked[0].types.size());
    EXPECT_EQ("Preset File", asked[0].types[0].name);
    EXPECT_EQ("fxp", asked[0].types[0].extension);

    Request load(kVstFileLoad, "Open Marvane1 Preset", nullptr);
    EXPECT_EQ(1, selector.run(&load.select));
    EXPECT_EQ(os::FileDialogKind::Open, asked[1].kind);
    EXPECT_EQ("", asked[1].startFolder);
}

TEST(KitFileSelector, RefusesWhatItCannotDoWhole)
{
    // The hook holds this by reference, so each assignment below sets the next reply. The empty
    // list is a cancelled dialog.
    std::vector<std::string> answer;
    int asked = 0;
    os::ScopedFileDialogHook hook(
        [&](const os::FileDialogRequest&)
        {
            ++asked;
            return answer;
        });
    CFileSelector selector(nullptr);
    Request cancelled(kVstFileLoad, "t", nullptr);
    EXPECT_EQ(0, selector.run(&cancelled.select));
    EXPECT_STREQ("", cancelled.path);

    answer = {std::string(1023, 'p')}; // 1023 characters and the terminator fit
    Request fits(kVstFileLoad, "t", nullptr);
    EXPECT_EQ(1, selector.run(&fits.select));
    // With the terminator this needs 1025 bytes, one more than sizeReturnPath allows.
    answer = {std::string(1024, 'p')};
    Request tooLong(kVstFileLoad, "t", nullptr);
    EXPECT_EQ(0, selector.run(&tooLong.select)) << "never cut";
    EXPECT_STREQ("", tooLong.path);

    Request noBuffer(kVstFileLoad, "t", nullptr);
    noBuffer.select.returnPath = nullptr;
    Request folder(kVstDirectorySelect, "t", nullptr);
    // Taken after the three requests above, so an unchanged count shows that the next calls never
    // reached the hook.
    const int before = asked;
    EXPECT_EQ(0, selector.run(&noBuffer.select));
    EXPECT_EQ(0, selector.run(&folder.select));
    EXPECT_EQ(0, selector.run(nullptr));
    EXPECT_EQ(before, asked) << "nothing shown for a request it cannot answer";
}

} // namespace
