#pragma once
// A plug-in window for tests: a clock that moves on by a step each time it is read, a pointer
// and buttons that follow a script (one entry per query, the last one kept), a press waiting
// from a given time on, and a record of what was invalidated, painted at once and presented, of
// its sizes, its cursors and the pumps of tracking loops.

#include "effect/gui/platform_window.h"
#include "tests/effect/gui/fake_popup.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace guitest
{

class FakeWindow : public Tessim::PlatformWindow
{
public:
    uint32_t tickCount() override
    {
        lastTick = clock;
        clock += clockStep;
        return lastTick;
    }
    uint32_t lastEventTime() override { return eventTime; }
    uint32_t doubleClickTime() override { return doubleClick; }
    bool windowOrigin(Tessim::CPoint& screen) override
    {
        screen = origin;
        return hasPointer;
    }
    bool cursorPosition(Tessim::CPoint& screen) override
    {
        if (!hasPointer)
            return false;
        screen = Next(cursor, cursorQueries);
        return true;
    }
    int32_t mouseButtons() override { return Next(buttons, buttonQueries); }
    bool takeLeftButtonPress() override
    {
        // A press is waiting from its time on (as the clock was last read), and is taken once.
        if (pressPending && lastTick - eventTime >= pressAfter)
        {
            pressPending = false;
            return true;
        }
        return false;
    }
    void invalidate(const Tessim::CRect& rect) override { invalidated.push_back(rect); }
    void paintIfDue() override { ++duePaints; }
    void present(const uint8_t* pixels, int32_t width, int32_t height) override
    {
        presentedPixels = pixels;
        presentedWidth = width;
        presentedHeight = height;
        ++presents;
    }

    bool getSize(int32_t& width, int32_t& height) override
    {
        width = sizeWidth;
        height = sizeHeight;
        return true;
    }
    bool setSize(int32_t width, int32_t height) override
    {
        sizeWidth = width;
        sizeHeight = height;
        return true;
    }
    void setCursor(int32_t type) override { cursors.push_back(type); }
    void pumpWhileTracking() override { ++trackingPumps; }
    bool takeKeyboardFocus() override
    {
        hasKeyboardFocus = true;
        return true;
    }
    void giveBackKeyboardFocus() override { hasKeyboardFocus = false; }
    std::unique_ptr<Tessim::PlatformPopup> createPopup() override
    {
        return std::unique_ptr<Tessim::PlatformPopup>(new FakePopup(popups));
    }

    // Screen positions of the pointer, one per query.
    void script(std::vector<Tessim::CPoint> positions) { cursor = std::move(positions), cursorQueries = 0; }
    void scriptButtons(std::vector<int32_t> states) { buttons = std::move(states), buttonQueries = 0; }
    void pressAt(uint32_t afterEvent)
    {
        pressPending = true;
        pressAfter = afterEvent;
    }

    uint32_t clock = 1000;
    uint32_t clockStep = 1;
    uint32_t lastTick = 1000;
    uint32_t eventTime = 1000;
    uint32_t doubleClick = 500;
    bool hasPointer = true;
    Tessim::CPoint origin;
    std::vector<Tessim::CPoint> cursor{Tessim::CPoint()};
    size_t cursorQueries = 0;
    std::vector<int32_t> buttons{0};
    size_t buttonQueries = 0;
    bool pressPending = false;
    uint32_t pressAfter = 0;

    std::vector<Tessim::CRect> invalidated;
    const uint8_t* presentedPixels = nullptr;
    int32_t presentedWidth = 0;
    int32_t presentedHeight = 0;
    int presents = 0;
    bool hasKeyboardFocus = false;
    int duePaints = 0;
    int32_t sizeWidth = 0;
    int32_t sizeHeight = 0;
    std::vector<int32_t> cursors;
    int trackingPumps = 0;
    // The popups the window made for menus.
    FakePopupRecord popups;

private:
    template <class T> static T Next(const std::vector<T>& values, size_t& queries)
    {
        const size_t i = queries < values.size() ? queries : values.size() - 1;
        ++queries;
        return values[i];
    }
};

} // namespace guitest
