/*
 * Opens the editor in a test window and compares the frame's views, one by one and in order, with
 * a table of class names, rectangles and bound parameters. Some rectangles are computed from the
 * loaded pictures, so the editor has to exist before the table is built. Later checks pick views
 * out by their row number in that table. The test ends by closing and reopening, to see the view
 * pointers dropped and the same number of views built again.
 */
#include "effect/editor/preset_browser.h"
#include "effect/gui/bitmap.h"
#include "effect/gui/multi_display.h"
#include "effect/gui/tessim_text_edit.h"
#include "tests/effect/editor/editor_test_support.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using editortest::EditorOf;
using editortest::MakeProductWithTestEditor;
using editortest::TestEditor;
using Tessim::CRect;

// One expected view. A row's position in the table is the view's index in the frame, so the order
// of rows matters as much as their content.
struct Placed
{
    const char* className;
    CRect rect;
    // The product's parameter index the control is bound to; -1 for none, -2 for the preset name.
    int32_t parameter;
};

Tovrik::CParameter* BoundParameter(Tessim::CView* view)
{
    // The cast goes sideways from the view to its listener side, which needs the run-time check. A
    // view that is no listener and a listener bound to nothing both give null.
    auto* listener = dynamic_cast<Tovrik::ParameterChangeListener*>(view);
    return listener != nullptr ? listener->parameter : nullptr;
}

