/*
 * Checks the text display and the label that are built from a CTextLabelInfo record, and then
 * which record types produce which controls. The tests put a local parameter into a record,
 * construct a control from it and change the parameter to see what reaches the control. Pictures
 * are checked either by drawing the same text by hand into a second context and comparing the two,
 * or by reading single pixels. Parameters are declared ahead of the controls that use them, so
 * they are destroyed after them.
 */
#include "effect/gui/tessim_label.h"
#include "effect/gui/tessim_param_display.h"

#include "effect/framework/idle_list.h"
#include "effect/framework/parameter.h"
#include "effect/framework/parameter_change_listener.h"
#include "effect/framework/value_text.h"
#include "effect/gui/construction_records.h"
#include "effect/gui/startup_fonts.h"
#include "effect/gui/tessim_anim_knob.h"
#include "effect/gui/tessimor_editor.h"
#include "tests/effect/gui/control_rig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

using guitest::Bgra;
using Context = guitest::FrameRig::Context;
using Tessim::CColor;
using Tessim::CRect;
using Tessim::CTextLabelInfo;
using Tessim::Tessim_Label;
using Tessim::Tessim_ParamDisplay;
using Tovrik::CParameter;

constexpr Bgra kClear{0, 0, 0, 0};
const CRect kSize(20, 20, 120, 50);

// A cutoff in hertz at 1000.
struct Cutoff : CParameter
{
    Cutoff()
    {
        shortLabel = "Cutoff";
        min = 20.0f;
        max = 20000.0f;
        displayType = 5;
        // Written straight to the field, without a broadcast; the tests use SetValue for changes a
        // control should notice.
        value = 1000.0f;
    }
};

// Takes null for a record without parameter. The record keeps only the pointer, so the parameter
// has to outlive whatever is built from it.
CTextLabelInfo Record(CParameter* parameter)
{
    CTextLabelInfo record;
    record.size = kSize;
    record.parameter = parameter;
    record.fontColor = CColor(250, 200, 60, 255);
    return record;
}

// Text drawn as the displays draw theirs: the record's font at the record's size and colour.
void DrawReference(Context& c, const char* text, const CRect& rect, int size = 9,
                   CColor colour = CColor(250, 200, 60, 255), int32_t align = Tessim::TextAlignCenter)
{
    c->setFont(&Tessim::StartupFont4(), size);
    c->setFontColor(colour);
    c->drawString(text, rect, true, align);
}

// The value text follows the record's display flags: unit, second line (which leaves the unit
// out of the value), decimals.
TEST(TessimParamDisplay, ValueTextsFollowTheRecordsFlags)
{
    struct Case
    {
        bool unit, twoLines, decimals;
    };
    for (const Case& c : {Case{true, false, true}, Case{false, false, true}, Case{true, true, true},
                          Case{true, false, false}})
    {
        // A new parameter for each case, so each starts at 1000 again after the change to 2000
        // below.
        Cutoff cutoff;
        CTextLabelInfo record = Record(&cutoff);
        record.displayFlag1 = c.unit;
        record.displayFlag2 = c.twoLines;
        record.displayFlag3 = c.decimals;
        Tessim_ParamDisplay display(record);
        char expected[256];
        // The unit is expected inside the value only when it is wanted and there is no second line
        // to carry it: the case true, true, true therefore asks for a text without unit.
        Tovrik::ValueToText(&cutoff, expected, sizeof expected, true, c.unit && !c.twoLines, c.decimals);
        EXPECT_STREQ(display.getText(), expected) << c.unit << c.twoLines << c.decimals;

        // A change is taken and marks the display dirty.
        display.setDirty(false);
        Tovrik::SetValue(&cutoff, 2000.0f);
        Tovrik::ValueToText(&cutoff, expected, sizeof expected, true, c.unit && !c.twoLines, c.decimals);
        EXPECT_STREQ(display.getText(), expected);
        // The flag was cleared just before SetValue, so only the change can have set it again.
        EXPECT_TRUE(display.isDirty());
    }
}

TEST(TessimParamDisplay, TextParametersShowTheirOwnTextUpTo255Characters)
{
    CParameter text;
    text.displayType = 11;
    char buffer[Tovrik::kTextParameterBufferSize + 100];
    std::memset(buffer, 'a', 300);
    // Ends the text after 300 characters, 45 more than the display shows, so the cut at 255 is
    // really exercised.
    buffer[300] = '\0';
    text.userData = buffer;
    CTextLabelInfo record = Record(&text);
    Tessim_ParamDisplay display(record);
    EXPECT_EQ(std::strlen(display.getText()), 255u);
    EXPECT_EQ(std::string(display.getText()), std::string(255, 'a'));

    std::strcpy(buffer, "Warm Pad");
    // Writing into the buffer tells nobody, so the change has to be broadcast by hand before the
    // display reads the text again.
    Tovrik::ParameterBroadcastChange(&text, nullptr);
    EXPECT_STREQ(display.getText(), "Warm Pad");
    text.userData = nullptr;
    Tovrik::ParameterBroadcastChange(&text, nullptr);
    EXPECT_STREQ(display.getText(), "") << "a text parameter without text shows none";
}

