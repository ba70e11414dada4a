#pragma once
// A frame without window for the control tests, with an editor that records the gestures it is
// told about and answers a chosen knob mode, and film strips made of one colour per frame.

#include "effect/gui/draw_context.h"
#include "effect/gui/frame.h"
#include "effect/gui/vstgui_editor_interface.h"
#include "tests/effect/gui/png_writer.h"
#include "tests/effect/gui/surface.h"
#include "tests/effect/gui/test_pictures.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace guitest
{

// Every begin and end of an edit, in order, as "begin 7" and "end 7".
class EditRecorder : public Tessim::VSTGUIEditorInterface
{
public:
    void doIdleStuff() override { ++idleCalls; }
    int32_t getKnobMode() const override { return knobMode; }
    void beginEdit(int32_t tag) override { edits.push_back("begin " + std::to_string(tag)); }
    void endEdit(int32_t tag) override { edits.push_back("end " + std::to_string(tag)); }

    int count(const char* what) const
    {
        int n = 0;
        for (const std::string& edit : edits)
            n += edit.compare(0, std::string(what).size(), what) == 0 ? 1 : 0;
        return n;
    }

    int32_t knobMode = 0;
    int idleCalls = 0;
    std::vector<std::string> edits;
};

// A frame of the editor's size without window; views added to it are its to release.
struct FrameRig
{
    FrameRig() : frame(new Tessim::CFrame(Tessim::CRect(0, 0, 534, 488), &editor)) {}
    ~FrameRig() { frame->forget(); }
    template <class View> View* add(View* view)
    {
        frame->addView(view);
        return view;
    }
    // A frame-less context over its own zeroed 1000 × 1000 buffer, for drawing views into.
    struct Context
    {
        Context() : context(new Tessim::CDrawContext(nullptr, nullptr)) {}
        ~Context() { context->forget(); }
        Tessim::CDrawContext* operator->() const { return context; }
        operator Tessim::CDrawContext*() const { return context; }
        Bgra at(int x, int y) const { return PixelAt(*context->getRenderContext(), x, y); }
        Changes changes() const { return ChangedFrom(*context->getRenderContext(), Bgra{0, 0, 0, 0}); }
        // Every pixel the same as the other context's.
        bool sameAs(const Context& other) const
        {
            const Tessim::PixelMap* a = context->getPixelMap();
            const Tessim::PixelMap* b = other.context->getPixelMap();
            return a->byteCount() == b->byteCount() &&
                   std::memcmp(a->buffer(), b->buffer(), a->byteCount()) == 0;
        }
        Tessim::CDrawContext* context;
    };

    EditRecorder editor;
    Tessim::CFrame* frame;
};

// A strip of frames frames of width × frameHeight, frame i opaque in colour(i) (straight RGB).
inline Bitmap FilmStrip(uint32_t width, uint32_t frameHeight, uint32_t frames,
                        const std::function<Bgra(uint32_t)>& colour)
{
    std::vector<uint8_t> rgba;
    rgba.reserve(size_t(width) * frameHeight * frames * 4);
    for (uint32_t frame = 0; frame < frames; ++frame)
    {
        const Bgra c = colour(frame);
        for (uint32_t i = 0; i < width * frameHeight; ++i)
            rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
    }
    Bitmap bitmap = NewBitmap();
    LoadFromBytes(*bitmap, EncodeRgba(width, frameHeight * frames, rgba));
    return bitmap;
}

// Frame i of a strip in a colour of its own: red counts the frames up, green down.
inline Bgra FrameColour(uint32_t i)
{
    return Bgra{0, static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i), 255};
}

} // namespace guitest
