#pragma once
// Controls, a frame and an editor for the control and editor-base tests: a control that follows
// its own parameter (its value becomes the parameter's normalized position) and records on which
// thread its handler ran, a listener and an editor that write what reaches them into a log, and
// a frame whose clock the test sets.

#include "effect/gui/control.h"
#include "effect/gui/frame.h"
#include "effect/gui/vstgui_editor_interface.h"

#include "effect/framework/parameter.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace guitest
{

typedef std::vector<std::string> EventLog;

class FollowingControl : public Tessim::CControl
{
public:
    FollowingControl(const Tessim::CRect& size, Tessim::CControlListener* listener = nullptr, int32_t tag = 0)
        : CControl(size, listener, tag)
    {
    }
    FollowingControl(const FollowingControl& other) : CControl(other) {}

    void draw(Tessim::CDrawContext*) override { setDirty(false); }
    CView* newCopy() const override { return new FollowingControl(*this); }

    // Lets tests reach the protected links.
    using CControl::setActiveParameter;

    std::atomic<int> handled{0};
    std::atomic<bool> handledElsewhere{false};
    std::thread::id madeOn = std::this_thread::get_id();

protected:
    void parameterChanged(Tovrik::CParameter* changed) override
    {
        ++handled;
        if (std::this_thread::get_id() != madeOn)
            handledElsewhere = true;
        if (changed == parameter && changed != nullptr)
        {
            setValue(Tovrik::PlainToNormalized(changed));
            setDirty(true);
        }
        CControl::parameterChanged(changed);
    }
};

struct LoggingListener : Tessim::CControlListener
{
    explicit LoggingListener(EventLog* log) : log(log) {}
    void valueChanged(Tessim::CControl* control) override
    {
        log->push_back("listener changed " + std::to_string(control->getValue()));
    }
    void controlBeginEdit(Tessim::CControl*) override { log->push_back("listener begin"); }
    void controlEndEdit(Tessim::CControl*) override { log->push_back("listener end"); }
    EventLog* log;
};

struct LoggingEditor : Tessim::VSTGUIEditorInterface
{
    explicit LoggingEditor(EventLog* log) : log(log) {}
    void beginEdit(int32_t tag) override { log->push_back("editor begin " + std::to_string(tag)); }
    void endEdit(int32_t tag) override { log->push_back("editor end " + std::to_string(tag)); }
    EventLog* log;
};

// A frame without window whose clock reads now.
class ClockFrame : public Tessim::CFrame
{
public:
    explicit ClockFrame(Tessim::VSTGUIEditorInterface* editor = nullptr)
        : CFrame(Tessim::CRect(0, 0, 200, 200), editor, static_cast<Tessim::PlatformWindow*>(nullptr))
    {
    }
    uint32_t getTicks() const override { return now; }
    uint32_t now = 1000;
};

// Begins and ends in a log, counted.
inline int Count(const EventLog& log, const std::string& entry)
{
    int n = 0;
    for (const std::string& e : log)
        n += e == entry ? 1 : 0;
    return n;
}

} // namespace guitest
