#pragma once
// Popups for tests, as the window layer makes them: levels kept on a screen of a given size,
// grabs that can be refused, presses outside every level and unused Escapes that cancel, and the
// result of a finish held back until the test runs the pump (the layer hands it over from its
// pump, after the levels and grabs are gone). Each level keeps a top-down copy of what was last
// presented in it.

#include "effect/gui/platform_popup.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace guitest
{

class FakePopup;

// What the popups of one window share: the screen, whether the next open is refused, and the
// popup alive now (null once its owner let it go).
struct FakePopupRecord
{
    int32_t screenWidth = 1280;
    int32_t screenHeight = 1024;
    bool refuseGrabs = false;
    int made = 0;
    FakePopup* current = nullptr;
};

class FakePopup : public Tessim::PlatformPopup
{
public:
    struct Level
    {
        int32_t x = 0, y = 0, width = 0, height = 0;
        bool paintDue = true;
        int presents = 0;
        std::vector<uint8_t> shown; // top row first, 4 bytes a pixel (blue, green, red, alpha)
    };

    explicit FakePopup(FakePopupRecord& record) : record(record)
    {
        ++record.made;
        record.current = this;
    }
    ~FakePopup() override
    {
        if (record.current == this)
            record.current = nullptr;
    }

    bool open(Tessim::PlatformPopupClient& newClient, int32_t x, int32_t y, int32_t width,
              int32_t height) override
    {
        if (openFlag || record.refuseGrabs)
            return false;
        client = &newClient;
        openFlag = true;
        pending = false;
        add(x, y, width, height);
        return true;
    }
    bool isOpen() const override { return openFlag; }
    int32_t addLevel(int32_t x, int32_t y, int32_t width, int32_t height) override
    {
        if (!openFlag)
            return -1;
        add(x, y, width, height);
        return static_cast<int32_t>(levels.size()) - 1;
    }
    void closeLevelsFrom(int32_t level) override
    {
        if (openFlag)
            levels.resize(std::min(levels.size(), static_cast<size_t>(std::max(level, 1))));
    }
    bool levelRect(int32_t level, int32_t& x, int32_t& y, int32_t& width, int32_t& height) const override
    {
        if (!openFlag || level < 0 || level >= static_cast<int32_t>(levels.size()))
            return false;
        const Level& l = levels[static_cast<size_t>(level)];
        x = l.x, y = l.y, width = l.width, height = l.height;
        return true;
    }
    bool screenSize(int32_t& width, int32_t& height) const override
    {
        width = record.screenWidth;
        height = record.screenHeight;
        return true;
    }
    void invalidate(int32_t level) override
    {
        if (openFlag && level >= 0 && level < static_cast<int32_t>(levels.size()))
            levels[static_cast<size_t>(level)].paintDue = true;
    }
    bool present(int32_t level, const os::x11::PixelRows& rows) override
    {
        if (!openFlag || level < 0 || level >= static_cast<int32_t>(levels.size()))
            return false;
        Level& l = levels[static_cast<size_t>(level)];
        ++l.presents;
        l.shown.assign(static_cast<size_t>(rows.width) * static_cast<size_t>(rows.height) * 4, 0);
        for (int32_t y = 0; y < rows.height; ++y)
            std::memcpy(&l.shown[static_cast<size_t>(y) * static_cast<size_t>(rows.width) * 4],
                        rows.top + y * rows.stride, static_cast<size_t>(rows.width) * 4);
        return true;
    }
    void finish(int32_t result) override
    {
        if (!openFlag)
            return;
        openFlag = false;
        levels.clear();
        pending = true;
        pendingResult = result;
    }

    // The pump: due paints, then a finished popup's result. The client may delete the popup
    // while it hears the result: look at record.current afterwards.
    static void Pump(FakePopupRecord& record)
    {
        FakePopup* popup = record.current;
        if (popup == nullptr)
            return;
        for (size_t i = 0; popup->openFlag && i < popup->levels.size(); ++i)
        {
            if (!popup->levels[i].paintDue)
                continue;
            popup->levels[i].paintDue = false;
            popup->client->onPopupPaint(static_cast<int32_t>(i));
        }
        if (popup->pending)
        {
            popup->pending = false;
            popup->client->onPopupClosed(popup->pendingResult);
        }
    }

    // The pointer at a screen position, as the layer reports it: the topmost level under it; a
    // press outside every level cancels instead.
    void pointer(os::x11::PopupPointerEvent::Type type, int32_t rootX, int32_t rootY, uint32_t buttons = 0)
    {
        if (!openFlag)
            return;
        os::x11::PopupPointerEvent event;
        event.type = type;
        event.rootX = rootX;
        event.rootY = rootY;
        event.buttons = buttons;
        for (size_t i = levels.size(); i-- > 0;)
        {
            const Level& l = levels[i];
            if (rootX >= l.x && rootX < l.x + l.width && rootY >= l.y && rootY < l.y + l.height)
            {
                event.level = static_cast<int32_t>(i);
                event.x = rootX - l.x;
                event.y = rootY - l.y;
                break;
            }
        }
        if (type == os::x11::PopupPointerEvent::Pressed && event.level < 0)
        {
            finish(kCancelled);
            return;
        }
        client->onPopupPointer(event);
    }
    void key(uint8_t virtualKey)
    {
        if (!openFlag)
            return;
        os::x11::KeyEvent event;
        event.virtualKey = virtualKey;
        if (!client->onPopupKey(event) && virtualKey == os::x11::kKeyEscape)
            finish(kCancelled);
    }
    // The owner's window went away (the host destroyed it).
    void windowGone() { finish(kCancelled); }

    std::vector<Level> levels;
    bool pending = false;
    int32_t pendingResult = 0;

private:
    void add(int32_t x, int32_t y, int32_t width, int32_t height)
    {
        Level l;
        l.width = std::max(width, 1);
        l.height = std::max(height, 1);
        l.x = std::max(0, std::min(x, record.screenWidth - l.width));
        l.y = std::max(0, std::min(y, record.screenHeight - l.height));
        levels.push_back(l);
    }

    FakePopupRecord& record;
    Tessim::PlatformPopupClient* client = nullptr;
    bool openFlag = false;
};

} // namespace guitest
