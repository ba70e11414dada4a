#pragma once
// The five attached windows as the editor's layout builds them, from their records, in the
// frame of an open test editor over the real product's parameters: the frame routes the mouse as
// it does in a host, gestures reach a recording host callback, and the window's clock stands
// still until a test moves it. A recording view lies behind everything, to show which presses
// the windows let through.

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

// Fills the attached-window part of a record.
template <class Record>
void Describe(Record& record, const CRect& open, const char* caption, int32_t side, const CRect& closed,
              Tovrik::CParameter* selector, int32_t index)
{
    record.size = open;
    record.caption = caption;
    record.side = side;
    record.closedRect = closed;
    record.selector = selector;
    record.windowIndex = index;
}

template <class Record> void Give(Record& record, CBrusko& product, std::initializer_list<int32_t> indices)
{
    int32_t slot = 0;
    for (int32_t index : indices)
        record.parameters[slot++] = index < 0 ? nullptr : product.getParameter(index);
}

struct WindowsFrame
{
    WindowsFrame()
        : product(editortest::MakeProductWithTestEditor(&callback)), editor(editortest::EditorOf(*product))
    {
        editor->window.clockStep = 0;
        editor->openInTestWindow();
        frame = editor->getMyFrame();
        behind = new guitest::RecordingView("behind", &log, CRect(0, 0, 534, 488));
        frame->addView(behind);

        Tovrik::CParameter* left = editor->getPageLeftParameter();
        Tovrik::CParameter* right = editor->getPageRightParameter();

        Tessim::CEnvelopeWindow::CInfo envelopeRecord;
        Describe(envelopeRecord, CRect(70, 52, 266, 184), "Envelope", 0, CRect(114, 52, 266, 64), left, 1);
        Give(envelopeRecord, *product, {12, 13, 14, 15, 16, 17, 18, 19});
        envelope = Build<Tessim::CEnvelopeWindow>(envelopeRecord);

        Tessim::CLFOWindow::CInfo lfoRecord;
        Describe(lfoRecord, CRect(268, 52, 480, 145), "LFO", 1, CRect(268, 52, 420, 64), right, 1);
        Give(lfoRecord, *product, {20, 21, 22, 23, 24, 26, 25});
        lfo = Build<Tessim::CLFOWindow>(lfoRecord);

        Tessim::CRingModWin::CInfo ringRecord;
        Describe(ringRecord, CRect(36, 114, 150, 206), "Ring Mod.", 2, CRect(40, 194, 150, 206), left, 2);
        Give(ringRecord, *product, {37, 38, 39, 40});
        ringMod = Build<Tessim::CRingModWin>(ringRecord);

        Tessim::CDistWindow::CInfo distRecord;
        Describe(distRecord, CRect(152, 84, 266, 206), "Distortion", 2, CRect(152, 194, 266, 206), left, 2);
        Give(distRecord, *product, {27, 28, 29, 32, 30, 31});
        dist = Build<Tessim::CDistWindow>(distRecord);

        Tessim::CLimiterWindow::CInfo limiterRecord;
        Describe(limiterRecord, CRect(268, 111, 410, 206), "Limiter", 3, CRect(268, 194, 490, 206), right, 2);
        Give(limiterRecord, *product, {34, 35, 36});
        limiterRecord.parameters[3] = product->getGlobalLimiterProperty();
        limiter = Build<Tessim::CLimiterWindow>(limiterRecord);

        Tessim::CXButton::CInfo closeRecord;
        closeRecord.size = CRect(500, 54, 512, 66);
        Tessim::CCloseableWindow* const windows[] = {envelope, lfo, ringMod, dist, limiter};
        std::copy(std::begin(windows), std::end(windows), closeRecord.windows);
        editor->constructAndAdd(&closeRecord);
    }

    template <class Window, class Record> Window* Build(Record& record)
    {
        editor->constructAndAdd(&record);
        EXPECT_NE(nullptr, record.object);
        return static_cast<Window*>(record.object);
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
    Tessim::CEnvelopeWindow* envelope = nullptr;
    Tessim::CLFOWindow* lfo = nullptr;
    Tessim::CRingModWin* ringMod = nullptr;
    Tessim::CDistWindow* dist = nullptr;
    Tessim::CLimiterWindow* limiter = nullptr;
};

} // namespace windowstest
