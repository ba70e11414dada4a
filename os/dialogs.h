#pragma once
// Message boxes, questions and file dialogs. They are shown by the desktop's own tool (zenity,
// or kdialog on KDE or when zenity is missing), started without a shell with every text as a
// plain argument, and block the calling thread until answered. Without a display or a tool
// every question gets the safe answer, No or Cancel, and every file dialog is cancelled.
//
// Tests answer through hooks instead, which also see what would have been shown.
// Called from the user-interface thread; the hooks may be set from any thread.

#include <functional>
#include <string>
#include <vector>

namespace os
{

enum class DialogKind
{
    Error,    // OK only, error icon
    YesNo,    // question icon
    OkCancel, // warning
};

struct DialogRequest
{
    DialogKind kind;
    std::string caption;
    std::string text;
};

// Answers a dialog in place of the desktop: true for Yes or OK.
using DialogHook = std::function<bool(const DialogRequest&)>;

// True on Yes.
bool AskYesNo(const char* caption, const char* text);
// True on OK.
bool AskOkCancel(const char* caption, const char* text);
// True when the message was shown (or handed to the hook).
bool ShowError(const char* caption, const char* text);

// Installs hook (an empty one brings the desktop's dialogs back) and returns the previous one.
DialogHook SetDialogHook(DialogHook hook);

enum class FileDialogKind
{
    Open,        // one existing file
    OpenSeveral, // one or more existing files
    Save,        // a file name, existing or not
    Folder,      // an existing folder
};

// A kind of file the dialog offers to show: "Preset" with the extension "fxp" (no dot).
struct FileType
{
    std::string name;
    std::string extension;
};

struct FileDialogRequest
{
    FileDialogKind kind = FileDialogKind::Open;
    std::string title;
    std::string startFolder; // empty: where the tool likes
    // Offered one by one (the first shown first), together when there are several, and
    // always followed by any file; not used for folders.
    std::vector<FileType> types;
};

// The paths chosen, in the tool's order: one, or for OpenSeveral one or more. Empty when the
// dialog was cancelled, could not be shown, or answered with something that is no path list
// (more than one path for one, an empty line, more text than a path list holds).
std::vector<std::string> ChooseFiles(const FileDialogRequest& request);

// Answers a file dialog in place of the desktop with the chosen paths (none: cancelled).
using FileDialogHook = std::function<std::vector<std::string>(const FileDialogRequest&)>;

// Installs hook (an empty one brings the desktop's dialogs back) and returns the previous one.
FileDialogHook SetFileDialogHook(FileDialogHook hook);

// Installs a hook for the lifetime of the object.
template <typename Hook, Hook (*Install)(Hook)> class ScopedHook
{
public:
    explicit ScopedHook(Hook hook) : previous_(Install(std::move(hook))) {}
    ~ScopedHook() { Install(std::move(previous_)); }
    ScopedHook(const ScopedHook&) = delete;
    ScopedHook& operator=(const ScopedHook&) = delete;

private:
    Hook previous_;
};

using ScopedDialogHook = ScopedHook<DialogHook, SetDialogHook>;
using ScopedFileDialogHook = ScopedHook<FileDialogHook, SetFileDialogHook>;

} // namespace os
