#pragma once
// Message boxes and questions. They are shown by the desktop's own tool (zenity, or kdialog
// on KDE or when zenity is missing), started without a shell with caption and text as
// plain arguments, and block the calling thread until answered. Without a display or a
// tool every question gets the safe answer, No or Cancel.
//
// Tests answer through a hook instead, which also sees what would have been shown.
// Called from the user-interface thread; the hook may be set from any thread.

#include <functional>
#include <string>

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

// Installs a hook for the lifetime of the object.
class ScopedDialogHook
{
public:
    explicit ScopedDialogHook(DialogHook hook) : previous_(SetDialogHook(std::move(hook))) {}
    ~ScopedDialogHook() { SetDialogHook(std::move(previous_)); }
    ScopedDialogHook(const ScopedDialogHook&) = delete;
    ScopedDialogHook& operator=(const ScopedDialogHook&) = delete;

private:
    DialogHook previous_;
};

} // namespace os
