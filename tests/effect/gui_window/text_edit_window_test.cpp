// The editor's text fields in a real host window under the test command's X server: opened by
// real double clicks, typed into with XTest keys through our window's keyboard focus, closed by
// Return, Escape, a click elsewhere or the focus moving away, and the focus handed back.

// GoogleTest before Xlib, whose None and Bool macros would break it.
#include <gtest/gtest.h>

#include "effect/framework/parameter.h"
#include "effect/gui/control_listener.h"
#include "effect/gui/frame.h"
#include "effect/gui/frame_window.h"
#include "effect/gui/tessim_text_edit.h"
#include "effect/gui/vstgui_editor_interface.h"
#include "tests/os/x11/window_fixture.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

using Tessim::CFrame;
using Tessim::CPoint;
using Tessim::CRect;
using Tessim::Tessim_TextEdit;
using Gestures = std::vector<std::string>;

struct GestureEditor : Tessim::VSTGUIEditorInterface
{
    void beginEdit(int32_t tag) override { gestures.push_back("begin " + std::to_string(tag)); }
    void endEdit(int32_t tag) override { gestures.push_back("end " + std::to_string(tag)); }
    Gestures gestures;
};

struct Listener : Tessim::CControlListener
{
    void valueChanged(Tessim::CControl*) override { ++changes; }
    int changes = 0;
};

// Takes the presses that miss the fields.
class Pad : public Tessim::CView
{
public:
    explicit Pad(const CRect& size) : CView(size) {}
    int32_t onMouseDown(CPoint&, const int32_t&) override
    {
        ++downs;
        return Tessim::MouseEventHandled;
    }
    int downs = 0;
};

// A frame in the host window with a gain display (identifier 5, shown in dB) and a name field
// (a text parameter), both well away from the screen's top left.
class TextFieldTest : public x11test::InputTest
{
protected:
    void SetUp() override
    {
        InputTest::SetUp();
        if (IsSkipped())
            return;
        gain->id = 5;
        gain->displayType = 3;
        gain->max = 2.0f;
        gain->value = 1.0f;
        name->id = 0x504E414D;
        name->displayType = 11;
        name->userData = nameText;
        name->textSize = sizeof(nameText);

        frame = new CFrame(CRect(0, 0, 534, 488), host->parentHandle(), &editor);
        pad = new Pad(frame->getViewSize());
        frame->addView(pad);
        pad->forget();
        gainEdit = addEdit(gain.get(), CRect(300, 150, 380, 170));
        nameEdit = addEdit(name.get(), CRect(300, 250, 480, 272));
        gainEdit->setListener(&listener);

        // The host's window has the keyboard focus, as it would in a host.
        XSetInputFocus(host->display(), host->id(), RevertToParent, CurrentTime);
        XSync(host->display(), False);
        ASSERT_TRUE(pumpUntil([&] { return input->focusWindow() == host->id(); }));
    }
    void TearDown() override
    {
        if (frame != nullptr)
            frame->forget();
        frame = nullptr;
        InputTest::TearDown();
    }

    Tessim_TextEdit* addEdit(Tovrik::CParameter* parameter, const CRect& size)
    {
        Tessim_TextEdit::CInfo record;
        record.size = size;
        record.parameter = parameter;
        record.mouseInput = true;
        record.maxLength = 30;
        record.construct();
        auto* edit = static_cast<Tessim_TextEdit*>(record.object);
        frame->addView(edit);
        edit->forget();
        return edit;
    }
    unsigned long ourWindow() const { return static_cast<Tessim::FrameWindow*>(frame->getWindow())->id(); }

    // Presses far apart in time never pair with the ones before.
    void click(int x, int y, int times)
    {
        pumpFor(550);
        pointAt(x, y);
        for (int i = 0; i < times; ++i)
            input->click(1);
        input->sync();
    }
    void open(Tessim_TextEdit* edit)
    {
        const CRect& size = edit->getViewSize();
        click(static_cast<int>(size.left) + 10, static_cast<int>(size.top) + 8, 2);
        ASSERT_TRUE(pumpUntil([&] { return edit->isOpen() && input->focusWindow() == ourWindow(); }));
    }
    void type(const std::vector<unsigned long>& keys)
    {
        for (unsigned long key : keys)
            ASSERT_TRUE(input->tap(key));
        input->sync();
    }
    bool closes(Tessim_TextEdit* edit)
    {
        return pumpUntil([&] { return !edit->isOpen(); });
    }

