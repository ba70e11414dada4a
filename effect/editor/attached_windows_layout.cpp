/*
 * Builds the editor's attached windows one after another: Describe gives a local record its
 * geometry and selector, Give its parameters, and Build has the editor construct the object and
 * reads it back from the record. The close button comes after the windows because its record takes
 * their pointers. Without a product the windows are still built, with null parameters.
 */
#include "effect/editor/attached_windows_layout.h"

#include "effect/editor/brusko_editor.h"
#include "effect/editor/dist_window.h"
#include "effect/editor/envelope_window.h"
#include "effect/editor/lfo_window.h"
#include "effect/editor/limiter_window.h"
#include "effect/editor/ring_mod_win.h"
#include "effect/gui/x_button.h"
#include "effect/product/brusko.h"

#include <cstdint>
#include <initializer_list>

namespace
{

using Tessim::CRect;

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

// A parameter's position in the list decides its slot, and slots past the end of the list keep
// what the record had. The list must not be longer than the record's parameters array.
template <class Record> void Give(Record& record, CBrusko* product, std::initializer_list<int32_t> indices)
{
    int32_t slot = 0;
    for (int32_t index : indices)
        record.parameters[slot++] = product != nullptr ? product->getParameter(index) : nullptr;
}

// The cast is unchecked: Window must be the class that Record constructs. A null object stays
// null.
template <class Window, class Record> Window* Build(CBruskoEditor& editor, Record& record)
{
    editor.constructAndAdd(&record);
    return static_cast<Window*>(record.object);
}

} // namespace

BruskoAttachedWindows AddAttachedWindows(CBruskoEditor& editor)
{
    BruskoAttachedWindows made;
    if (editor.getNewFrame() == nullptr)
        return made;
    CBrusko* product = editor.getProduct();
    Tovrik::CParameter* left = editor.getPageLeftParameter();
    Tovrik::CParameter* right = editor.getPageRightParameter();

    Tessim::CEnvelopeWindow::CInfo envelope;
    Describe(envelope, CRect(70, 52, 266, 184), "Envelope", 0, CRect(114, 52, 266, 64), left, 1);
    Give(envelope, product, {12, 13, 14, 15, 16, 17, 18, 19});
    made.envelope = Build<Tessim::CEnvelopeWindow>(editor, envelope);

    Tessim::CLFOWindow::CInfo lfo;
    Describe(lfo, CRect(268, 52, 480, 145), "LFO", 1, CRect(268, 52, 420, 64), right, 1);
    // Slots 5 and 6 take parameters 26 and 25 in that order; sorting the list would swap them.
    Give(lfo, product, {20, 21, 22, 23, 24, 26, 25});
    made.lfo = Build<Tessim::CLFOWindow>(editor, lfo);

    Tessim::CRingModWin::CInfo ringMod;
    Describe(ringMod, CRect(36, 114, 150, 206), "Ring Mod.", 2, CRect(40, 194, 150, 206), left, 2);
    Give(ringMod, product, {37, 38, 39, 40});
    made.ringMod = Build<Tessim::CRingModWin>(editor, ringMod);

    Tessim::CDistWindow::CInfo dist;
    // Shares index 2 on the left selector with the ring modulator; the open panels stay apart,
    // that one ending at x = 150 and this one starting at 152.
    Describe(dist, CRect(152, 84, 266, 206), "Distortion", 2, CRect(152, 194, 266, 206), left, 2);
    Give(dist, product, {27, 28, 29, 32, 30, 31});
    made.dist = Build<Tessim::CDistWindow>(editor, dist);

    Tessim::CLimiterWindow::CInfo limiter;
    Describe(limiter, CRect(268, 111, 410, 206), "Limiter", 3, CRect(268, 194, 490, 206), right, 2);
    Give(limiter, product, {34, 35, 36});
    // Not reached through a parameter index, so slot 3 is filled separately after Give has set
    // slots 0 to 2.
    limiter.parameters[3] = product != nullptr ? product->getGlobalLimiterProperty() : nullptr;
    made.limiter = Build<Tessim::CLimiterWindow>(editor, limiter);

    Tessim::CXButton::CInfo closeButton;
    closeButton.size = CRect(500, 54, 512, 66);
    Tessim::CCloseableWindow* const windows[Tessim::CXButton::kWindowCount] = {
        made.envelope, made.lfo, made.ringMod, made.dist, made.limiter};
    for (int32_t i = 0; i < Tessim::CXButton::kWindowCount; ++i)
        closeButton.windows[i] = windows[i];
    editor.constructAndAdd(&closeButton);
    made.closeButton = static_cast<Tessim::CXButton*>(closeButton.object);

    editor.setAttachedWindows(made.envelope, made.limiter, made.ringMod);
    return made;
}
