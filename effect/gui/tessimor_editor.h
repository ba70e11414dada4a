#pragma once
// The base of the effect's editors: the VST 2.4 editor the host adapters open, idle, size, key
// and close, and the editor the frame talks back to (idle work while the mouse is tracked, the
// knob mode, the begin and end of edits, which go to the plug-in object and from there to the
// host).
//
// open makes a frame in the host's window (createFrame, then buildViews) and enters the module's
// idle list, whose 30 ms timer then calls idle(). close leaves the idle list (its entry goes at
// the next tick), destroys the frame's window at once (the host may reuse its own) and keeps the
// frame, windowless, as the retired frame; the next open or the editor's end deletes it.
//
// Threads and lifetime: GUI thread only. The plug-in object outlives the editor, and the editor
// and its frames are gone before the plug-in's parameters are (the frame's controls detach from
// them when they go). An editor destroyed while open (a host that never closes it) closes first:
// its frame and controls go with it and no window or idle entry is left behind.

#include "effect/gui/rect.h"
#include "effect/gui/vstgui_editor_interface.h"

#include "sdk/vst2/aeff_editor.h"

#include <cstdint>

namespace Tovrik
{
class TovrikOS;
}

namespace Tessim
{

class CBitmap;
class CFrame;
class Tessim_ObjectConstructorInfoBase;

class CTessimorEditor : public AEffEditor, public VSTGUIEditorInterface
{
public:
    // A pass of doIdleStuff runs at most this often; a call that comes earlier sleeps first.
    static constexpr uint32_t kIdlePeriodMs = 10;
    static constexpr uint32_t kIdleSleepMs = 4;
    // A call still more than this early after its sleep does nothing more.
    static constexpr uint32_t kIdleEarlyLimitMs = 40;

    explicit CTessimorEditor(Tovrik::TovrikOS* pluginObject);
    ~CTessimorEditor() override;
    CTessimorEditor(const CTessimorEditor&) = delete;
    CTessimorEditor& operator=(const CTessimorEditor&) = delete;

    AudioEffect* getEffect() override { return effect; }
    // Points rect at the editor's own size record; true.
    bool getRect(ERect** rect) override;
    // Enters the idle list, deletes the retired frame, makes the frame of the editor's size in
    // parentWindow, builds the views and repaints; true. An editor already open closes first.
    bool open(void* parentWindow) override;
    void close() override;
    bool isOpen() override { return systemWindow != nullptr; }
    // Nothing here; an editor's own periodic work.
    void idle() override {}
    // False without frame, or when the frame does not take the key.
    bool onKeyDown(VstKeyCode& keyCode) override;
    bool onKeyUp(VstKeyCode& keyCode) override;
    // A wheel step at the pointer with the buttons and modifiers held now; false without frame.
    bool onWheel(float distance) override;
    // Stores the module-wide knob mode; true.
    bool setKnobMode(VstInt32 mode) override;

    virtual void parameterChanged(int32_t index, float value);
    // The frame's tree within the rectangle (normalised), or the whole frame for null; nothing
    // without frame.
    virtual void draw(ERect* rect);
    virtual void setEditorSize(int16_t width, int16_t height);
    // The editor's views, into the new frame; called by open.
    virtual void buildViews() {}
    virtual void setFrameBackground(CBitmap* background);
    virtual CFrame* createFrame(const CRect& size, void* parentWindow,
                                VSTGUIEditorInterface* editorInterface);
    virtual void deleteRetiredFrame();

    // At most one pass every 10 ms (a call that comes earlier sleeps 4 ms first, and leaves when
    // it is still over 40 ms early): the editor's idle, the paints the window layer has due, then
    // the frame's update. A call from inside a pass does nothing.
    void doIdleStuff() override;
    int32_t getKnobMode() const override;
    // The plug-in object's begin and end of the parameter's edit.
    void beginEdit(int32_t tag) override;
    void endEdit(int32_t tag) override;

    // Makes the object a record describes, by its type, and adds it to the new frame; the record
    // gets the object and, when it has none, the frame. A record whose type its class cannot make
    // (a control's record with a text record's type) makes nothing. Nothing for null.
    void constructAndAdd(Tessim_ObjectConstructorInfoBase* record);

    Tovrik::TovrikOS* getPluginObject() const { return pluginObject; }
    CFrame* getNewFrame() const { return newFrame; }
    CFrame* getRetiredFrame() const { return retiredFrame; }

protected:
    // The clock and the sleep of doIdleStuff, which tests replace.
    virtual uint32_t tickCount() const;
    virtual void sleep(uint32_t milliseconds);

    ERect rect;
    CFrame* newFrame = nullptr;
    CFrame* retiredFrame = nullptr;
    Tovrik::TovrikOS* pluginObject;
    uint32_t nextIdleTime;
    bool inIdle = false;

private:
    // The live frame (if any) to the retired one, windowless.
    void retireFrame();
};

} // namespace Tessim