// Two lines at size 9: the value 4 pixels above the centre line, the unit 4 below.
TEST(TessimParamDisplay, TheSecondLineSitsHalfTheFontSizeBelow)
{
    Cutoff cutoff;
    CTextLabelInfo record = Record(&cutoff);
    record.displayFlag2 = true;
    Tessim_ParamDisplay display(record);
    EXPECT_STREQ(display.getText(), "1000.0");
    Context drawn;
    display.draw(drawn);
    Context expected;
    CRect upper = kSize;
    // Half of 9 in whole pixels is 4: the rectangle from 20 to 50 becomes 16 to 46 for the value
    // and 24 to 54 for the unit.
    upper.offset(0, -4);
    CRect lower = kSize;
    lower.offset(0, 4);
    DrawReference(expected, "1000.0", upper);
    DrawReference(expected, "Hz", lower);
    EXPECT_TRUE(drawn.sameAs(expected));
    EXPECT_TRUE(display.isDirty()) << "drawing leaves the display dirty";
}

TEST(TessimParamDisplay, OpaqueDisplaysFillTheirBackOnPixelCentres)
{
    // Without parameter there is no text over the fill.
    CTextLabelInfo record = Record(nullptr);
    record.transparent = false;
    record.backColor = CColor(0, 0, 255, 255);
    // Each edge moves to the centre of the pixel it falls in: 10.7 and 10.2 both become 10.5, 30.4
    // becomes 30.5 and 20.9 becomes 20.5.
    record.size = CRect(10.7, 10.2, 30.4, 20.9);
    Tessim_ParamDisplay display(record);
    Context drawn;
    display.draw(drawn);
    // Snapped to (10.5, 10.5)-(30.5, 20.5): whole pixels 11 to 29 and 11 to 19, halves around.
    EXPECT_EQ(drawn.at(12, 12).b, 255);
    // Row 10 is covered from 10.5 to 11 only, half a pixel, and half of 255 rounds to 128.
    EXPECT_EQ(drawn.at(12, 10).a, 128);
    // The fill ends at 20.5 and 30.5, so row 21 and column 31 stay untouched.
    EXPECT_EQ(drawn.at(12, 21), kClear);
    EXPECT_EQ(drawn.at(31, 15), kClear);

    record.transparent = true;
    Tessim_ParamDisplay clear(record);
    Context nothing;
    clear.draw(nothing);
    EXPECT_EQ(nothing.changes().count, 0) << "transparent and without text";
}

TEST(TessimParamDisplay, MouseAndVisibilityComeFromTheRecord)
{
    Cutoff cutoff;
    CParameter shown;
    // Below the threshold of 0.5 and set before construction, so the display has to start out
    // hidden without any broadcast.
    shown.value = 0.3f;
    CTextLabelInfo record = Record(&cutoff);
    record.visibilityParameter = &shown;
    Tessim_ParamDisplay display(record);
    EXPECT_FALSE(display.getMouseEnabled());
    CRect area;
    EXPECT_EQ(display.getMouseableArea(area), CRect(0, 0, 0, 0));
    EXPECT_FALSE(display.isVisible());
    // Exactly 0.5 already counts as shown.
    Tovrik::SetValue(&shown, 0.5f);
    EXPECT_TRUE(display.isVisible());

    record.mouseInput = true;
    record.visibilityParameter = nullptr;
    Tessim_ParamDisplay mouseable(record);
    EXPECT_TRUE(mouseable.getMouseEnabled());
    EXPECT_EQ(mouseable.getMouseableArea(area), kSize);
    EXPECT_TRUE(mouseable.isTypeOf("Tessim_ParamDisplay"));
    EXPECT_TRUE(mouseable.isTypeOf("CParamDisplay"));
    EXPECT_STREQ(mouseable.getClassName(), "Tessim_ParamDisplay");
}

