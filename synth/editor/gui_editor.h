#pragma once
// CGuiEditor: the synthesizer's editor. The plug-in object makes it in its constructor; the host
// asks its size, opens it in a window of its own, idles it and closes it, as often as it likes.
// While open it holds the frame (908 x 591, on the background picture) with every view, is
// registered with the plug-in and shows what the plug-in reports; the user's changes go back
// through the plug-in's parameter operations and its values by identifier.
//
// Threads. open, close, idle, key and knob-mode calls and everything the views do run on the
// host's GUI thread, the thread that opened the window. setParameter and HandleNotification
// (NotifyEditor) may come from any thread, the audio thread too: off the GUI thread they only
// record into the editor's inbox (atomics and fixed text slots, nothing allocated, nothing
// waited for) and return; the next idle applies the records on the GUI thread. On the GUI
// thread they apply at once. So no view is ever touched from another thread, and close needs no
// hand-shake with a report in flight: the inbox outlives every window, and the next open empties
// it before it reads the plug-in's state.
//
// What the engine keeps for the editors (voice counts, output levels, held keys) the idle reads
// from the plug-in itself and shows when it changed.
//
// Lifetime: the SDK base deletes the editor with the plug-in object. The background picture
// lives as long as the editor; the frame and its views from open to close. Both part panels
// (the one shown and the one put aside) are held by the editor and released at close.

#include "sdk/vstgui/control.h"
#include "sdk/vstgui/gui_editor.h"
#include "synth/editor/editor_inbox.h"
#include "synth/editor/section_clipboard.h"
#include "synth/plugin/editor_services.h"

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace OSVEL
{
class CVSTEffect;
}

namespace VSTGUI
{

class CBitmap;
class CFiltCtlView;
class CKeyOctaveView;
class CMasterTabView;
class CMixerView;
class CModView;
class CPartAFiltView;
class CPartAOscView;
class CPartBFiltView;
class CPartBOscView;
class CPitchBendView;
class CPortaView;
class CTopBarView;
class CViewContainer;

class CGuiEditor : public AEffGUIEditor, public CControlListener, public OSVEL::CEditorServices
{
public:
    static constexpr int32_t kParameterCount = 243;
    static constexpr int32_t kKeyOctaveCount = 5;
    static constexpr int32_t kFirstKeyOctave = 3;
    static constexpr int32_t kPartSelectParameter = 241;
    // Where the link of the about page leads: the editor's own setting, opened through the
    // desktop's handler as one argument (no shell), on a press only, without waiting.
    static constexpr const char* kHomePage = "https://marvane1.example/";

    explicit CGuiEditor(AudioEffect* effect);
    ~CGuiEditor() override;

    // The factory the library's entry hands to the plug-in object.
    static AEffEditor* Create(OSVEL::CVSTEffect& effect);

    // False (and nothing registered or left behind) when no window can be made in parent.
    bool open(void* parent) override;
    void close() override;
    void idle() override;
    // The knob mode stays linear whatever the host asks.
    bool setKnobMode(VstInt32 mode) override;
    // A control's gesture: only those of parameters (tags 0 .. 242) reach the host.
    void beginEdit(VstInt32 index) override;
    void endEdit(VstInt32 index) override;

    // Any thread: shows the normalised value of parameter index (0 .. 242, a finite value).
    void setParameter(VstInt32 index, float value) override;
    // Any thread: the plug-in's notifications, codes 1 to 14 (see the .cpp for what each reads).
    void HandleNotification(int32_t code, const void* a, const void* b);

    // OSVEL::CEditorServices
    bool IsOpen() const override { return isEditorOpen.load(std::memory_order_acquire); }
    void NotifyEditor(int32_t code, const void* first, const void* second) override
    {
        HandleNotification(code, first, second);
    }

