// Editing text in place: focus, keys, and how an edit ends (Enter, Escape, the focus going).

#include "sdk/vstgui/text_edit.h"
#include "tests/sdk/vstgui/kit_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace kittest;

// A container that answers the focus message as it is told to and records it.
class Parent : public CViewContainer
{
public:
    Parent(const CRect& size, CFrame* frame, CMessageResult answer)
        : CViewContainer(size, frame), answer(answer)
    {
    }
    CMessageResult notify(CView* sender, const char* message) override
    {
        if (message == kMsgLooseFocus)
            senders.push_back(sender);
        return answer;
    }
    CMessageResult answer;
    std::vector<CView*> senders;
};

struct EditListener : CControlListener
{
    void valueChanged(CControl* control) override
    {
        auto* edit = static_cast<CTextEdit*>(control);
        reports.push_back(std::string(edit->getText()) + (edit->bWasReturnPressed ? " (enter)" : ""));
    }
    std::vector<std::string> reports;
};

VstKeyCode Char(char32_t c)
{
    return VstKeyCode{static_cast<VstInt32>(c), 0, 0};
}
VstKeyCode Virtual(unsigned char key)
{
    return VstKeyCode{0, key, 0};
}

struct Fixture
{
    Fixture()
    {
        outer = new Parent(CRect(0, 0, 200, 100), h.frame, kMessageUnknown);
        inner = new Parent(CRect(10, 10, 190, 90), h.frame, kMessageNotified);
        edit = new CTextEdit(CRect(10, 10, 150, 30), &listener, 1036, "Lead");
        inner->addView(edit);
        outer->addView(inner);
        h.frame->addView(outer);
    }
    void type(std::initializer_list<VstKeyCode> keys)
    {
        for (VstKeyCode key : keys)
            h.frame->onKeyDown(key);
    }
    // Before the frame: an edit still open when the frame goes tells it.
    EditListener listener;
    HeadlessFrame h;
    Parent* outer;
    Parent* inner;
    CTextEdit* edit;
};

TEST(KitTextEdit, EnterAndEscapeEndTheEditDifferently)
{
    Fixture f;
    VstKeyCode a = Char('a');
    EXPECT_EQ(-1, f.h.frame->onKeyDown(a)) << "no editing, no key taken";
    EXPECT_EQ(kMouseDownEventHandledButDontNeedMovedOrUpEvents, f.h.press(30, 30));
    EXPECT_TRUE(f.edit->isEditing());
    EXPECT_EQ(f.edit, f.h.frame->getFocusView());
    f.type({Virtual(VKEY_BACK), Virtual(VKEY_BACK), Virtual(VKEY_BACK), Virtual(VKEY_BACK), Char('B'),
            Char('a'), Char('s'), Char('s'), Virtual(VKEY_RETURN)});
    EXPECT_EQ((std::vector<std::string>{"Bass (enter)"}), f.listener.reports);
    EXPECT_FALSE(f.edit->isEditing());
    EXPECT_EQ(nullptr, f.h.frame->getFocusView());
    // The nearest parent takes the message and it goes no further.
    EXPECT_EQ(std::vector<CView*>{f.edit}, f.inner->senders);
    EXPECT_TRUE(f.outer->senders.empty());

    f.edit->takeFocus();
    f.type({Char('X'), Virtual(VKEY_ESCAPE)});
    EXPECT_EQ("Bass", std::string(f.edit->getText())) << "Escape restores the text";
    EXPECT_EQ("Bass", f.listener.reports.back()) << "and is no Enter";
}

TEST(KitTextEdit, LosingTheFocusEndsWithTheTypedText)
{
    Fixture f;
    f.edit->takeFocus();
    f.type({Char('!')});
    f.h.press(190, 95); // elsewhere
    EXPECT_EQ((std::vector<std::string>{"Lead!"}), f.listener.reports);
    EXPECT_FALSE(f.edit->isEditing());
    f.inner->answer = kMessageUnknown; // now the message goes on to the outer parent
    f.edit->takeFocus();
    f.h.frame->onFocusOut(); // the window loses the keyboard
    EXPECT_EQ(2u, f.listener.reports.size());
    EXPECT_EQ(std::vector<CView*>{f.edit}, f.outer->senders);
}

TEST(KitTextEdit, KeysEditAtTheCaretCharacterByCharacter)
{
    struct Case
    {
        std::vector<VstKeyCode> keys;
        std::string text;
    };
    const Case cases[] = {
        {{Virtual(VKEY_HOME), Char('>')}, ">Lead"},
        {{Virtual(VKEY_LEFT), Virtual(VKEY_LEFT), Virtual(VKEY_DELETE)}, "Led"},
        {{Char(U'é'), Virtual(VKEY_BACK)}, "Lead"}, // two bytes go with one Backspace
        {{Char(U'ü'), Virtual(VKEY_LEFT), Char('x'), Virtual(VKEY_END), Char('y')}, "Leadxüy"},
        {{Char(0x7f), Char(3)}, "Lead"}, // control characters type nothing
        {{VstKeyCode{'c', 0, MODIFIER_CONTROL}}, "Lead"},
    };
    for (const Case& c : cases)
    {
        Fixture f;
        f.edit->takeFocus();
        for (VstKeyCode key : c.keys)
            f.h.frame->onKeyDown(key);
        EXPECT_EQ(c.text, std::string(f.edit->getText()));
    }
}

TEST(KitTextEdit, TextsStayWithinTheirBound)
{
    Fixture f;
    f.edit->setText(std::string(300, 'x').c_str());
    EXPECT_EQ(CTextEdit::kMaxTextBytes, std::string(f.edit->getText()).size());
    // The bound falls inside the two bytes of the last character, which goes whole.
    f.edit->setText((std::string(254, 'a') + "é").c_str());
    EXPECT_EQ(std::string(254, 'a'), std::string(f.edit->getText()));
    f.edit->takeFocus();
    VstKeyCode b = Char('b');
    f.h.frame->onKeyDown(b);
    EXPECT_EQ(std::string(254, 'a') + "b", std::string(f.edit->getText()));
    f.h.frame->onKeyDown(b);
    EXPECT_EQ(CTextEdit::kMaxTextBytes, std::string(f.edit->getText()).size()) << "full: nothing more";
}

} // namespace
