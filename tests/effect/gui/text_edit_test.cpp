/*
 * Drives text edit controls with clicks and keys inside a test frame and checks the field, the
 * stored text, the parameter, the host gestures and the listener. While a field is open it holds
 * the frame's focus, and keys pressed through the frame reach it there, so a test opens the edit
 * before it types. Typing changes only the field; Return or Enter moves it into the text and,
 * where there is one, the parameter, while other ways of closing drop it. ValueEdit bundles a
 * parameter, a frame and an edit made from a construction record, and the remaining tests place
 * plain edits in a frame directly.
 */
#include "effect/framework/value_text.h"
#include "effect/gui/control_listener.h"
#include "effect/gui/tessim_embbed_edit.h"
#include "effect/gui/tessim_text_edit.h"
#include "effect/gui/text_edit.h"
#include "effect/gui/view_container.h"
#include "tests/effect/gui/control_fixture.h"

#include "os/bounded_copy.h"
#include "os/utf16_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

using guitest::ControlFrame;
using guitest::Drawing;
using guitest::Gestures;
using Tessim::CPoint;
using Tessim::CRect;
using Tessim::CTextEdit;
using Tessim::Tessim_TextEdit;

// Counts what a control listener hears.
class Listener : public Tessim::CControlListener
{
public:
    void valueChanged(Tessim::CControl*) override { ++changes; }
    int changes = 0;
};

// A typed character has virt 0, and a key such as Return has character 0 with its code in virt.
// The braces in the body zero every other member.
VstKeyCode Key(int32_t character, unsigned char virt = 0, unsigned char modifier = 0)
{
    VstKeyCode code{};
    code.character = character;
    code.virt = virt;
    code.modifier = modifier;
    return code;
}

// Keys as the frame hands them on: to its focus view.
void Press(ControlFrame& f, VstKeyCode code)
{
    // Down and up are both sent, as a host would. Without a focus view the edit would not see
    // them, so the field has to be open first.
    f.frame->onKeyDown(code);
    f.frame->onKeyUp(code);
}

void Type(ControlFrame& f, const std::string& utf8)
{
    const char* at = utf8.c_str();
    // NextCodePoint moves the pointer past the character it returns, which is what ends the loop.
    // A character of two bytes is therefore one key press, not two.
    while (*at != '\0')
        Press(f, Key(static_cast<int32_t>(os::NextCodePoint(at))));
}

void Return(ControlFrame& f)
{
    Press(f, Key(0, VKEY_RETURN));
}

void Escape(ControlFrame& f)
{
    Press(f, Key(0, VKEY_ESCAPE));
}

// A value display under a knob: a gain parameter (shown in dB) with identifier 5, at (20, 40).
struct ValueEdit
{
    // Type 3 shows the value in dB. Type 11 makes a text parameter whose text lives in name; no
    // number is involved and no gesture is expected from it.
    explicit ValueEdit(int32_t displayType = 3)
    {
        parameter->displayType = displayType;
        parameter->value = 1.0f;
        if (displayType == 11)
        {
            // Has to be set before the record is constructed, since the edit reads its first text
            // from the parameter then. The parameter keeps a pointer into this object, and the
            // onEnd hook keeps this, so a ValueEdit must stay where it was made.
            parameter->userData = name;
            parameter->textSize = sizeof(name);
        }
        Tessim_TextEdit::CInfo record;
        record.size = CRect(20, 40, 70, 58);
        record.parameter = parameter.get();
        record.mouseInput = true;
        record.maxLength = 30;
        record.editFontSize = 11;
        record.construct();
        edit = f.add(static_cast<Tessim_TextEdit*>(record.object));
        edit->setListener(&listener);
        // Runs when the edit ends its gesture and keeps the parameter's value at that moment, so a
        // test can tell whether the value was set before the end or after it.
        f.editor.onEnd = [this] { valuesAtEnd.push_back(parameter->value); };
    }
    int32_t click(int32_t buttons)
    {
        // Inside the edit, which spans 20 to 70 across and 40 to 58 down. The click goes through
        // the frame, so finding the view under the pointer is tested too.
        CPoint where(30, 45);
        return f.frame->onMouseDown(where, buttons);
    }
    int32_t open() { return click(Tessim::MouseLeft | Tessim::MouseDoubleClick); }