TEST(BruskoLayout, EveryControlSitsInItsPlaceBoundToItsParameter)
{
    auto product = MakeProductWithTestEditor();
    TestEditor* editor = EditorOf(*product);
    ASSERT_TRUE(editor->openInTestWindow());
    // Each dial picture is a vertical strip of square images, so its width alone gives the knob's
    // side: 87 wide and 11136 high makes 128 images.
    const double big = CBruskoEditor::GetSharedBitmap("dial87px.png")->getWidth();
    const double small = CBruskoEditor::GetSharedBitmap("dial54px_small.png")->getWidth();
    const Tessim::CBitmap* link = CBruskoEditor::GetSharedBitmap("linkBtn.png");
    const Tessim::CBitmap* dip = CBruskoEditor::GetSharedBitmap("HorizontalDip.png");
    ASSERT_EQ(87, big);
    ASSERT_EQ(54, small);

    // For example, knob(15, 221, 87) spans 15 to 102 across and 221 to 308 down; text(34, 259)
    // then lies over its middle, from 34 to 84 and 259 to 277.
    auto knob = [&](double x, double y, double w) { return CRect(x, y, x + w, y + w); };
    auto text = [](double x, double y) { return CRect(x, y, x + 50, y + 18); };
    const Placed expected[] = {
        {"Tessim_AnimKnob", knob(15, 221, big), 0},
        {"Tessim_TextEdit", text(34, 259), 0},
        {"Tessim_AnimKnob", knob(15, 336, big), 1},
        {"Tessim_TextEdit", text(34, 374), 1},
        {"Tessim_AnimKnob", knob(123, 336, big), 3},
        {"Tessim_TextEdit", text(142, 317), 3},
        {"Tessim_AnimKnob", knob(140, 354, small), 2},
        {"Tessim_TextEdit", text(142, 374), 2},
        {"Tessim_AnimKnob", knob(318, 336, big), 7},
        {"Tessim_TextEdit", text(337, 317), 7},
        {"Tessim_AnimKnob", knob(335, 354, small), 6},
        {"Tessim_TextEdit", text(337, 374), 6},
        {"Tessim_AnimKnob", knob(426, 336, big), 5},
        {"Tessim_TextEdit", text(445, 374), 5},
        {"Tessim_AnimKnob", knob(426, 221, big), 9},
        {"Tessim_TextEdit", text(445, 259), 9},
        {"Tessim_RadioGroup", CRect(149, 233, 179, 309), 4},
        {"Tessim_RadioGroup", CRect(344, 233, 374, 309), 8},
        {"CMultiDisplay", CRect(19, 53, 515, 209), -1},
        // The windows' rectangles lie on the half pixel, so that their frames' lines are sharp.
        {"CEnvelopeWindow", CRect(70.5, 52.5, 266.5, 184.5), -1},
        {"CLFOWindow", CRect(268.5, 52.5, 480.5, 145.5), -1},
        {"CRingModWin", CRect(36.5, 114.5, 150.5, 206.5), -1},
        {"CDistWindow", CRect(152.5, 84.5, 266.5, 206.5), -1},
        {"CLimiterWindow", CRect(268.5, 111.5, 490.5, 206.5), -1},
        {"CXButton", CRect(500, 54, 512, 66), -1},
        {"Tessim_ActionButton", CRect(224, 300, 224 + link->getWidth(), 300 + link->getHeight() / 2), 10},
        {"Tessim_ActionButton", CRect(262, 370, 262 + dip->getWidth(), 370 + dip->getHeight() / 2), 11},
        {"Tessim_TextEdit", CRect(47, 11, 201, 33), -2},
        {"CPresetBrowser", CRect(47, 11, 241, 33), -1},
    };
    Tessim::CFrame* frame = editor->getFrame();
    // Fatal on a mismatch, because the loop indexes the table by the frame's count and would run
    // past its end.
    ASSERT_EQ(static_cast<int32_t>(std::size(expected)), frame->getNbViews());
    for (int32_t i = 0; i < frame->getNbViews(); ++i)
    {
        const Placed& want = expected[i];
        Tessim::CView* view = frame->getView(i);
        SCOPED_TRACE(std::string(want.className) + " #" + std::to_string(i));
        EXPECT_STREQ(want.className, view->getClassName());
        EXPECT_EQ(want.rect, view->getViewSize());
        Tovrik::CParameter* bound = want.parameter == -2   ? product->getPresetNameProperty()
                                    : want.parameter == -1 ? nullptr
                                                           : product->getParameter(want.parameter);
        // Rows marked -1 are checked for class and rectangle only; their binding is not compared.
        if (want.parameter != -1)
        {
            EXPECT_EQ(bound, BoundParameter(view));
        }
    }

    // The one-line displays above the width knobs take no mouse; the others open on a double click.
    for (int32_t i : {1, 5, 7})
        EXPECT_EQ(i != 5, frame->getView(i)->getMouseEnabled()) << i;
    // Row 18 is the multi display. A row inserted earlier shifts this index and the others written
    // out in this test.
    auto* display = static_cast<Tessim::CMultiDisplay*>(frame->getView(18));
    // Entry i is the product's parameter index expected at enumerator i, so the list needs
    // kParameterCount entries in the enum's order.
    const int32_t shown[] = {1, 5, 4, 8, 2, 6, 3, 7, 11, 14, 17, 23, 24};
    for (int32_t i = 0; i < Tessim::CMultiDisplay::kParameterCount; ++i)
        EXPECT_EQ(product->getParameter(shown[i]),
                  display->getParameter(static_cast<Tessim::CMultiDisplay::Parameter>(i)));
    EXPECT_EQ(display, editor->getMultiDisplay());
    // The link button covers 224 to 300 by 300 to 345, half its picture's height, but takes the
    // mouse only in this smaller part.
    EXPECT_EQ(CRect(233, 316, 299, 344), frame->getView(25)->getMouseableArea());
    EXPECT_EQ(30, static_cast<Tessim::Tessim_TextEdit*>(frame->getView(27))->getMaxLength());

    // The views go with the window; the next open builds them anew.
    editor->close();
    EXPECT_EQ(nullptr, editor->getMultiDisplay());
    EXPECT_EQ(nullptr, editor->getPresetBrowser());
    EXPECT_EQ(nullptr, editor->getFeedSink());
    ASSERT_TRUE(editor->openInTestWindow());
    EXPECT_EQ(static_cast<int32_t>(std::size(expected)), editor->getFrame()->getNbViews());
}

} // namespace
