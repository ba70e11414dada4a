#pragma once
// What the control tests share: an editor that logs the gestures the frame hands it, a frame on
// a fake window whose clock stands still until a test moves it, pictures of stacked solid
// frames, and drawing a view into memory to read its pixels back.

#include "effect/framework/parameter.h"
#include "effect/gui/draw_context.h"
#include "effect/gui/frame.h"
#include "effect/gui/vstgui_editor_interface.h"
#include "tests/effect/gui/fake_window.h"
#include "tests/effect/gui/surface.h"
#include "tests/effect/gui/test_pictures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace Tessim
{
inline void PrintTo(const CRect& r, std::ostream* out)
{
    *out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
} // namespace Tessim

namespace guitest
{

// "begin 7", "end 7": the gestures in the order the host would get them.
class GestureEditor : public Tessim::VSTGUIEditorInterface
{
public:
    void beginEdit(int32_t tag) override { gestures.push_back("begin " + std::to_string(tag)); }
    void endEdit(int32_t tag) override
    {
        gestures.push_back("end " + std::to_string(tag));
        if (onEnd)
            onEnd();
    }

    // True when every begin is followed by its end before the next begin.
    bool balanced() const
    {
        std::string open;
        for (const std::string& g : gestures)
        {
            const bool begin = g.rfind("begin ", 0) == 0;
            const std::string tag = g.substr(begin ? 6 : 4);
            if (begin == !open.empty())
                return false;
            if (!begin && tag != open)
                return false;
            open = begin ? tag : "";
        }
        return open.empty();
    }

    std::vector<std::string> gestures;
    // Runs as each gesture ends: what the host would read at that moment.
    std::function<void()> onEnd;
};

typedef std::vector<std::string> Gestures;

// A frame of 200 × 200 on a window whose clock only moves when a test sets it.
struct ControlFrame
{
    ControlFrame()
    {
        window.clockStep = 0;
        frame = new Tessim::CFrame(Tessim::CRect(0, 0, 200, 200), &editor, &window);
    }
    ~ControlFrame() { frame->forget(); }
    ControlFrame(const ControlFrame&) = delete;
    ControlFrame& operator=(const ControlFrame&) = delete;

    // Adds the view, which the frame then holds alone.
    template <class View> View* add(View* view)
    {
        frame->addView(view);
        view->forget();
        return view;
    }

    GestureEditor editor;
    FakeWindow window;
    Tessim::CFrame* frame;
};

// A draw context for the frame, on its window's clock, with its own back buffer cleared to
// opaque black.
struct Drawing
{
    explicit Drawing(ControlFrame& f) : context(f.frame->createDrawContext())
    {
        context->fillSurface(Tessim::CColor(0, 0, 0, 255));
    }
    ~Drawing() { context->forget(); }
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;

    Bgra at(int x, int y) const { return PixelAt(*context->getRenderContext(), x, y); }

    Tessim::CDrawContext* context;
};

// A picture of width × (height × colours) whose frames, top first, are the given opaque colours.
inline Bitmap StackedBitmap(uint32_t width, uint32_t frameHeight, const std::vector<Bgra>& frames)
{
    std::vector<uint8_t> rgba;
    for (const Bgra& colour : frames)
    {
        for (uint32_t i = 0; i < width * frameHeight; ++i)
            rgba.insert(rgba.end(), {colour.r, colour.g, colour.b, colour.a});
    }
    Bitmap bitmap = NewBitmap();
    LoadFromBytes(*bitmap, EncodeRgba(width, frameHeight * static_cast<uint32_t>(frames.size()), rgba));
    return bitmap;
}

// A parameter with an identifier and a range.
inline std::unique_ptr<Tovrik::CParameter> Parameter(int32_t id, float min = 0.0f, float max = 1.0f,
                                                     float value = 0.0f)
{
    auto parameter = std::make_unique<Tovrik::CParameter>();
    parameter->id = id;
    parameter->min = min;
    parameter->max = max;
    parameter->value = value;
    return parameter;
}

constexpr Bgra kRed{0, 0, 255, 255};
constexpr Bgra kGreen{0, 255, 0, 255};
constexpr Bgra kBlue{255, 0, 0, 255};

} // namespace guitest
