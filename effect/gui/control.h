#pragma once
// The base of every control of the editor: a view with a value and its range, default and old
// value (the value last drawn), a tag, a listener told about edits, the begin and end of edit
// gestures towards the editor and the host, wheel and double-click settings, and links to the
// framework's parameters: its own parameter (whose value text it publishes through a text
// parameter), and parameters that show or hide it and make it active or inactive.
//
// Gestures. A control keeps an editing flag: beginEdit while a gesture is under way does
// nothing, endEdit without one does nothing, and a control that leaves the view tree mid-gesture
// ends it there. So the editor and the host get exactly one end for every begin, whatever path a
// concrete control takes (resets, cancelled menus, releases without a press).
//
// Threads. Everything runs on the GUI thread (the one that made the control) except the
// parameter-changed entry: a parameter broadcasts on whichever thread changed it, the audio
// thread for host automation. Off the GUI thread that entry only sets an atomic pending flag;
// the frame's idle pass (ApplyPendingParameterChanges) sees it and re-runs the handler
// (parameterChanged) for each parameter the control follows, on the GUI thread, where alone
// texts are formatted, views dirtied and windows invalidated. The parameter's value is read
// there, so the control shows the last value whatever came between. A subclass handles its
// parameters in parameterChanged, never in valueChanged, and lists the extra parameters it
// follows in refreshFromParameters.
//
// Lifetime. The listener is not owned and outlives the control. The last forget detaches the
// control from every parameter it follows before any destructor runs (no broadcast reaches it
// afterwards); its destructor points a value display that still shows its text away from its
// buffer.

#include "effect/gui/control_listener.h"
#include "effect/gui/view.h"

#include "effect/framework/parameter_change_listener.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <thread>

namespace Tovrik
{
struct CParameter;
}

namespace Tessim
{

class CControl : public CView, public Tovrik::ParameterChangeListener
{
public:
    // The value text published through a value display holds this many bytes.
    static constexpr size_t kValueTextSize = 100;
    // The double-click time is never shorter than this.
    static constexpr int32_t kShortestDoubleClickTime = 250;

    // The background, when given, is remembered; a control starts dirty.
    CControl(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background = nullptr);
    // For newCopy: the view part, listener, tag, values, range, wheel increment and click
    // settings; no background offset, value text, value display, parameters or gesture.
    CControl(const CControl& other);
    ~CControl() override;

    // The last forget leaves every parameter before the control is destroyed.
    void forget() override;
    void draw(CDrawContext* context) override = 0;
    // The old value differs from the value, or the dirty flag is set.
    bool isDirty() const override;
    // True also moves the old value away from the value (0 for a value of -1, else -1); false
    // makes them equal.
    void setDirty(bool dirty = true) override;
    // Hovering publishes the value text.
    int32_t onMouseMoved(CPoint& where, const int32_t& buttons) override;
    // A gesture under way ends before the control leaves the tree.
    bool removed(CView* parent) override;
    bool isTypeOf(const char* className) const override;
    CView* newCopy() const override = 0;

    // The frame's doIdleStuff; nothing without frame.
    virtual void doIdleStuff();
    // Stored as it is: no clamping, no redraw.
    virtual void setValue(float value);
    virtual float getValue() const { return static_cast<float>(value); }
    virtual void setMin(float newMin) { vmin = newMin; }
    virtual float getMin() const { return vmin; }
    virtual void setMax(float newMax) { vmax = newMax; }
    virtual float getMax() const { return vmax; }
    virtual void setOldValue(float newOld) { oldValue = newOld; }
    virtual float getOldValue() const { return oldValue; }
    virtual void setDefaultValue(float newDefault) { defaultValue = newDefault; }
    virtual float getDefaultValue() const { return defaultValue; }
    // The only clamp: above max becomes max, else below min becomes min.
    virtual void bounceValue();
    // Only for exactly Ctrl + left (34) or the middle button (4): a gesture that sets the
    // default value (telling the listener when that changed anything); true then.
    virtual bool checkDefaultValue(int32_t buttons);
    virtual void setTag(int32_t newTag) { tag = newTag; }
    virtual int32_t getTag() const { return tag; }
    // The listener first, then the frame (which takes the focus for the control and tells the
    // editor); nothing while a gesture is under way.
    virtual void beginEdit();
    // The frame, then the listener; nothing without a gesture under way.
    virtual void endEdit();
    virtual CControlListener* getListener() const { return listener; }
    virtual void setListener(CControlListener* newListener) { listener = newListener; }
    virtual void setBackOffset(const CPoint& offset) { backOffset = offset; }
    // The background offset becomes the top-left of the size.
    virtual void copyBackOffset();
    virtual void setWheelInc(float increment) { wheelInc = increment; }
    virtual float getWheelInc() const { return wheelInc; }
    // Nothing here; a control that follows a second parameter links it.
    virtual void setSecondaryParameter(Tovrik::CParameter* parameter);
    virtual void setValueDisplay(Tovrik::CParameter* textParameter) { valueDisplay = textParameter; }
    // With a value display and a parameter of its own: the parameter's value text into the
    // control's buffer, the display's text pointed at it, and the display's listeners told.
    virtual void updateValueDisplay();
    // Leaves the previous one and follows the new one, which shows or hides the control at once.
    virtual void setVisibilityParameter(Tovrik::CParameter* parameter);