    char name[64] = "Warm Pad";
    // Members are destroyed in reverse order, so the frame f and the edit in it go before the
    // parameter, the listener and the list they still refer to. Moving f above these would break
    // that.
    std::unique_ptr<Tovrik::CParameter> parameter = guitest::Parameter(5, 0.0f, 2.0f, 1.0f);
    Listener listener;
    std::vector<float> valuesAtEnd;
    ControlFrame f;
    Tessim_TextEdit* edit = nullptr;
};

TEST(TextEdit, ADoubleClickOpensTheFieldWithEverythingSelected)
{
    ValueEdit t;
    // A gain of 1.0 is 0 dB, as 20 · log10(1) = 0.
    EXPECT_STREQ("+0.00dB", t.edit->getText());
    EXPECT_NE(Tessim::MouseEventHandledNoFurtherEvents, t.click(Tessim::MouseLeft)) << "a single click";
    EXPECT_FALSE(t.edit->isOpen());
    EXPECT_NE(Tessim::MouseEventHandledNoFurtherEvents,
              t.click(Tessim::MouseRight | Tessim::MouseDoubleClick));
    EXPECT_FALSE(t.edit->isOpen());
    EXPECT_TRUE(t.f.editor.gestures.empty());

    EXPECT_EQ(Tessim::MouseEventHandledNoFurtherEvents, t.open());
    ASSERT_TRUE(t.edit->isOpen());
    EXPECT_STREQ("+0.00dB", t.edit->getFieldText());
    EXPECT_EQ(0u, t.edit->getSelectionStart());
    // The text "+0.00dB" has 7 characters, so a selection from 0 to 7 covers all of it, and the
    // first key typed replaces it.
    EXPECT_EQ(7u, t.edit->getSelectionEnd());
    EXPECT_EQ(t.edit, t.f.frame->getFocusView());
    EXPECT_TRUE(t.f.window.hasKeyboardFocus) << "keys come to our window while the field is open";
    EXPECT_EQ(Gestures{"begin 5"}, t.f.editor.gestures) << "under the parameter's identifier, never 0";
    EXPECT_NE(Tessim::MouseEventHandledNoFurtherEvents, t.open()) << "an open field takes no second opening";
}

TEST(TextEdit, ReturnSetsTheParameterThroughItsTextBeforeTheGestureEnds)
{
    ValueEdit t;
    t.open();
    Type(t.f, "-6");
    EXPECT_STREQ("-6", t.edit->getFieldText()) << "typing replaces the selection";
    Return(t.f);
    EXPECT_FALSE(t.edit->isOpen());
    // -6 dB is a gain of 10^(-6/20), about 0.501187. The typed text has no unit and is still read
    // as dB.
    EXPECT_NEAR(0.501187f, t.parameter->value, 1e-5);
    EXPECT_STREQ("-6.00dB", t.edit->getText()) << "the parameter's own text of what it took";
    EXPECT_EQ((Gestures{"begin 5", "end 5"}), t.f.editor.gestures);
    // One gesture ended, and the value was already the new one. Were the parameter set after the
    // end, this would hold 1.0 and the host would miss the change.
    ASSERT_EQ(1u, t.valuesAtEnd.size());
    EXPECT_NEAR(0.501187f, t.valuesAtEnd[0], 1e-5) << "the host sees the value inside the gesture";
    EXPECT_EQ(1, t.listener.changes);
    EXPECT_FALSE(t.f.window.hasKeyboardFocus) << "the focus goes back";
    EXPECT_EQ(nullptr, t.f.frame->getFocusView());

    // The keypad's Enter confirms too; an unchanged text tells the listener nothing.
    t.open();
    // Nothing was typed, so the field still holds "-6.00dB". Confirming it adds a second begin and
    // end, which makes four gestures, but no further change for the listener.
    Press(t.f, Key(0, VKEY_ENTER));
    EXPECT_EQ(1, t.listener.changes);
    EXPECT_EQ(4u, t.f.editor.gestures.size());
    EXPECT_TRUE(t.f.editor.balanced());
}

