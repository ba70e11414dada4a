#include "os/dialogs.h"

#include "os/process.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace os
{
namespace
{

std::mutex& HookMutex()
{
    static std::mutex mutex;
    return mutex;
}

DialogHook& Hook()
{
    static DialogHook hook;
    return hook;
}

bool HasDisplay()
{
    const char* x11 = getenv("DISPLAY");
    const char* wayland = getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && x11[0] != '\0') || (wayland != nullptr && wayland[0] != '\0');
}

bool OnKde()
{
    const char* desktop = getenv("XDG_CURRENT_DESKTOP");
    return desktop != nullptr && strstr(desktop, "KDE") != nullptr;
}

// The "--option=value" form keeps a text that starts with '-' from being read as an option.
std::vector<std::string> ZenityArguments(const std::string& program, const DialogRequest& request)
{
    std::vector<std::string> arguments{program};
    switch (request.kind)
    {
    case DialogKind::Error:
        arguments.push_back("--error");
        break;
    case DialogKind::YesNo:
        arguments.push_back("--question");
        break;
    case DialogKind::OkCancel:
        arguments.insert(arguments.end(), {"--question", "--ok-label=OK", "--cancel-label=Cancel"});
        break;
    }
    // Without --no-markup zenity would read '<' and '&' of the text as markup.
    arguments.insert(arguments.end(),
                     {"--no-markup", "--title=" + request.caption, "--text=" + request.text});
    return arguments;
}

std::vector<std::string> KdialogArguments(const std::string& program, const DialogRequest& request)
{
    std::vector<std::string> arguments{program, "--title=" + request.caption};
    switch (request.kind)
    {
    case DialogKind::Error:
        arguments.push_back("--error=" + request.text);
        break;
    case DialogKind::YesNo:
        arguments.push_back("--yesno=" + request.text);
        break;
    case DialogKind::OkCancel:
        arguments.insert(arguments.end(), {"--warningcontinuecancel=" + request.text, "--continue-label=OK"});
        break;
    }
    return arguments;
}

enum class Outcome
{
    NotShown,
    Accepted, // Yes, OK
    Declined, // No, Cancel, closed
};

Outcome RunDesktopDialog(const DialogRequest& request)
{
    if (!HasDisplay())
        return Outcome::NotShown;
    std::string zenity = FindProgram("zenity");
    std::string kdialog = FindProgram("kdialog");
    std::vector<std::string> arguments;
    if (!kdialog.empty() && (zenity.empty() || OnKde()))
        arguments = KdialogArguments(kdialog, request);
    else if (!zenity.empty())
        arguments = ZenityArguments(zenity, request);
    else
        return Outcome::NotShown;
    // Both tools exit with 0 for Yes, OK or Continue and with another status for No, Cancel
    // or a closed window.
    int status = RunProgramAndWait(arguments);
    return status < 0 ? Outcome::NotShown : status == 0 ? Outcome::Accepted : Outcome::Declined;
}

Outcome Present(DialogKind kind, const char* caption, const char* text)
{
    DialogRequest request{kind, caption != nullptr ? caption : "", text != nullptr ? text : ""};
    DialogHook hook;
    {
        std::lock_guard<std::mutex> lock(HookMutex());
        hook = Hook();
    }
    if (hook)
        return hook(request) ? Outcome::Accepted : Outcome::Declined;
    return RunDesktopDialog(request);
}

} // namespace

bool AskYesNo(const char* caption, const char* text)
{
    return Present(DialogKind::YesNo, caption, text) == Outcome::Accepted;
}

bool AskOkCancel(const char* caption, const char* text)
{
    return Present(DialogKind::OkCancel, caption, text) == Outcome::Accepted;
}

bool ShowError(const char* caption, const char* text)
{
    return Present(DialogKind::Error, caption, text) != Outcome::NotShown;
}

DialogHook SetDialogHook(DialogHook hook)
{
    std::lock_guard<std::mutex> lock(HookMutex());
    DialogHook previous = std::move(Hook());
    Hook() = std::move(hook);
    return previous;
}

} // namespace os
