#pragma once
// CFileSelector: runs a file dialog for a VST file-selection record through the desktop's
// dialog (os/dialogs.h: zenity or kdialog, every text a plain argument; tests answer through its
// hook). It loads or saves one file; the record's first file type is offered with its extension
// (then any file), its title and initial folder are used as they are. The chosen path goes into
// the record's buffer, terminated; a path the buffer cannot hold whole is refused, never cut.
//
// Threads: the host's GUI thread; the dialog holds it until the user answers.

#include "sdk/vst2/vst2_interface.h"

#include <cstdint>

namespace VSTGUI
{

class CFileSelector
{
public:
    // ptr: the plug-in object the dialog is for (kept as given).
    explicit CFileSelector(void* ptr) : ptr_(ptr) {}
    void* getOwner() const { return ptr_; }

    // 1 when a path was chosen and written, 0 when the dialog was cancelled or refused, the
    // command is not load or save, or the record holds no buffer.
    int32_t run(VstFileSelect* request);

private:
    void* ptr_;
};

} // namespace VSTGUI
