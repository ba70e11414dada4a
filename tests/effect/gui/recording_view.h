#pragma once
// Views for the view and container tests: each writes what reaches it into a shared log, in its
// parent's coordinates, answers as it is told and counts its own destruction.

#include "effect/gui/control.h"
#include "effect/gui/draw_context.h"
#include "effect/gui/view.h"

#include <sstream>
#include <string>
#include <vector>

namespace guitest
{

typedef std::vector<std::string> Log;

inline std::string At(const char* name, const char* what, const Tessim::CPoint& where)
{
    std::ostringstream out;
    out << name << " " << what << " " << where.x << "," << where.y;
    return out.str();
}

// The recording and answering shared by plain views and controls.
template <class Base> class Recording : public Base
{
public:
    template <class... Args>
    Recording(const char* name, Log* log, Args&&... args) : Base(args...), name(name), log(log)
    {
    }
    ~Recording() override
    {
        if (destroyed != nullptr)
            ++*destroyed;
    }

    int32_t onMouseDown(Tessim::CPoint& where, const int32_t& buttons) override
    {
        lastButtons = buttons;
        log->push_back(At(name, "down", where));
        return downAnswer;
    }
    int32_t onMouseUp(Tessim::CPoint& where, const int32_t&) override
    {
        log->push_back(At(name, "up", where));
        return Tessim::MouseEventHandled;
    }
    int32_t onMouseMoved(Tessim::CPoint& where, const int32_t& buttons) override
    {
        lastMovedButtons = buttons;
        log->push_back(At(name, "moved", where));
        return movedAnswer;
    }
    int32_t onMouseEntered(Tessim::CPoint& where, const int32_t&) override
    {
        log->push_back(At(name, "entered", where));
        return Tessim::MouseEventHandled;
    }
    int32_t onMouseExited(Tessim::CPoint& where, const int32_t&) override
    {
        log->push_back(At(name, "exited", where));
        return Tessim::MouseEventHandled;
    }
    void mouse(Tessim::CDrawContext* context, Tessim::CPoint& where, int32_t) override
    {
        log->push_back(At(name, context != nullptr ? "mouse with context" : "mouse", where));
    }
    using Base::onWheel;
    bool onWheel(const Tessim::CPoint& where, const float& distance, const int32_t&) override
    {
        std::ostringstream out;
        out << At(name, "wheel", where) << " " << distance;
        log->push_back(out.str());
        return wheelAnswer;
    }
    int32_t onKeyDown(VstKeyCode&) override
    {
        log->push_back(std::string(name) + " key down");
        return keyAnswer;
    }
    int32_t onKeyUp(VstKeyCode&) override
    {
        log->push_back(std::string(name) + " key up");
        return keyAnswer;
    }
    void looseFocus() override { log->push_back(std::string(name) + " looseFocus"); }
    void onDragEnter(Tessim::CDragContainer*, const Tessim::CPoint& where) override
    {
        log->push_back(At(name, "drag enter", where));
    }
    void onDragLeave(Tessim::CDragContainer*, const Tessim::CPoint& where) override
    {
        log->push_back(At(name, "drag leave", where));
    }
    void onDragMove(Tessim::CDragContainer*, const Tessim::CPoint& where) override
    {
        log->push_back(At(name, "drag move", where));
    }
    bool onDrop(Tessim::CDragContainer*, const Tessim::CPoint& where) override
    {
        log->push_back(At(name, "drop", where));
        return true;
    }

    const char* name;
    Log* log;
    int* destroyed = nullptr;
    int32_t downAnswer = Tessim::MouseEventHandled;
    int32_t movedAnswer = Tessim::MouseEventNotHandled;
    int32_t keyAnswer = -1;
    bool wheelAnswer = true;
    int32_t lastButtons = 0;
    int32_t lastMovedButtons = 0;
};

typedef Recording<Tessim::CView> RecordingView;

class RecordingControl : public Recording<Tessim::CControl>
{
public:
    RecordingControl(const char* name, Log* log, const Tessim::CRect& size,
                     Tessim::CControlListener* listener)
        : Recording<Tessim::CControl>(name, log, size, listener, 0)
    {
    }
    void draw(Tessim::CDrawContext*) override {}
    CView* newCopy() const override { return nullptr; }
};

// Answers modifier clicks as told.
struct ModifierListener : Tessim::CControlListener
{
    explicit ModifierListener(Log* log, int32_t answer) : log(log), answer(answer) {}
    void valueChanged(Tessim::CControl*) override {}
    int32_t controlModifierClicked(Tessim::CControl*, int32_t buttons) override
    {
        log->push_back("listener " + std::to_string(buttons));
        return answer;
    }
    Log* log;
    int32_t answer;
};

} // namespace guitest
