#include "os/dialogs.h"

#include "tests/support/sandbox.h"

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

} // namespace
