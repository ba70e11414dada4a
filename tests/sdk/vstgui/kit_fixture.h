#pragma once
// What the kit's tests share: pictures made in memory (PNG, installed under resource numbers of
// the tests' choosing), a frame without a window whose back buffer the tests read, a clock they
// set, and views that record what happens to them.

#include "sdk/vstgui/bitmap.h"
#include "sdk/vstgui/control.h"
#include "sdk/vstgui/frame.h"
#include "sdk/vstgui/gui_editor.h"

#include "tests/support/png_image.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kittest
{

using namespace VSTGUI;

// 0xAARRGGBB pixels of a picture, top row first.
inline std::vector<uint8_t> EncodePng(int width, int height, const std::function<uint32_t(int, int)>& argbAt)
{
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const uint32_t argb = argbAt(x, y);
            uint8_t* p =
                &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
            p[0] = static_cast<uint8_t>(argb >> 16);
            p[1] = static_cast<uint8_t>(argb >> 8);
            p[2] = static_cast<uint8_t>(argb);
            p[3] = static_cast<uint8_t>(argb >> 24);
        }
    return testsupport::EncodeRgbaPng(static_cast<uint32_t>(width), static_cast<uint32_t>(height), rgba);
}

// The pictures the kit finds by number while the object lives.
class TestPictures
{
public:
    TestPictures() { SetBitmapResourceLookup(&Find); }
    ~TestPictures()
    {
        Table().clear();
        SetBitmapResourceLookup(nullptr);
    }
    void add(int32_t id, int width, int height, const std::function<uint32_t(int, int)>& argbAt)
    {
        Table()[id] = EncodePng(width, height, argbAt);
    }
    // A filmstrip of frames pictures of width x frameHeight, frame k filled with colour(k).
    void addFilmstrip(int32_t id, int width, int frameHeight, int frames,
                      const std::function<uint32_t(int)>& colour)
    {
        add(id, width, frameHeight * frames, [=](int, int y) { return colour(y / frameHeight); });
    }

private:
    static std::map<int32_t, std::vector<uint8_t>>& Table()
    {
        static std::map<int32_t, std::vector<uint8_t>> table;
        return table;
    }
    static bool Find(int32_t id, const uint8_t** data, size_t* size)
    {
        auto found = Table().find(id);
        if (found == Table().end())
            return false;
        *data = found->second.data();
        *size = found->second.size();
        return true;
    }
};

// A clock the test moves.
class FakeClock : public os::x11::PointerAndClock
{
public:
    uint32_t ticks() const override { return now; }
    uint32_t lastEventTime() const override { return now; }
    bool pointerPosition(int32_t&, int32_t&) override { return false; }
    uint32_t pointerButtons() override { return 0; }
    bool windowOrigin(int32_t&, int32_t&) override { return false; }

    uint32_t now = 1000;
};

// The editor side controls reach: the knob mode and the gestures, recorded.
class RecordingEditor : public VSTGUIEditorInterface
{
public:
    int32_t getKnobMode() const override { return knobMode; }
    void beginEdit(VstInt32 index) override { gestures.push_back("begin " + std::to_string(index)); }
    void endEdit(VstInt32 index) override { gestures.push_back("end " + std::to_string(index)); }

    int32_t knobMode = kLinearMode;
    std::vector<std::string> gestures;
};

// Records every value a control reports.
class RecordingListener : public CControlListener
{
public:
    void valueChanged(CControl* control) override { values.push_back(control->getValue()); }
    std::vector<float> values;
};

// A frame without a window: views drawn into its back buffer, events through its entry points.
class HeadlessFrame
{
public:
    explicit HeadlessFrame(int32_t width = 200, int32_t height = 150, VSTGUIEditorInterface* editor = nullptr)
        : frame(new CFrame(CRect(0, 0, width, height), nullptr, editor))
    {
        frame->setPointerAndClock(&clock);
    }
    ~HeadlessFrame() { delete frame; }
    HeadlessFrame(const HeadlessFrame&) = delete;
    HeadlessFrame& operator=(const HeadlessFrame&) = delete;

    // 0xRRGGBB of the back buffer at (x, y) of the frame (opaque pixels).
    uint32_t pixel(int32_t x, int32_t y) const
    {
        const uint8_t* p = frame->getBackBuffer() +
                           (static_cast<size_t>(y) * static_cast<size_t>(frame->getViewSize().getWidth()) +
                            static_cast<size_t>(x)) *
                               4;
        return static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
    }
    CMouseEventResult press(CCoord x, CCoord y, CButtonState buttons = kLButton)
    {
        CPoint where(x, y);
        return frame->onMouseDown(where, buttons);
    }
    void move(CCoord x, CCoord y, CButtonState buttons = kLButton, uint32_t afterMs = 20)
    {
        clock.now += afterMs;
        CPoint where(x, y);
        frame->onMouseMoved(where, buttons);
    }
    void release(CCoord x, CCoord y, CButtonState buttons = kLButton)
    {
        CPoint where(x, y);
        frame->onMouseUp(where, buttons);
    }

    FakeClock clock;
    CFrame* frame;
};

} // namespace kittest