// A copy shows what the display showed, and stops following the parameter.
TEST(TessimParamDisplay, CopiesDoNotFollowTheParameter)
{
    Cutoff cutoff;
    Tessim_ParamDisplay* display = new Tessim_ParamDisplay(Record(&cutoff));
    Tessim_ParamDisplay* copy = static_cast<Tessim_ParamDisplay*>(display->newCopy());
    // A std::string of its own makes the comparisons below go by characters instead of by pointer.
    const std::string before = copy->getText();
    Tovrik::SetValue(&cutoff, 5000.0f);
    EXPECT_EQ(copy->getText(), before);
    EXPECT_NE(display->getText(), before);
    // Both objects are counted references, given up with forget instead of delete. The parameter
    // outlives them, so the last change would reach a listener that was left attached.
    display->forget();
    copy->forget();
    Tovrik::SetValue(&cutoff, 6000.0f) /* no listener left to call */;
}

TEST(TessimLabel, ShowsItsParametersNameAndIgnoresItsChanges)
{
    Cutoff cutoff;
    CParameter shown;
    CTextLabelInfo record = Record(&cutoff);
    record.fontSize = 11;
    record.textAlign = Tessim::TextAlignLeft;
    record.visibilityParameter = &shown;
    record.transparent = false;
    Tessim_Label label(record);
    EXPECT_STREQ(label.getText(), "Cutoff");
    EXPECT_FALSE(label.getMouseEnabled());
    CRect area;
    EXPECT_EQ(label.getMouseableArea(area), kSize) << "the area stays";
    Context drawn;
    label.draw(drawn);
    // Unlike the value display, a label is clean once drawn, which lets the checks below show that
    // neither parameter marks it dirty.
    EXPECT_FALSE(label.isDirty());
    Context expected;
    DrawReference(expected, "Cutoff", kSize, 11, CColor(250, 200, 60, 255), Tessim::TextAlignLeft);
    EXPECT_TRUE(drawn.sameAs(expected)) << "no background, the own font, size, colour and alignment";

    Tovrik::SetValue(&cutoff, 3000.0f);
    // For a value display 0 would mean hidden; the label stays visible because it does not follow
    // this parameter.
    Tovrik::SetValue(&shown, 0.0f);
    EXPECT_FALSE(label.isDirty());
    EXPECT_TRUE(label.isVisible());
    EXPECT_TRUE(label.isTypeOf("Tessim_Label"));
    EXPECT_TRUE(label.isTypeOf("CTextLabel"));

    record.parameter = nullptr;
    Tessim_Label none(record);
    Context nothing;
    none.draw(nothing);
    EXPECT_EQ(nothing.changes().count, 0);
}

// An editor whose frame has no window, for building from records.
class RecordEditor : public Tessim::CTessimorEditor
{
public:
    RecordEditor() : CTessimorEditor(nullptr) { setEditorSize(534, 488); }
    Tessim::CFrame* createFrame(const CRect& size, void*, Tessim::VSTGUIEditorInterface* editor) override
    {
        // The window argument is dropped and a typed null passed in its place, so the frame gets
        // no window whatever open was given.
        return new Tessim::CFrame(size, editor, static_cast<Tessim::PlatformWindow*>(nullptr));
    }
};

// Text records make displays (100, 101, 103 to 107) and labels (108) by their type; the dial's
// record makes its dial only with its own types.
TEST(ConstructionRecords, TypesMakeDisplaysLabelsAndDials)
{
    Cutoff cutoff;
    // Runs past both ends of the known types, and gives each type to both kinds of record: a text
    // record of type 109 must make nothing, and so must a dial record of type 100.
    for (int32_t type = 98; type <= 111; ++type)
    {
        RecordEditor editor;
        int parent = 0;
        editor.open(&parent);
        CTextLabelInfo text = Record(&cutoff);
        text.type = type;
        editor.constructAndAdd(&text);
        // The object pointer tells the outcome: it stays null when the type makes nothing.
        const char* made = text.object != nullptr ? text.object->getClassName() : "nothing";
        const char* expected = type == 108                                 ? "Tessim_Label"
                               : type >= 100 && type <= 107 && type != 102 ? "Tessim_ParamDisplay"
                                                                           : "nothing";
        EXPECT_STREQ(made, expected) << type;

        Tessim::Tessim_AnimKnobInfo dial;
        dial.type = type;
        dial.size = CRect(0, 0, 20, 20);
        dial.parameter = &cutoff;
        editor.constructAndAdd(&dial);
        EXPECT_STREQ(dial.object != nullptr ? dial.object->getClassName() : "nothing",
                     type == 109 || type == 110 ? "Tessim_AnimKnob" : "nothing")
            << type;
        editor.close();
        Tovrik::IdleList::Module().tick();
    }
}

} // namespace