    std::unique_ptr<Tovrik::CParameter> gain = std::make_unique<Tovrik::CParameter>();
    std::unique_ptr<Tovrik::CParameter> name = std::make_unique<Tovrik::CParameter>();
    char nameText[64] = "Warm Pad";
    GestureEditor editor;
    Listener listener;
    CFrame* frame = nullptr;
    Pad* pad = nullptr;
    Tessim_TextEdit* gainEdit = nullptr;
    Tessim_TextEdit* nameEdit = nullptr;
};

TEST_F(TextFieldTest, ADoubleClickOpensAndReturnSetsTheParameter)
{
    click(310, 158, 1);
    pumpFor(100);
    EXPECT_FALSE(gainEdit->isOpen()) << "a single click";
    EXPECT_EQ(1, pad->downs) << "which passes to the view behind";

    open(gainEdit);
    EXPECT_STREQ(gainEdit->getText(), gainEdit->getFieldText());
    EXPECT_EQ(0u, gainEdit->getSelectionStart());
    EXPECT_EQ(std::strlen(gainEdit->getText()), gainEdit->getSelectionEnd()) << "everything selected";
    EXPECT_EQ(Gestures{"begin 5"}, editor.gestures);

    // A press inside the open field keeps it open.
    pointAt(350, 160);
    input->click(1);
    input->sync();
    pumpFor(60);
    EXPECT_TRUE(gainEdit->isOpen());

    type({XK_minus, XK_6});
    ASSERT_TRUE(pumpUntil([&] { return std::strcmp(gainEdit->getFieldText(), "-6") == 0; }));
    type({XK_Return});
    ASSERT_TRUE(closes(gainEdit));
    EXPECT_NEAR(0.501187f, gain->value, 1e-5);
    EXPECT_EQ((Gestures{"begin 5", "end 5"}), editor.gestures) << "none for parameter 0";
    EXPECT_EQ(1, listener.changes);
    EXPECT_TRUE(pumpUntil([&] { return input->focusWindow() == host->id(); })) << "the focus returns";
}

TEST_F(TextFieldTest, EscapeAClickElsewhereAndTheFocusLeavingChangeNothing)
{
    const std::string before = gainEdit->getText();
    const struct
    {
        const char* name;
        std::function<void()> leave;
        int padPresses;
    } cases[] = {
        {"Escape", [&] { type({XK_Escape}); }, 0},
        {"a click elsewhere", [&] { click(100, 400, 1); }, 1},
        {"the focus moving to the host",
         [&]
         {
             XSetInputFocus(host->display(), host->id(), RevertToParent, CurrentTime);
             XSync(host->display(), False);
         },
         0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        editor.gestures.clear();
        open(gainEdit);
        // The first press of the double click found the field closed and went behind it.
        pad->downs = 0;
        type({XK_1, XK_2});
        ASSERT_TRUE(pumpUntil([&] { return std::strcmp(gainEdit->getFieldText(), "12") == 0; }));
        c.leave();
        ASSERT_TRUE(closes(gainEdit));
        pumpFor(30);
        EXPECT_EQ(before, gainEdit->getText());
        EXPECT_FLOAT_EQ(1.0f, gain->value);
        EXPECT_EQ(0, listener.changes);
        EXPECT_EQ((Gestures{"begin 5", "end 5"}), editor.gestures);
        EXPECT_EQ(c.padPresses, pad->downs);
        EXPECT_TRUE(pumpUntil([&] { return input->focusWindow() == host->id(); }));
    }
}

TEST_F(TextFieldTest, ANameTakesItsTextWithoutAHostGestureAndKeepsToItsLength)
{
    open(nameEdit);
    type({XK_End, XK_space, XK_2});
    ASSERT_TRUE(pumpUntil([&] { return std::strcmp(nameEdit->getFieldText(), "Warm Pad 2") == 0; }));
    type({XK_Return});
    ASSERT_TRUE(closes(nameEdit));
    EXPECT_STREQ("Warm Pad 2", nameText);
    EXPECT_TRUE(editor.gestures.empty()) << "the host knows no name parameter";

    // 40 characters typed into a field of at most 30.
    open(nameEdit);
    type(std::vector<unsigned long>(40, XK_x));
    ASSERT_TRUE(pumpUntil([&] { return std::strlen(nameEdit->getFieldText()) == 30; }));
    pumpFor(50);
    type({XK_Return});
    ASSERT_TRUE(closes(nameEdit));
    EXPECT_EQ(std::string(30, 'x'), nameText);
    EXPECT_TRUE(pumpUntil([&] { return input->focusWindow() == host->id(); }));
}

} // namespace
