#include "effect/gui/tessim_radio_group.h"
#include "tests/effect/gui/control_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace
{

using guitest::ControlFrame;
using guitest::Drawing;
using guitest::Gestures;
using Tessim::CPoint;
using Tessim::CRect;
using Tessim::Tessim_RadioGroup;
using Tessim::Tessim_RadioGroupControlInfo;

// A group at (40, 20) with 12 × 12 LEDs (on green, off red), entries 30 across and 15 down.
struct RadioFixture
{
    explicit RadioFixture(int32_t entries, int32_t layout = 0, float max = 3.0f, float skew = 0.0f)
        : parameter(guitest::Parameter(9, 0.0f, max)), on(guitest::SolidBitmap(12, 12, 0, 255, 0, 255)),
          off(guitest::SolidBitmap(12, 12, 255, 0, 0, 255))
    {
        parameter->skew = skew;
        record.size = CRect(40, 20, 160, 100);
        record.parameter = parameter.get();
        record.onBitmap = on.get();
        record.offBitmap = off.get();
        record.entryCount = entries;
        record.layout = layout;
        record.horizontalStep = 30.0;
        record.verticalStep = 15.0;
    }
    Tessim_RadioGroup* make()
    {
        record.construct();
        group = f.add(static_cast<Tessim_RadioGroup*>(record.object));
        return group;
    }
    int32_t click(CPoint where)
    {
        const int32_t answer = group->onMouseDown(where, Tessim::MouseLeft);
        group->onMouseUp(where, 0);
        return answer;
    }
    CRect led(int32_t index) const
    {
        Tessim_RadioGroup::Entry entry;
        EXPECT_TRUE(group->getEntry(index, &entry));
        return entry.ledRect;
    }

    std::unique_ptr<Tovrik::CParameter> parameter;
    guitest::Bitmap on, off;
    Tessim_RadioGroupControlInfo record;
    ControlFrame f;
    Tessim_RadioGroup* group = nullptr;
};

TEST(RadioGroup, AClickSelectsTheEntryUnderItAndSetsItsPosition)
{
    RadioFixture t(4);
    t.make();
    EXPECT_EQ(Tessim::MouseEventHandled, t.click(CPoint(40 + 65, 25)));
    EXPECT_EQ(2, t.group->getSelectedIndex());
    EXPECT_FLOAT_EQ(2.0f / 3.0f, t.group->getValue());
    EXPECT_FLOAT_EQ(2.0f, t.parameter->value) << "the third of four on 0 to 3";
    EXPECT_EQ((Gestures{"begin 9", "end 9"}), t.f.editor.gestures) << "with the parameter's identifier";

    // Half-open hit rectangles: the next entry's left edge belongs to it.
    t.click(CPoint(40 + 90, 20));
    EXPECT_EQ(3, t.group->getSelectedIndex());
    EXPECT_FLOAT_EQ(3.0f, t.parameter->value);

    // Nowhere near an entry: handled, and nothing changes, no gesture, no end at the release.
    t.f.editor.gestures.clear();
    for (CPoint nowhere : {CPoint(40 + 65, 20 + 15), CPoint(39, 25), CPoint(40 + 120, 25)})
    {
        EXPECT_EQ(Tessim::MouseEventHandled, t.click(nowhere));
        EXPECT_EQ(3, t.group->getSelectedIndex());
        EXPECT_FLOAT_EQ(3.0f, t.parameter->value);
    }
    EXPECT_TRUE(t.f.editor.gestures.empty());
    CPoint where(0, 0);
    t.group->onMouseUp(where, 0);
    EXPECT_TRUE(t.f.editor.gestures.empty()) << "a release alone ends nothing";

    // Pressed while it leaves the frame: the gesture ends there.
    CPoint first(45, 25);
    t.group->onMouseDown(first, Tessim::MouseLeft);
    t.f.frame->removeView(t.group);
    EXPECT_EQ((Gestures{"begin 9", "end 9"}), t.f.editor.gestures);
}

TEST(RadioGroup, TheParameterSelectsThroughItsSkew)
{
    RadioFixture t(4, 0, 3.0f, 1.5f);
    t.make();
    for (int32_t index : {0, 1, 2, 3})
    {
        t.click(t.led(index).getTopLeft());
        EXPECT_FLOAT_EQ(Tovrik::NormalizedToPlain(t.parameter.get(), index / 3.0f), t.parameter->value);
        // Back from the parameter: another value first, then the one the click made.
        const float clicked = t.parameter->value;
        Tovrik::SetValue(t.parameter.get(), index == 0 ? 3.0f : 0.0f, nullptr);
        Tovrik::SetValue(t.parameter.get(), clicked, nullptr);
        EXPECT_EQ(index, t.group->getSelectedIndex());
    }
    EXPECT_TRUE(t.f.editor.balanced());
}

TEST(RadioGroup, AValueSelectsTheEntryBelowItWithinTheEntries)
{
    RadioFixture t(4);
    t.make();
    const struct
    {
        float value;
        int32_t selected;
    } cases[] = {
        {0.33f, 1},
        {0.32f, 0},
        {0.65f, 1},
        {0.66f, 2},
        {0.99f, 2},
        {1.0f, 3},
        {1.5f, 3},
        {-0.5f, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), 3},
    };
    for (const auto& c : cases)
    {
        t.group->setValue(c.value);
        EXPECT_EQ(c.selected, t.group->getSelectedIndex()) << c.value;
        EXPECT_TRUE(t.group->isDirty());
        Drawing d(t.f);
        t.group->draw(d.context); // reads the selected entry
    }
}

