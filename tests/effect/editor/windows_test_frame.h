#pragma once
// The five attached windows as the editor's layout builds them, from their records, in the
// frame of an open test editor over the real product's parameters (AddAttachedWindows): the frame routes the
// mouse as it does in a host, gestures reach a recording host callback, and the window's clock stands still
// until a test moves it. A recording view lies behind everything, to show which presses the windows let
// through.

#include "effect/editor/attached_windows_layout.h"
#include "effect/editor/dist_window.h"
#include "effect/editor/envelope_window.h"
#include "effect/editor/lfo_window.h"
#include "effect/editor/limiter_window.h"
#include "effect/editor/ring_mod_win.h"
#include "effect/gui/curve_functions.h"
#include "effect/gui/draw_context.h"
#include "effect/gui/mouse_events.h"
#include "effect/gui/x_button.h"
#include "tests/effect/editor/editor_test_support.h"
#include "tests/effect/gui/recording_view.h"
#include "tests/effect/gui/surface.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

namespace windowstest
{

using Tessim::CPoint;
using Tessim::CRect;

// A view drawn on its own into a cleared buffer of its own, by a clock of the test's that moves
// on a second before each draw (so that a window's animation completes at once).
struct Canvas
{
    Canvas() { clock.clockStep = 0; }
    ~Canvas() { context->forget(); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    void draw(Tessim::CView* view)
    {
        clock.clock += 1000;
        context->clearSurface();
        view->draw(context);
    }
    guitest::Bgra at(int x, int y) const { return guitest::PixelAt(*context->getRenderContext(), x, y); }

    guitest::FakeWindow clock;
    Tessim::CDrawContext* context = new Tessim::CDrawContext(nullptr, &clock);
};

struct WindowsFrame : BruskoAttachedWindows
{
    WindowsFrame()
        : product(editortest::MakeProductWithTestEditor(&callback)), editor(editortest::EditorOf(*product))
    {
        editor->window.clockStep = 0;
        // The windows alone over the background: the layout's other controls would draw too.
        editor->backgroundOnly = true;
        editor->openInTestWindow();
        frame = editor->getMyFrame();
        behind = new guitest::RecordingView("behind", &log, CRect(0, 0, 534, 488));
        frame->addView(behind);

        static_cast<BruskoAttachedWindows&>(*this) = AddAttachedWindows(*editor);
        EXPECT_NE(nullptr, envelope);
        EXPECT_NE(nullptr, lfo);
        EXPECT_NE(nullptr, ringMod);
        EXPECT_NE(nullptr, dist);
        EXPECT_NE(nullptr, limiter);
        EXPECT_NE(nullptr, closeButton);
    }

    Tovrik::CParameter* parameter(int32_t index) const { return product->getParameter(index); }
    float pageLeft() { return editor->getPageLeftParameter()->value; }
    float pageRight() { return editor->getPageRightParameter()->value; }

    // A press and its release at one point, as the frame gets them.
    void click(double x, double y, int32_t buttons = Tessim::MouseLeft)
    {
        CPoint where(x, y);
        frame->onMouseDown(where, buttons);
        CPoint up(x, y);
        frame->onMouseUp(up, 0);
    }
    // A vertical drag with the left button: press, moves of step pixels to the end, release.
    void drag(double x, double fromY, double toY, double step = 5.0)
    {
        CPoint where(x, fromY);
        frame->onMouseDown(where, Tessim::MouseLeft);
        const double direction = toY < fromY ? -1.0 : 1.0;
        for (double y = fromY + direction * step; direction * (toY - y) >= 0.0; y += direction * step)
        {
            CPoint at(x, y);
            frame->onMouseMoved(at, Tessim::MouseLeft);
        }
        CPoint up(x, toY);
        frame->onMouseUp(up, 0);
    }

    // The whole frame drawn into its back buffer at the window's clock time.
    void drawAt(uint32_t milliseconds)
    {
        editor->window.clock = milliseconds;
        Tessim::CDrawContext* context = frame->createDrawContext();
        frame->drawRect(context, CRect(0, 0, 534, 488));
        context->forget();
    }
    guitest::Bgra pixel(int x, int y) const { return guitest::PixelAt(*frame->getRenderContext(), x, y); }

    // "E", "L", "R", "D", "M" for the open envelope, LFO, ring modulator, distortion and limiter
    // windows, "." for a closed one.
    std::string openWindows() const
    {
        std::string shown;
        const Tessim::Tessim_AttachedWindow* const windows[] = {envelope, lfo, ringMod, dist, limiter};
        const char letters[] = "ELRDM";
        for (size_t i = 0; i < 5; ++i)
            shown += windows[i]->isOpen() ? letters[i] : '.';
        return shown;
    }

    editortest::GestureCallback callback;
    std::unique_ptr<CBrusko> product;
    editortest::TestEditor* editor;
    CMyFrame* frame = nullptr;
    guitest::Log log;
    guitest::RecordingView* behind = nullptr;
};

} // namespace windowstest