TEST(TextEdit, EscapeAndEveryOtherWayOutLeaveTextAndParameter)
{
    const struct
    {
        const char* name;
        void (*close)(ValueEdit&);
    } cases[] = {
        {"Escape", [](ValueEdit& t) { Escape(t.f); }},
        // As the window does for a press outside the field, or the keyboard focus moving away.
        {"focus lost", [](ValueEdit& t) { t.edit->looseFocus(); }},
        {"another view takes the focus", [](ValueEdit& t) { t.f.frame->setFocusView(nullptr); }},
        {"Tab moves the focus on", [](ValueEdit& t) { Press(t.f, Key(0, VKEY_TAB)); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ValueEdit t;
        t.open();
        Type(t.f, "-6");
        c.close(t);
        EXPECT_FALSE(t.edit->isOpen());
        EXPECT_STREQ("+0.00dB", t.edit->getText());
        EXPECT_FLOAT_EQ(1.0f, t.parameter->value);
        EXPECT_EQ(0, t.listener.changes);
        // The gesture began with the opening, so it has to end even when nothing is taken;
        // otherwise the host would go on believing the user holds the parameter.
        EXPECT_EQ((Gestures{"begin 5", "end 5"}), t.f.editor.gestures);
        EXPECT_FALSE(t.f.window.hasKeyboardFocus);
        t.open();
        EXPECT_STREQ("+0.00dB", t.edit->getFieldText()) << "the next opening starts from the text";
    }
}

TEST(TextEdit, AConfirmedTextWithoutAValueChangesNothing)
{
    ValueEdit t;
    t.parameter->value = 0.25f;
    // Writing the value directly tells nobody. The broadcast lets the edit refresh its text before
    // it is noted in before.
    Tovrik::ParameterBroadcastChange(t.parameter.get(), nullptr);
    const std::string before = t.edit->getText();
    t.open();
    Type(t.f, "loud");
    Return(t.f);
    // A word that is no number must not be read as 0, since a gain of 0 would mute the sound.
    EXPECT_FLOAT_EQ(0.25f, t.parameter->value) << "not silence";
    EXPECT_EQ(before, t.edit->getText());
    EXPECT_EQ(0, t.listener.changes);
    EXPECT_TRUE(t.f.editor.balanced());
}

TEST(TextEdit, ATextParameterTakesItsTextWithoutAHostGesture)
{
    ValueEdit t(11);
    EXPECT_STREQ("Warm Pad", t.edit->getText());
    // Written straight into the buffer without a broadcast, so the edit cannot know of it and
    // still holds the old text until it opens.
    std::strcpy(t.name, "Renamed Elsewhere");
    t.open();
    EXPECT_STREQ("Renamed Elsewhere", t.edit->getFieldText()) << "the text is read again on opening";
    EXPECT_EQ(t.edit, t.f.frame->getFocusView()) << "the focus is taken all the same";
    // End drops the selection and puts the caret last. Without it the space typed next would
    // replace the whole name.
    Press(t.f, Key(0, VKEY_END));
    Type(t.f, " 2");
    Return(t.f);
    EXPECT_STREQ("Renamed Elsewhere 2", t.name);
    EXPECT_STREQ("Renamed Elsewhere 2", t.edit->getText());
    EXPECT_TRUE(t.f.editor.gestures.empty()) << "no gesture for a parameter the host does not know";
    EXPECT_EQ(nullptr, t.f.frame->getFocusView());
}

TEST(TextEdit, TheFieldKeepsToTheMaximumLength)
{
    ValueEdit t(11);
    t.open();
    // The first x replaces the selected "Warm Pad", 29 more fit, and the last 10 are ignored.
    Type(t.f, std::string(40, 'x'));
    EXPECT_EQ(30u, std::strlen(t.edit->getFieldText())) << "keys past the maximum type nothing";
    Return(t.f);
    EXPECT_EQ(std::string(30, 'x'), t.name);

    // A text longer than the maximum, given from elsewhere, is cut when it is confirmed.
    auto* edit = new CTextEdit(CRect(0, 0, 100, 20));
    edit->setMaxLength(30);
    // setText does not apply the maximum length, so all 40 characters stay until the field is
    // confirmed.
    edit->setText(std::string(40, 'y').c_str());
    EXPECT_EQ(40u, std::strlen(edit->getText()));
    t.f.frame->addView(edit);
    edit->forget();
    // The new edit takes the focus of the same frame, so the Return that follows goes to it and
    // not to t.edit.
    edit->takeFocus();
    Return(t.f);
    EXPECT_FALSE(edit->isOpen());
    EXPECT_EQ(std::string(30, 'y'), edit->getText());

    const struct
    {
        int32_t asked;
        int32_t stored;
    } lengths[] = {{1000, 255}, {255, 255}, {30, 30}, {0, 0}, {-5, 0}};
    for (const auto& l : lengths)
    {
        // The length is held between 0 and 255: 1000 becomes 255 and -5 becomes 0. The same table
        // is run on the plain edit and on the one tied to a parameter.
        edit->setMaxLength(l.asked);
        EXPECT_EQ(l.stored, edit->getMaxLength()) << l.asked;
        t.edit->setMaxLength(l.asked);
        EXPECT_EQ(l.stored, t.edit->getMaxLength()) << l.asked;
    }
}

TEST(TextEdit, TextsAreBoundedAndNeverCutInsideACharacter)
{
    auto* edit = new CTextEdit(CRect(0, 0, 100, 20));
    std::string many;
    for (int i = 0; i < 200; ++i)
        many += "\xC3\xA9"; // é, two bytes
    edit->setText(many.c_str());
    // The 400 bytes given are cut to at most 255. A 128th character would need 256, so the text
    // ends after 127 of them, at 254.
    EXPECT_EQ(254u, std::strlen(edit->getText())) << "127 whole characters";
    char small[8];
    // One of the 8 bytes is for the terminator. Three characters use 6 of the other 7, and half of
    // a fourth must not be written.
    edit->getText(small, sizeof(small));
    EXPECT_STREQ("\xC3\xA9\xC3\xA9\xC3\xA9", small) << "three whole characters in 8 bytes";
    // A null buffer or a size of 0 is accepted and nothing is written, not even a terminator, as
    // the "u" shows.
    edit->getText(nullptr, 10);
    char untouched[2] = "u";
    edit->getText(untouched, 0);
    EXPECT_STREQ("u", untouched);

    edit->setDirty(false);
    // The edit's own buffer is passed back in, so setText has to cope with source and target being
    // the same memory.
    edit->setText(edit->getText());
    EXPECT_FALSE(edit->isDirty()) << "the same text";
    edit->setText(nullptr);
    EXPECT_STREQ("", edit->getText());
    EXPECT_TRUE(edit->isDirty());
    edit->forget();
}

TEST(TextEdit, KeysEditByCharacter)
{
    ControlFrame f;
    auto* edit = f.add(new CTextEdit(CRect(0, 0, 100, 20)));
    // Caret positions count bytes: a is at 0, é takes 1 and 2, z is at 3, and the end is 4. The
    // steps build on one another, each starting from the field and caret the previous one left.
    edit->setText("a\xC3\xA9z");
    edit->takeFocus();
    ASSERT_TRUE(edit->isOpen());
    const struct
    {
        const char* name;
        VstKeyCode key;
        const char* field;
        size_t caret;
    } steps[] = {
        {"End", Key(0, VKEY_END), "a\xC3\xA9z", 4},
        {"Left over z", Key(0, VKEY_LEFT), "a\xC3\xA9z", 3},
        {"Left over the two bytes of e", Key(0, VKEY_LEFT), "a\xC3\xA9z", 1},
        {"Delete takes e whole", Key(0, VKEY_DELETE), "az", 1},
        {"typing at the caret", Key(0x00FC), "a\xC3\xBCz", 3},
        {"Backspace takes u whole", Key(0, VKEY_BACK), "az", 1},
        {"Home", Key(0, VKEY_HOME), "az", 0},
        {"Backspace at the start", Key(0, VKEY_BACK), "az", 0},
        {"Right", Key(0, VKEY_RIGHT), "az", 1},
        {"Control types nothing", Key('c', 0, MODIFIER_CONTROL), "az", 1},
        {"nor a control character", Key(8), "az", 1},
        {"Up is taken and does nothing", Key(0, VKEY_UP), "az", 1},
        {"End", Key(0, VKEY_END), "az", 2},
        {"Delete at the end", Key(0, VKEY_DELETE), "az", 2},
    };
    for (const auto& s : steps)
    {
        VstKeyCode key = s.key;
        // An open field answers 1 even to keys that change nothing, so they count as taken and are
        // not passed on, for instance to the host's shortcuts.
        EXPECT_EQ(1, edit->onKeyDown(key)) << s.name;
        EXPECT_STREQ(s.field, edit->getFieldText()) << s.name;
        EXPECT_EQ(s.caret, edit->getCaret()) << s.name;
        // Start and caret agree after each step, so no selection from the opening is left over.
        EXPECT_EQ(s.caret, edit->getSelectionStart()) << s.name;
    }
    EXPECT_STREQ("a\xC3\xA9z", edit->getText()) << "nothing is taken before Return";

    // With everything selected, the arrows go to its ends and a key replaces it.
    edit->looseFocus();
    // Closing and taking the focus again selects the whole text once more, which each arrow needs
    // as its starting point.
    edit->takeFocus();
    VstKeyCode right = Key(0, VKEY_RIGHT);
    edit->onKeyDown(right);
    EXPECT_EQ(4u, edit->getCaret());
    edit->looseFocus();
    edit->takeFocus();
    VstKeyCode left = Key(0, VKEY_LEFT);
    edit->onKeyDown(left);
    EXPECT_EQ(0u, edit->getCaret());
    edit->looseFocus();
    VstKeyCode closed = Key('q');
    EXPECT_EQ(-1, edit->onKeyDown(closed)) << "a closed edit takes no keys";
    EXPECT_EQ(-1, edit->onKeyUp(closed));
}

TEST(TextEdit, OneFieldIsOpenAtATime)
{
    // Each ValueEdit has a frame and window of its own, so the limit of one open field holds
    // across frames and not just within one.
    ValueEdit first;
    ValueEdit second(11);
    first.open();
    Type(first.f, "-6");
    second.open();
    EXPECT_FALSE(first.edit->isOpen()) << "opening another field closes this one, unconfirmed";
    EXPECT_FLOAT_EQ(1.0f, first.parameter->value);
    EXPECT_EQ((Gestures{"begin 5", "end 5"}), first.f.editor.gestures);
    EXPECT_FALSE(first.f.window.hasKeyboardFocus);
    EXPECT_TRUE(second.edit->isOpen());
    EXPECT_TRUE(second.f.window.hasKeyboardFocus);
}

TEST(TextEdit, AnEditLeavingTheTreeClosesItsField)
{
    ValueEdit t;
    t.open();
    Type(t.f, "-6");
    // The frame may have held the last reference to the edit, so from here on only the parameter,
    // the editor, the window and the listener are looked at.
    t.f.frame->removeView(t.edit);
    EXPECT_FLOAT_EQ(1.0f, t.parameter->value);
    EXPECT_EQ((Gestures{"begin 5", "end 5"}), t.f.editor.gestures);
    EXPECT_FALSE(t.f.window.hasKeyboardFocus);
    EXPECT_EQ(0, t.listener.changes);

    // An open field whose frame goes: the same.
    auto frameGone = std::make_unique<ValueEdit>();
    frameGone->open();
    frameGone->f.frame->forget();
    // The old frame is gone, so the fixture gets a new one in place of a pointer to a deleted
    // object.
    frameGone->f.frame = new Tessim::CFrame(CRect(0, 0, 10, 10), nullptr);
    EXPECT_FALSE(frameGone->f.window.hasKeyboardFocus);
}

// A container that takes the closing notice, or not.
class Panel : public Tessim::CViewContainer
{
public:
    Panel(const CRect& size, int32_t answer) : CViewContainer(size), answer(answer) {}
    // A result other than 0 tells the edit that the notice was dealt with and stops its way up; 0
    // lets it go on to the next parent. Other messages keep the container's usual handling.
    int32_t notify(CBaseObject* sender, const char* message) override
    {
        if (message == Tessim::kMsgLooseFocus)
        {
            ++notices;
            lastSender = sender;
            return answer;
        }
        return CViewContainer::notify(sender, message);
    }
    int32_t answer;
    int notices = 0;
    CBaseObject* lastSender = nullptr;
};

TEST(TextEdit, AClosingFieldTellsItsParentsUntilOneAnswers)
{
    ControlFrame f;
    auto* outer = f.add(new Panel(CRect(0, 0, 200, 200), 1));
    auto* inner = new Panel(CRect(10, 10, 150, 150), 0);
    outer->addView(inner);
    inner->forget();
    auto* edit = new CTextEdit(CRect(5, 5, 100, 25));
    inner->addView(edit);
    edit->forget();
    edit->takeFocus();
    Escape(f);
    // Called on an edit that Escape has already closed. Over both steps each panel gets two
    // notices.
    edit->looseFocus();
    EXPECT_EQ(2, inner->notices) << "the parent first";
    EXPECT_EQ(2, outer->notices) << "then up to the one that answers";
    EXPECT_EQ(edit, inner->lastSender);
}

TEST(TextEdit, ThePlainEditOpensOnAClickAndMakesNoGesture)
{
    ControlFrame f;
    Listener listener;
    auto* edit = f.add(new CTextEdit(CRect(10, 10, 110, 30)));
    edit->setListener(&listener);
    edit->setText("one");
    CPoint where(20, 20);
    EXPECT_EQ(Tessim::MouseEventNotHandled, edit->onMouseDown(where, Tessim::MouseRight));
    EXPECT_EQ(Tessim::MouseEventHandledNoFurtherEvents, edit->onMouseDown(where, Tessim::MouseLeft));
    EXPECT_TRUE(edit->isOpen());
    EXPECT_EQ(edit, f.frame->getFocusView());
    Type(f, "two");
    Return(f);
    EXPECT_STREQ("two", edit->getText());
    EXPECT_EQ(1, listener.changes);
    // The edit was made without a tag, so it has 0. Passing that on would make the host record a
    // gesture for its first parameter.
    EXPECT_TRUE(f.editor.gestures.empty()) << "tag 0 is no parameter: no gesture for parameter 0";

    edit->setStyle(Tessim::DoubleClickStyle);
    EXPECT_EQ(Tessim::MouseEventNotHandled, edit->onMouseDown(where, Tessim::MouseLeft));
    EXPECT_EQ(Tessim::MouseEventHandledNoFurtherEvents,
              edit->onMouseDown(where, Tessim::MouseLeft | Tessim::MouseDoubleClick));
    EXPECT_TRUE(edit->isOpen());
    Escape(f);
}

void Shout(const char* text, char* out, size_t size)
{
    // Made much longer than a display text can be, so the converter relies on CopyBounded to keep
    // within size.
    std::string loud = std::string(text) + "!!!" + std::string(400, '!');
    os::CopyBounded(out, size, loud.c_str());
}

TEST(TextEdit, TheClosedEditDrawsItsConvertedTextAndTheOpenOneItsField)
{
    ControlFrame f;
    auto* edit = f.add(new CTextEdit(CRect(10, 10, 110, 30)));
    edit->setText("abc");
    edit->setTextEditConvert(Shout);
    edit->setBackColor(Tessim::CColor(0, 0, 255, 255));
    edit->setFontColor(Tessim::CColor(255, 255, 255, 255));
    edit->setEditFontSize(14);
    {
        Drawing d(f);
        edit->draw(d.context);
        EXPECT_FALSE(edit->isDirty());
        EXPECT_STREQ("abc", edit->getText()) << "the converter changes what is shown, not the text";
    }
    edit->takeFocus();
    // Noted before drawing, because the open field uses size 14 and must not leave that in the
    // edit's own font.
    const double ownSize = edit->getFont()->getSize();
    Drawing d(f);
    edit->draw(d.context);
    // Everything selected: the selection in the font colour over the back colour.
    EXPECT_EQ(guitest::kBlue, d.at(100, 12)) << "the field's back colour beyond the text";
    // Looks at the 100 × 20 pixels of the edit, shifted by its corner at (10, 10), and counts
    // those that are not the back colour.
    const guitest::Changes white = guitest::FindChanges(
        100, 20, [&](int x, int y) { return d.at(10 + x, 10 + y); }, guitest::kBlue);
    EXPECT_GT(white.count, 60) << "the selection";
    EXPECT_EQ(guitest::kBlack, d.at(111, 20)) << "nothing outside the field";
    EXPECT_EQ(ownSize, edit->getFont()->getSize()) << "the field's size stays the field's";

    // Collapsed to the end: a caret and the text in the font colour.
    VstKeyCode end = Key(0, VKEY_END);
    edit->onKeyDown(end);
    Drawing caret(f);
    edit->draw(caret.context);
    int caretColumns = 0;
    for (int x = 10; x < 110; ++x)
    {
        // White has full red and the blue background none, so red tells them apart. A column
        // bright at both y 14 and y 26 runs nearly the height of the field, as the caret does.
        if (caret.at(x, 14).r > 200 && caret.at(x, 26).r > 200)
            ++caretColumns;
    }
    EXPECT_GE(caretColumns, 1);
    Escape(f);
}

TEST(TextEdit, TheEmbeddedEditShowsOnlyItsField)
{
    ControlFrame f;
    auto* edit = f.add(new Tessim::Tessim_EmbbedEdit(CRect(10, 10, 110, 30)));
    edit->setText("inside");
    {
        Drawing d(f);
        edit->draw(d.context);
        // A missing context counts as 1 change, so the test fails there instead of following a
        // null pointer.
        EXPECT_EQ(0, d.context == nullptr
                         ? 1
                         : guitest::ChangedFrom(*d.context->getRenderContext(), guitest::kBlack).count)
            << "nothing while closed";
    }
    edit->takeFocus();
    EXPECT_TRUE(edit->isOpen());
    EXPECT_EQ(edit, f.frame->getFocusView());
    edit->takeFocus();
    EXPECT_TRUE(edit->isOpen()) << "taking the focus again changes nothing";
    {
        Drawing d(f);
        edit->draw(d.context);
        EXPECT_GT(guitest::ChangedFrom(*d.context->getRenderContext(), guitest::kBlack).count, 0);
    }
    // The opening selected "inside", so the typed text replaces it and is not added to it.
    Type(f, "out");
    Return(f);
    EXPECT_STREQ("out", edit->getText());
    EXPECT_TRUE(f.editor.gestures.empty());
    EXPECT_STREQ("Tessim_EmbbedEdit", edit->getClassName());
    EXPECT_TRUE(edit->isTypeOf("CTextEdit"));
    EXPECT_TRUE(edit->isTypeOf("CParamDisplay"));
}

TEST(TextEdit, IdentityAndCopies)
{
    ValueEdit t;
    EXPECT_STREQ("Tessim_TextEdit", t.edit->getClassName());
    EXPECT_TRUE(t.edit->isTypeOf("Tessim_TextEdit"));
    EXPECT_TRUE(t.edit->isTypeOf("CTextEdit"));
    EXPECT_TRUE(t.edit->isTypeOf("CControl"));
    EXPECT_FALSE(t.edit->isTypeOf("Tessim_ParamDisplay"));
    EXPECT_EQ(5, t.edit->getTag()) << "the parameter's identifier";
    EXPECT_EQ(11, t.edit->getEditFontSize());
    t.open();
    // Copied while the original is open: the copy takes the text and the maximum length, but
    // neither the open field nor the focus.
    auto* copy = static_cast<Tessim_TextEdit*>(t.edit->newCopy());
    ASSERT_NE(nullptr, copy);
    EXPECT_FALSE(copy->isOpen()) << "a copy is closed";
    EXPECT_STREQ("+0.00dB", copy->getText());
    EXPECT_EQ(30, copy->getMaxLength());
    copy->forget();
    Escape(t.f);
    // Only the original is still attached. A copy that left its entry behind would make this 2,
    // and the next broadcast would call a deleted control.
    EXPECT_EQ(1, t.parameter->listeners.count());
}

} // namespace
