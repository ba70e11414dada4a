#include "os/dialogs.h"

#include "tests/support/sandbox.h"

#include <filesystem>
#include <vector>

namespace
{

// The desktop tools are stand-ins in the sandbox's PATH that record their arguments, one a
// line, and exit with the status in ANSWER.
class Dialogs : public testsupport::Sandbox
{
protected:
    void AddRecordingTool(const std::string& name)
    {
        AddProgram(name, "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"" + Root() + "/" + name +
                             ".log\"; done\nexit ${ANSWER:-0}\n");
    }
    std::string Log(const std::string& name) const { return ReadText(Root() + "/" + name + ".log"); }
};

TEST_F(Dialogs, TheHookSeesEveryDialogAndAnswersIt)
{
    std::vector<os::DialogRequest> seen;
    bool answer = true;
    os::ScopedDialogHook hook(
        [&](const os::DialogRequest& request)
        {
            seen.push_back(request);
            return answer;
        });
    EXPECT_TRUE(os::AskYesNo("Caption", "Text?"));
    answer = false;
    EXPECT_FALSE(os::AskOkCancel("Other", "Sure?"));
    EXPECT_TRUE(os::ShowError(nullptr, "Broken")) << "an error box is shown whatever the hook answers";
    ASSERT_EQ(3u, seen.size());
    EXPECT_EQ(os::DialogKind::YesNo, seen[0].kind);
    EXPECT_EQ("Caption", seen[0].caption);
    EXPECT_EQ("Text?", seen[0].text);
    EXPECT_EQ(os::DialogKind::OkCancel, seen[1].kind);
    EXPECT_EQ(os::DialogKind::Error, seen[2].kind);
    EXPECT_EQ("", seen[2].caption);
}

TEST_F(Dialogs, ScopedHooksNest)
{
    os::ScopedDialogHook outer([](const os::DialogRequest&) { return true; });
    {
        os::ScopedDialogHook inner([](const os::DialogRequest&) { return false; });
        EXPECT_FALSE(os::AskYesNo("c", "t"));
    }
    EXPECT_TRUE(os::AskYesNo("c", "t"));
}

TEST_F(Dialogs, WithoutADisplayEveryQuestionIsDeclinedAndNothingRuns)
{
    AddRecordingTool("zenity");
    EXPECT_FALSE(os::AskYesNo("Warning!", "Delete?"));
    EXPECT_FALSE(os::AskOkCancel("Warning!", "Go on?"));
    EXPECT_FALSE(os::ShowError("Error", "Broken"));
    EXPECT_EQ("", Log("zenity"));
}

TEST_F(Dialogs, WithoutAToolEveryQuestionIsDeclined)
{
    SetEnv("DISPLAY", ":99");
    EXPECT_FALSE(os::AskYesNo("Warning!", "Delete?"));
    EXPECT_FALSE(os::ShowError("Error", "Broken"));
}

TEST_F(Dialogs, ZenityGetsTheTextAsPlainArguments)
{
    SetEnv("DISPLAY", ":99");
    AddRecordingTool("zenity");
    const char* text = "-x <b>%s & \"quotes\" $HOME `id`";
    EXPECT_TRUE(os::AskYesNo("-Caption", text));
    EXPECT_EQ(std::string("--question\n--no-markup\n--title=-Caption\n--text=") + text + "\n", Log("zenity"));

    SetEnv("ANSWER", "1");
    EXPECT_FALSE(os::AskYesNo("c", "t")) << "No";
    SetEnv("ANSWER", "5");
    EXPECT_FALSE(os::AskOkCancel("c", "t")) << "closed or timed out";
    EXPECT_TRUE(os::ShowError("c", "t")) << "an error box closed any way was shown";
    SetEnv("ANSWER", "0");
    EXPECT_TRUE(os::AskOkCancel("c", "t"));
}

TEST_F(Dialogs, KdialogServesKdeAndStandsInForZenity)
{
    SetEnv("WAYLAND_DISPLAY", "wayland-0");
    AddRecordingTool("kdialog");
    EXPECT_TRUE(os::AskOkCancel("Cap", "Go on?"));
    EXPECT_EQ("--title=Cap\n--warningcontinuecancel=Go on?\n--continue-label=OK\n", Log("kdialog"));

    AddRecordingTool("zenity");
    EXPECT_TRUE(os::AskYesNo("Cap", "one"));
    EXPECT_NE(std::string::npos, Log("zenity").find("--text=one")) << "zenity first outside KDE";
    SetEnv("XDG_CURRENT_DESKTOP", "KDE");
    EXPECT_TRUE(os::AskYesNo("Cap", "two"));
    EXPECT_NE(std::string::npos, Log("kdialog").find("--yesno=two"));
}

// The file dialog tools: they record their arguments like the others and print REPLY.
class FileDialogs : public Dialogs
{
protected:
    void AddAnsweringTool(const std::string& name)
    {
        AddProgram(name, "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"" + Root() + "/" + name +
                             ".log\"; done\nprintf '%s' \"$REPLY\"\nexit ${ANSWER:-0}\n");
    }
    static os::FileDialogRequest Request(os::FileDialogKind kind, std::vector<os::FileType> types = {})
    {
        os::FileDialogRequest request;
        request.kind = kind;
        request.title = "Save \"it\" $(touch x) `id` ; | <b>";
        request.startFolder = "/home/ann/My Presets";
        request.types = std::move(types);
        return request;
    }
    using Paths = std::vector<std::string>;
};

TEST_F(FileDialogs, TheHookAnswersInPlaceOfTheDesktop)
{
    std::vector<os::FileDialogRequest> seen;
    os::ScopedFileDialogHook hook(
        [&](const os::FileDialogRequest& request)
        {
            seen.push_back(request);
            return Paths{"/tmp/a.fxp"};
        });
    EXPECT_EQ(Paths{"/tmp/a.fxp"}, os::ChooseFiles(Request(os::FileDialogKind::Save, {{"Preset", "fxp"}})));
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ(os::FileDialogKind::Save, seen[0].kind);
    EXPECT_EQ("/home/ann/My Presets", seen[0].startFolder);
    ASSERT_EQ(1u, seen[0].types.size());
    EXPECT_EQ("fxp", seen[0].types[0].extension);
}

TEST_F(FileDialogs, WithoutADisplayOrAToolTheDialogIsCancelled)
{
    AddAnsweringTool("zenity");
    SetEnv("REPLY", "/tmp/a.fxp\n");
    EXPECT_EQ(Paths{}, os::ChooseFiles(Request(os::FileDialogKind::Open)));
    EXPECT_EQ("", Log("zenity")) << "nothing runs without a display";
    std::filesystem::remove(Bin() + "/zenity");
    SetEnv("DISPLAY", ":99");
    EXPECT_EQ(Paths{}, os::ChooseFiles(Request(os::FileDialogKind::Open)));
}

TEST_F(FileDialogs, ZenityGetsKindTitleFolderAndFiltersAsPlainArguments)
{
    SetEnv("DISPLAY", ":99");
    AddAnsweringTool("zenity");
    SetEnv("REPLY", "/home/ann/My Presets/a b.bruskoPreset\n");
    EXPECT_EQ(Paths{"/home/ann/My Presets/a b.bruskoPreset"},
              os::ChooseFiles(Request(os::FileDialogKind::Save, {{"Preset", "bruskoPreset"}})));
    EXPECT_EQ("--file-selection\n"
              "--title=Save \"it\" $(touch x) `id` ; | <b>\n"
              "--save\n"
              "--filename=/home/ann/My Presets/\n"
              "--file-filter=Preset (*.bruskoPreset) | *.bruskoPreset\n"
              "--file-filter=Any Type (*.*) | *\n",
              Log("zenity"));
    EXPECT_FALSE(std::filesystem::exists("x")) << "no shell ran the title";

    const struct
    {
        const char* name;
        os::FileDialogKind kind;
        std::vector<os::FileType> types;
        const char* present;
        const char* absent;
    } cases[] = {
        {"one file",
         os::FileDialogKind::Open,
         {{"Preset", "fxp"}},
         "--file-filter=Preset (*.fxp) | *.fxp\n",
         "--save"},
        {"several files, one a line",
         os::FileDialogKind::OpenSeveral,
         {},
         "--multiple\n--separator=\n\n",
         "--save"},
        {"a folder, without filters",
         os::FileDialogKind::Folder,
         {{"Preset", "fxp"}},
         "--directory\n",
         "--file-filter"},
        {"several types together",
         os::FileDialogKind::Open,
         {{"Preset", "fxp"}, {"Bank", "fxb"}, {"No extension", ""}},
         "--file-filter=Bank (*.fxb) | *.fxb\n--file-filter=All Types: (*.fxp *.fxb) | *.fxp *.fxb\n"
         "--file-filter=Any Type (*.*) | *\n",
         "No extension"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(Root() + "/zenity.log");
        SetEnv("REPLY", "/a\n");
        os::ChooseFiles(Request(c.kind, c.types));
        EXPECT_NE(std::string::npos, Log("zenity").find(c.present));
        EXPECT_EQ(std::string::npos, Log("zenity").find(c.absent));
    }
}

TEST_F(FileDialogs, TheAnswerMustBeTheListOfPathsAsked)
{
    SetEnv("DISPLAY", ":99");
    AddAnsweringTool("zenity");
    const struct
    {
        const char* name;
        os::FileDialogKind kind;
        std::string reply;
        const char* status;
        Paths paths;
    } cases[] = {
        {"several files",
         os::FileDialogKind::OpenSeveral,
         "/a/1.fxp\n/a/2 two.fxp\n/b|c\n",
         "0",
         {"/a/1.fxp", "/a/2 two.fxp", "/b|c"}},
        {"a folder", os::FileDialogKind::Folder, "/home/ann/Presets\n", "0", {"/home/ann/Presets"}},
        {"cancelled", os::FileDialogKind::Open, "", "1", {}},
        {"cancelled, whatever it printed", os::FileDialogKind::Open, "/a\n", "1", {}},
        {"two paths for one", os::FileDialogKind::Open, "/a\n/b\n", "0", {}},
        {"an empty line", os::FileDialogKind::OpenSeveral, "/a\n\n/b\n", "0", {}},
        {"nothing", os::FileDialogKind::Save, "", "0", {}},
        {"a path longer than a path can be",
         os::FileDialogKind::Open,
         "/" + std::string(4200, 'a') + "\n",
         "0",
         {}},
        {"more than the several files' 102,400 bytes",
         os::FileDialogKind::OpenSeveral,
         "/" + std::string(102400, 'a') + "\n",
         "0",
         {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetEnv("REPLY", c.reply);
        SetEnv("ANSWER", c.status);
        EXPECT_EQ(c.paths, os::ChooseFiles(Request(c.kind)));
    }
    SetEnv("ANSWER", "0");
    SetEnv("REPLY", "/" + std::string(102300, 'a') + "\n");
    EXPECT_EQ(1u, os::ChooseFiles(Request(os::FileDialogKind::OpenSeveral)).size())
        << "just within the bound";
}

TEST_F(FileDialogs, KdialogGetsItsOwnArguments)
{
    SetEnv("DISPLAY", ":99");
    SetEnv("XDG_CURRENT_DESKTOP", "KDE");
    AddAnsweringTool("zenity");
    AddAnsweringTool("kdialog");
    SetEnv("REPLY", "/a/1.fxp\n/a/2.fxp\n");
    EXPECT_EQ((Paths{"/a/1.fxp", "/a/2.fxp"}),
              os::ChooseFiles(Request(os::FileDialogKind::OpenSeveral, {{"Preset", "fxp"}})));
    EXPECT_EQ("--title=Save \"it\" $(touch x) `id` ; | <b>\n"
              "--multiple\n--separate-output\n--getopenfilename\n/home/ann/My Presets\n"
              "*.fxp|Preset (*.fxp)\n*|Any Type (*.*)\n",
              Log("kdialog"));
    EXPECT_EQ("", Log("zenity"));

    std::filesystem::remove(Root() + "/kdialog.log");
    SetEnv("REPLY", "/a\n");
    os::FileDialogRequest folder = Request(os::FileDialogKind::Folder);
    folder.startFolder = "-rf";
    os::ChooseFiles(folder);
    EXPECT_NE(std::string::npos, Log("kdialog").find("--getexistingdirectory\n./-rf\n"))
        << "a folder is never read as an option";
    std::filesystem::remove(Root() + "/kdialog.log");
    folder.startFolder.clear();
    os::ChooseFiles(folder);
    EXPECT_NE(std::string::npos, Log("kdialog").find("--getexistingdirectory\n" + Home() + "\n"));
    std::filesystem::remove(Root() + "/kdialog.log");
    os::ChooseFiles(Request(os::FileDialogKind::Save));
    EXPECT_NE(std::string::npos,
              Log("kdialog").find("--getsavefilename\n/home/ann/My Presets\n*|Any Type (*.*)\n"));
}

} // namespace
