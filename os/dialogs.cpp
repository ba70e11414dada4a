#include "os/dialogs.h"

#include "os/folders.h"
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

FileDialogHook& FileHook()
{
    static FileDialogHook hook;
    return hook;
}

// A copy of the hook in slot, so that it runs without the lock held.
template <typename Hook> Hook CurrentHook(const Hook& slot)
{
    std::lock_guard<std::mutex> lock(HookMutex());
    return slot;
}

template <typename Hook> Hook ExchangeHook(Hook& slot, Hook hook)
{
    std::lock_guard<std::mutex> lock(HookMutex());
    Hook previous = std::move(slot);
    slot = std::move(hook);
    return previous;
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

enum class Tool
{
    None,
    Zenity,
    Kdialog,
};

struct DesktopTool
{
    Tool tool = Tool::None;
    std::string path;
};

DesktopTool FindDesktopTool()
{
    if (!HasDisplay())
        return DesktopTool{};
    std::string zenity = FindProgram("zenity");
    std::string kdialog = FindProgram("kdialog");
    if (!kdialog.empty() && (zenity.empty() || OnKde()))
        return DesktopTool{Tool::Kdialog, kdialog};
    if (!zenity.empty())
        return DesktopTool{Tool::Zenity, zenity};
    return DesktopTool{};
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

// The arguments for the desktop's tool, made by the maker for that tool; none without a tool.
template <typename Request>
std::vector<std::string>
DesktopArguments(const Request& request,
                 std::vector<std::string> (*zenity)(const std::string&, const Request&),
                 std::vector<std::string> (*kdialog)(const std::string&, const Request&))
{
    const DesktopTool tool = FindDesktopTool();
    if (tool.tool == Tool::Kdialog)
        return kdialog(tool.path, request);
    if (tool.tool == Tool::Zenity)
        return zenity(tool.path, request);
    return {};
}

enum class Outcome
{
    NotShown,
    Accepted, // Yes, OK
    Declined, // No, Cancel, closed
};

Outcome RunDesktopDialog(const DialogRequest& request)
{
    const std::vector<std::string> arguments = DesktopArguments(request, ZenityArguments, KdialogArguments);
    if (arguments.empty())
        return Outcome::NotShown;
    // Both tools exit with 0 for Yes, OK or Continue and with another status for No, Cancel
    // or a closed window.
    int status = RunProgramAndWait(arguments);
    return status < 0 ? Outcome::NotShown : status == 0 ? Outcome::Accepted : Outcome::Declined;
}

Outcome Present(DialogKind kind, const char* caption, const char* text)
{
    DialogRequest request{kind, caption != nullptr ? caption : "", text != nullptr ? text : ""};
    const DialogHook hook = CurrentHook(Hook());
    if (hook)
        return hook(request) ? Outcome::Accepted : Outcome::Declined;
    return RunDesktopDialog(request);
}

// What the tools answer: a path and its line end (PATH_MAX), or for several files as much as
// the dialogs' own buffer for them holds.
constexpr size_t kOnePathBytes = 4096 + 1;
constexpr size_t kSeveralPathsBytes = 102400;

std::vector<std::string> FilePatterns(const FileDialogRequest& request)
{
    std::vector<std::string> patterns;
    for (const FileType& type : request.types)
    {
        if (!type.extension.empty())
            patterns.push_back("*." + type.extension);
    }
    return patterns;
}

std::string Joined(const std::vector<std::string>& parts, const char* separator)
{
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : separator) + part;
    return text;
}

// The filters offered, as (label, patterns): each file type, all of them together when there
// are several, then any file.
std::vector<std::pair<std::string, std::string>> FileFilters(const FileDialogRequest& request)
{
    std::vector<std::pair<std::string, std::string>> filters;
    for (const FileType& type : request.types)
    {
        if (!type.extension.empty())
            filters.emplace_back(type.name + " (*." + type.extension + ")", "*." + type.extension);
    }
    const std::vector<std::string> patterns = FilePatterns(request);
    if (patterns.size() > 1)
        filters.emplace_back("All Types: (" + Joined(patterns, " ") + ")", Joined(patterns, " "));
    // Files without a dot are files too.
    filters.emplace_back("Any Type (*.*)", "*");
    return filters;
}

std::vector<std::string> ZenityFileArguments(const std::string& program, const FileDialogRequest& request)
{
    std::vector<std::string> arguments{program, "--file-selection", "--title=" + request.title};
    switch (request.kind)
    {
    case FileDialogKind::Open:
        break;
    case FileDialogKind::OpenSeveral:
        // One path a line: '|', the default, may be part of a name.
        arguments.insert(arguments.end(), {"--multiple", "--separator=\n"});
        break;
    case FileDialogKind::Save:
        arguments.push_back("--save");
        break;
    case FileDialogKind::Folder:
        arguments.push_back("--directory");
        break;
    }
    // A trailing '/' opens the dialog inside the folder.
    if (!request.startFolder.empty())
        arguments.push_back("--filename=" + request.startFolder +
                            (request.startFolder.back() == '/' ? "" : "/"));
    if (request.kind != FileDialogKind::Folder)
    {
        for (const auto& [label, patterns] : FileFilters(request))
            arguments.push_back("--file-filter=" + label + " | " + patterns);
    }
    return arguments;
}

std::vector<std::string> KdialogFileArguments(const std::string& program, const FileDialogRequest& request)
{
    std::vector<std::string> arguments{program, "--title=" + request.title};
    std::string start = request.startFolder.empty() ? HomeFolder() : request.startFolder;
    // The folder is a plain argument: one starting with '-' must not be read as an option.
    if (!start.empty() && start[0] == '-')
        start = "./" + start;
    std::vector<std::string> filters;
    for (const auto& [label, patterns] : FileFilters(request))
        filters.push_back(patterns + "|" + label);
    const std::string filter = Joined(filters, "\n");
    switch (request.kind)
    {
    case FileDialogKind::Open:
        arguments.insert(arguments.end(), {"--getopenfilename", start, filter});
        break;
    case FileDialogKind::OpenSeveral:
        arguments.insert(arguments.end(),
                         {"--multiple", "--separate-output", "--getopenfilename", start, filter});
        break;
    case FileDialogKind::Save:
        arguments.insert(arguments.end(), {"--getsavefilename", start, filter});
        break;
    case FileDialogKind::Folder:
        arguments.insert(arguments.end(), {"--getexistingdirectory", start});
        break;
    }
    return arguments;
}

// The tool's answer as paths, one a line, or nothing when it is not that.
std::vector<std::string> ChosenPaths(const FileDialogRequest& request, std::string answer)
{
    if (!answer.empty() && answer.back() == '\n')
        answer.pop_back();
    std::vector<std::string> paths;
    size_t start = 0;
    for (;;)
    {
        const size_t end = answer.find('\n', start);
        std::string line = answer.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (line.empty())
            return {};
        paths.push_back(std::move(line));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    if (request.kind != FileDialogKind::OpenSeveral && paths.size() != 1)
        return {};
    return paths;
}

std::vector<std::string> RunDesktopFileDialog(const FileDialogRequest& request)
{
    const std::vector<std::string> arguments =
        DesktopArguments(request, ZenityFileArguments, KdialogFileArguments);
    if (arguments.empty())
        return {};
    std::string answer;
    // Both tools exit with 0 when something was chosen; cancelled, closed or failed otherwise.
    const size_t limit = request.kind == FileDialogKind::OpenSeveral ? kSeveralPathsBytes : kOnePathBytes;
    if (RunProgramAndRead(arguments, limit, answer) != 0)
        return {};
    return ChosenPaths(request, answer);
}

} // namespace

std::vector<std::string> ChooseFiles(const FileDialogRequest& request)
{
    const FileDialogHook hook = CurrentHook(FileHook());
    if (hook)
        return hook(request);
    return RunDesktopFileDialog(request);
}

FileDialogHook SetFileDialogHook(FileDialogHook hook)
{
    return ExchangeHook(FileHook(), std::move(hook));
}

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
    return ExchangeHook(Hook(), std::move(hook));
}

} // namespace os