    // The controls that report to the editor, on the GUI thread. A tag 0 .. 242 is a parameter:
    // the control's value (a list entry converted to the parameter's value) goes to the host as
    // automation and the parameter becomes the last touched one. 1000 .. 1038 are commands;
    // other tags mean nothing.
    void valueChanged(CControl* control) override;
    // Copies a section's parameters into the clipboard, or (paste) writes them back as
    // automation; see SectionClipboard for the numbers.
    void HandleCommandTag(int32_t section, bool paste);

    // GUI thread.
    void ShowStatusMessage(const char* text);
    void SelectPartViews(float value);
    void FillProgramList(int32_t bank);

    // A file dialog of the preset menu: what it asks for and which value by identifier takes the
    // chosen path. A save appends the extension unless the path ends in it already.
    struct PresetDialog
    {
        bool save;
        const char* description;
        const char* extension;
        const char* typeCode;
        const char* title;
        // Starts in the folder the plug-in keeps (identifier 8); else where the desktop likes.
        bool bankFolder;
        int32_t valueId;
    };

    OSVEL::CVSTEffect* Plugin() const;
    // Finds the controls that report to the editor in every view it built, shown or put aside,
    // for setParameter to move: open does it once its views stand (again after a view gained a
    // control).
    void CollectTaggedControls();

    // The main background, loaded once.
    CBitmap* background = nullptr;
    // The views, while the window is open.
    CPartAOscView* partAOscView = nullptr;
    CPartBOscView* partBOscView = nullptr;
    CPartAFiltView* partAFiltView = nullptr;
    CPartBFiltView* partBFiltView = nullptr;
    CTopBarView* topBarView = nullptr;
    CPortaView* portaView = nullptr;
    CFiltCtlView* filtCtlView = nullptr;
    CMixerView* mixerView = nullptr;
    CMasterTabView* masterTabView = nullptr;
    CModView* modView = nullptr;
    CKeyOctaveView* keyOctaveViews[kKeyOctaveCount] = {};
    CPitchBendView* pitchBendView = nullptr;

    // -1 none yet, 0 part A, 1 part B.
    int32_t currentPart = -1;
    int32_t lastTouchedParameter = 0;
    // 1 while the window is open.
    uint8_t openFlag = 0;

private:
    bool OnGuiThread() const
    {
        return std::this_thread::get_id() == guiThread.load(std::memory_order_relaxed);
    }
    void BuildViews(CFrame* frame);
    // Destroys the frame and every view; tellPlugin false when the plug-in is going itself.
    void CloseWindow(bool tellPlugin);

    // The GUI thread's side of each report.
    void ApplyInbox();
    void PollPluginDisplays();
    void ShowParameter(int32_t index, float value);
    void ShowParameterStatus(int32_t index);
    void ShowKey(int32_t note, bool pressed);
    void ShowScalar(int32_t which, float value);
    void ShowProgram(int32_t program);
    void ReloadBank(int32_t program);
    void RenameProgramEntry(int32_t program, const char* name);
    void ShowStepPage(float value);
    void SetTaggedValue(int32_t tag, float value);
    // The value of the first control with tag, 0 when none has it.
    float TaggedValue(int32_t tag) const;
    // The commands, tags 1001 and up.
    void HandleCommand(int32_t tag, float value, CControl* control);
    int32_t CurrentProgram() const;
    void SelectProgram(int32_t program);
    void RenameProgram(CControl* nameEdit);
    void RunPresetMenuEntry(int32_t entry);
    void RunPresetDialog(const PresetDialog& dialog);

    // The copy and paste stores, kept across windows.
    SectionClipboard clipboard;

    std::atomic<bool> isEditorOpen{false};
    std::atomic<std::thread::id> guiThread{};
    EditorInbox inbox;

    // The controls by tag (parameters 0 .. 242, then the commands from 1000 on), shown or not,
    // while the window is open.
    std::vector<CControl*> tagged[kParameterCount + 39];
    // What the idle last showed of the plug-in's displays (-1: nothing yet).
    int32_t shownActiveVoices = -1;
    int32_t shownMaximumVoices = -1;
    float shownLevels[2] = {-1.0f, -1.0f};
    bool shownKeys[128] = {};
};

} // namespace VSTGUI