TEST(RadioGroup, OneEntryStandsForZero)
{
    RadioFixture t(1);
    t.make();
    t.parameter->value = 3.0f;
    t.click(CPoint(45, 25));
    EXPECT_EQ(0, t.group->getSelectedIndex());
    EXPECT_FLOAT_EQ(0.0f, t.group->getValue());
    EXPECT_FLOAT_EQ(0.0f, t.parameter->value);
    t.group->setValue(1.0f);
    EXPECT_EQ(0, t.group->getSelectedIndex());
}

TEST(RadioGroup, EntriesLieOneStepApartAcrossOrDown)
{
    const struct
    {
        const char* name;
        int32_t layout;
        double dx, dy;
    } cases[] = {
        {"vertical", 1, 0, 15}, {"horizontal", 0, 30, 0}, {"any other value is horizontal", 2, 30, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        RadioFixture t(4, c.layout);
        t.make();
        ASSERT_EQ(4, t.group->getEntryCount());
        for (int32_t i = 0; i < 4; ++i)
        {
            Tessim_RadioGroup::Entry entry;
            ASSERT_TRUE(t.group->getEntry(i, &entry));
            const double x = 40 + c.dx * i, y = 20 + c.dy * i;
            EXPECT_EQ(CRect(x, y, x + 12, y + 12), entry.ledRect) << i;
            EXPECT_EQ(CRect(x + 12, y, x + 30, y + 15), entry.labelRect) << i;
            EXPECT_EQ(CRect(x, y, x + 30, y + 15), entry.hitRect) << i;
            EXPECT_EQ(i, entry.value);
        }
        Tessim_RadioGroup::Entry untouched;
        untouched.value = 77;
        EXPECT_FALSE(t.group->getEntry(4, &untouched));
        EXPECT_FALSE(t.group->getEntry(-1, &untouched));
        EXPECT_EQ(77, untouched.value);
        EXPECT_TRUE(t.group->isOutOfRange(4));
        EXPECT_FALSE(t.group->isOutOfRange(3));
    }
}

TEST(RadioGroup, EntriesTheOwnerAddsAreLaidOutAndTheirLabelsBounded)
{
    RadioFixture t(4);
    t.record.ownerEntries = true;
    t.make();
    EXPECT_EQ(0, t.group->getEntryCount()) << "the owner gives the entries";
    const std::string longLabel(40, 'L');
    t.group->addEntry(5, "Low");
    t.group->addEntry(6, longLabel.c_str());
    Tessim_RadioGroup::Entry entry;
    ASSERT_TRUE(t.group->getEntry(1, &entry));
    EXPECT_EQ(std::string(27, 'L'), entry.label);
    EXPECT_EQ(6, entry.value);
    EXPECT_EQ(CRect(70, 20, 100, 35), entry.hitRect);
    t.click(CPoint(75, 25));
    EXPECT_EQ(1, t.group->getSelectedIndex());
    EXPECT_FLOAT_EQ(3.0f, t.parameter->value);

    // Labels are drawn in their rectangles, in black over the LED row.
    {
        guitest::ControlFrame& f = t.f;
        Drawing d(f);
        d.context->fillSurface(Tessim::CColor(255, 255, 255, 255));
        t.group->draw(d.context);
        const guitest::Changes label = guitest::FindChanges(
            18, 15, [&](int x, int y) { return d.at(52 + x, 20 + y); }, guitest::kWhite);
        EXPECT_GT(label.count, 0) << "the first label";
    }

    t.group->removeAllEntries();
    EXPECT_EQ(0, t.group->getEntryCount());
    EXPECT_EQ(Tessim::MouseEventHandled, t.click(CPoint(75, 25)));
    EXPECT_TRUE(t.group->isOutOfRange(0));
    t.group->setName(longLabel.c_str());
}

TEST(RadioGroup, TheSelectedLedFadesInAndTheOthersOut)
{
    RadioFixture t(4);
    t.make();
    t.f.window.clock = 100000;
    {
        Drawing d(t.f);
        t.group->draw(d.context);
        EXPECT_EQ(guitest::kGreen, d.at(45, 25)) << "the first draw jumps to full";
        EXPECT_EQ(guitest::kRed, d.at(75, 25)) << "the others show their off LED";
        EXPECT_FALSE(t.group->isDirty()) << "settled";
    }
    t.click(CPoint(75, 25));
    t.f.window.clock += 30;
    {
        Drawing d(t.f);
        t.group->draw(d.context);
        Tessim_RadioGroup::Entry first, second;
        t.group->getEntry(0, &first);
        t.group->getEntry(1, &second);
        EXPECT_FLOAT_EQ(50.0f, second.fade) << "100 units per 60 ms";
        EXPECT_FLOAT_EQ(205.0f, first.fade);
        EXPECT_NEAR(50, d.at(75, 25).g, 2);
        EXPECT_TRUE(t.group->isDirty()) << "dirty until the selected LED is full";
    }
    t.f.window.clock += 200;
    {
        Drawing d(t.f);
        t.group->draw(d.context);
        EXPECT_EQ(guitest::kGreen, d.at(75, 25));
        EXPECT_EQ(guitest::kRed, d.at(45, 25));
        EXPECT_FALSE(t.group->isDirty());
    }

    // Inactive: the off LED at alpha 60 and the on LED at a quarter of its fade; it settles only
    // once the selected LED is out, which it never is while selected.
    t.group->setActive(false);
    t.f.window.clock += 10;
    {
        Drawing d(t.f);
        t.group->draw(d.context);
        EXPECT_NEAR(255 * 60 / 255, d.at(45, 25).r, 2);
        EXPECT_NEAR(63, d.at(75, 25).g, 2);
        EXPECT_TRUE(t.group->isDirty());
    }

    // Without the off LED drawn, an unselected entry shows nothing once it is out.
    RadioFixture bare(2);
    bare.record.drawOffBitmap = false;
    bare.make();
    Drawing d(bare.f);
    bare.group->draw(d.context);
    EXPECT_EQ(guitest::kBlack, d.at(75, 25));
    EXPECT_EQ(guitest::kGreen, d.at(45, 25));
}

TEST(RadioGroup, IdentityAndCopies)
{
    RadioFixture t(4);
    t.make();
    EXPECT_STREQ("Tessim_RadioGroup", t.group->getClassName());
    EXPECT_TRUE(t.group->isTypeOf("Tessim_RadioGroup"));
    EXPECT_TRUE(t.group->isTypeOf("CControl"));
    t.click(CPoint(105, 25));
    auto* copy = static_cast<Tessim_RadioGroup*>(t.group->newCopy());
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(4, copy->getEntryCount());
    EXPECT_EQ(2, copy->getSelectedIndex());
    Tovrik::SetValue(t.parameter.get(), 1.0f, nullptr);
    EXPECT_EQ(1, t.group->getSelectedIndex());
    EXPECT_EQ(2, copy->getSelectedIndex()) << "the copy does not listen to the parameter";
    copy->forget();
    t.f.frame->removeView(t.group);
    EXPECT_EQ(0, t.parameter->listeners.count());
}

} // namespace