    // The parameter-changed entry of every parameter the control follows; on the GUI thread the
    // handler runs at once, elsewhere only the pending flag is set.
    void valueChanged(Tovrik::CParameter* parameter) final;

    // Needs the frame's clock: a click within the double-click time of the last one makes a
    // double click, after which the next click starts a new pair.
    bool isDoubleClick();

    // On the GUI thread: the handler for every parameter the control follows, when a change
    // arrived off the GUI thread since the last call. True when it ran.
    bool applyPendingChanges();
    bool hasPendingChanges() const { return pendingChange.load(std::memory_order_relaxed); }

    bool isEditing() const { return editing; }
    const CPoint& getBackOffset() const { return backOffset; }
    int32_t getDoubleClickTime() const { return doubleClickTime; }
    Tovrik::CParameter* getValueDisplay() const { return valueDisplay; }
    Tovrik::CParameter* getVisibilityParameter() const { return visibilityParameter; }
    Tovrik::CParameter* getActiveParameter() const { return activeParameter; }
    // The value text buffer, null until the value text is first published.
    const char* getValueText() const { return valueText.get(); }

    // The double-click time a control takes from the system's, at least 250 ms.
    static int32_t DoubleClickTimeFrom(int32_t systemTime);

protected:
    // Handles a change of a parameter the control follows, on the GUI thread: the visibility
    // parameter shows (value >= 0.5) or hides, the active parameter activates or deactivates;
    // the base ignores other parameters.
    virtual void parameterChanged(Tovrik::CParameter* parameter);
    // Runs parameterChanged for every parameter the control follows: its own, the visibility
    // and the active parameter. A subclass that follows more adds them.
    virtual void refreshFromParameters();
    // Detaches from every parameter the control follows (the own, visibility and active ones);
    // a subclass that follows more detaches from those too, then calls this.
    virtual void leaveParameters();
    // Follows a parameter that activates or deactivates the control (null: none), at once.
    void setActiveParameter(Tovrik::CParameter* parameter);
    // Whether the caller runs on the control's GUI thread.
    bool onGuiThread() const { return std::this_thread::get_id() == guiThread; }

    CControlListener* listener;
    int32_t tag;
    float oldValue = 1.0f;
    float defaultValue = 0.5f;
    double value = 0.0;
    float vmin = 0.0f;
    float vmax = 1.0f;
    float wheelInc = 0.1f;
    // The tick of the last click; -1 before the first, 0 after a double click.
    int64_t lastClickTime = -1;
    int32_t doubleClickTime;
    CPoint backOffset;
    std::unique_ptr<char[]> valueText;
    Tovrik::CParameter* valueDisplay = nullptr;
    Tovrik::CParameter* visibilityParameter = nullptr;
    Tovrik::CParameter* activeParameter = nullptr;

private:
    void leaveValueDisplay();
    // Points link at newParameter and follows it, leaving the one it replaces unless the
    // control still follows that as other or as its own parameter; the handler runs at once.
    void follow(Tovrik::CParameter*& link, Tovrik::CParameter* newParameter, Tovrik::CParameter* other);

    const std::thread::id guiThread;
    std::atomic<bool> pendingChange{false};
    bool editing = false;
};

// The frame's idle pass: every control in the tree under root, hidden ones included, runs the
// handler for changes that arrived off the GUI thread. GUI thread only.
void ApplyPendingParameterChanges(CView* root);

} // namespace Tessim
