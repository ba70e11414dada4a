// CGuiEditor with its plug-in object: size, opening and closing, what it reads when it opens,
// the part panels, the keys, and the reports that reach it from the plug-in and from other
// threads.

#include "tests/synth/editor/editor_fixture.h"

#include "sdk/vstgui/text_edit.h"
#include "synth/editor/label.h"
#include "synth/editor/value_ids.h"
#include "tests/support/counting_allocator.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <thread>

namespace
{

using namespace editortest;

// Drives the editor through the plug-in's host dispatch and through direct calls, then reads the
// state of its views. The tests share the fixture's plug-in, editor and host window, and those
// that open the editor first ask for a window. The usual order is to set plug-in state, open, act,
// idle and then check, because changes made on the plug-in and reports from other threads are
// expected on screen only after an idle. A notification on the GUI thread is expected to show at
// once.
TEST_F(EditorTest, TellsItsSizeBeforeItOpens)
{
    ERect* rect = nullptr;
    ASSERT_EQ(1, plugin->dispatch(effEditGetRect, 0, 0, &rect));
    ASSERT_NE(nullptr, rect);
    EXPECT_EQ(0, rect->top);
    EXPECT_EQ(0, rect->left);
    EXPECT_EQ(591, rect->bottom);
    EXPECT_EQ(908, rect->right);
    EXPECT_FALSE(editor->IsOpen());
}

TEST_F(EditorTest, OpensOnlyInAWindowAndRegistersWhileOpen)
{
    EXPECT_EQ(0, plugin->dispatch(effEditOpen, 0, 0, nullptr)) << "no window, no editor";
    EXPECT_FALSE(editor->IsOpen());
    EXPECT_FALSE(plugin->object().Editors().Contains(editor));
    EXPECT_EQ(nullptr, editor->getFrame());

    REQUIRE_WINDOW();
    // The second round shows that closing undoes what opening did: the registration, the open flag
    // and the child window must all be gone, yet the same editor object must open again.
    for (int round = 0; round < 2; ++round)
    {
        ASSERT_TRUE(open());
        EXPECT_TRUE(editor->IsOpen());
        EXPECT_EQ(1, editor->openFlag);
        EXPECT_TRUE(plugin->object().Editors().Contains(editor));
        ASSERT_EQ(1u, window->childWindows().size());
        int width = 0, height = 0;
        ASSERT_TRUE(window->windowSize(window->childWindows()[0], &width, &height));
        EXPECT_EQ(908, width);
        EXPECT_EQ(591, height);
        idle(3);
        close();
        EXPECT_FALSE(editor->IsOpen());
        EXPECT_EQ(0, editor->openFlag);
        EXPECT_FALSE(plugin->object().Editors().Contains(editor));
        EXPECT_TRUE(window->childWindows().empty());
    }
}

TEST_F(EditorTest, KnobsAreLinearOnEveryOpening)
{
    REQUIRE_WINDOW();
    // Circular mode is set before opening, both in the static member and through the host's call,
    // so the linear mode found afterwards can only come from the opening itself.
    AEffGUIEditor::knobMode = kCircularMode;
    EXPECT_EQ(1, plugin->dispatch(effSetEditKnobMode, 0, kCircularMode));
    ASSERT_TRUE(open());
    EXPECT_EQ(kLinearMode, editor->getKnobMode());
    // The host's call still answers 1 although the mode stays linear, so the answer must not be
    // read as a sign that the mode was taken.
    EXPECT_EQ(1, plugin->dispatch(effSetEditKnobMode, 0, kRelativCircularMode));
    EXPECT_EQ(kLinearMode, editor->getKnobMode()) << "the host's wish changes nothing";
}

TEST_F(EditorTest, OpensOnThePartThePartSelectParameterNames)
{
    REQUIRE_WINDOW();
    struct Case
    {
        float value;
        char part;
    };
    // The switch lies at 0.5 inclusive: 0.49 still names part A and 0.5 already names part B.
    for (const Case c : {Case{0.0f, 'A'}, Case{0.49f, 'A'}, Case{0.5f, 'B'}, Case{1.0f, 'B'}})
    {
        plugin->object().setParameter(CGuiEditor::kPartSelectParameter, c.value);
        ASSERT_TRUE(open());
        EXPECT_EQ(c.part, shownPart()) << c.value;
        close();
    }
    // While open the plug-in's changes swap the panels at the idle; a second change on the
    // same side changes nothing.
    plugin->object().setParameter(CGuiEditor::kPartSelectParameter, 0.0f);
    ASSERT_TRUE(open());
    plugin->object().setParameter(CGuiEditor::kPartSelectParameter, 0.7f);
    idle();
    EXPECT_EQ('B', shownPart());
    CView* shown = editor->partBOscView;
    // 0.7 and 0.9 both lie on part B's side of 0.5, so this change must not swap the panels again.
    plugin->object().setParameter(CGuiEditor::kPartSelectParameter, 0.9f);
    idle();
    EXPECT_EQ('B', shownPart());
    // The part panel is expected at the last but one place among the frame's views. Comparing it
    // with the pointer kept before the second change catches a panel that was rebuilt or moved to
    // another place.
    EXPECT_EQ(shown, editor->getFrame()->getView(editor->getFrame()->getNbViews() - 2));
}

TEST_F(EditorTest, OpensOnThePagesThePlugInKeeps)
{
    REQUIRE_WINDOW();
    int32_t page = 3;
    float stepPage = 0.7f;
    // The two identifiers take different types through an untyped pointer: 14 an integer page and
    // 18 a float. The float 0.7 has to come out as step page 2.
    ASSERT_TRUE(plugin->object().SetValueById(&page, 14));
    ASSERT_TRUE(plugin->object().SetValueById(&stepPage, 18));
    // The values are set once, before the loop, so the second opening has to find the pages in the
    // plug-in again.
    for (int round = 0; round < 2; ++round)
    {
        ASSERT_TRUE(open());
        CMasterTabView* tabs = editor->masterTabView;
        EXPECT_EQ(3, tabs->currentPage);
        EXPECT_TRUE(tabs->isChild(tabs->pages[3]));
        int shownPages = 0;
        // Counting the attached pages catches one left in the container beside page 3, which the
        // check of page 3 alone would miss.
        for (CPanelView* shown : tabs->pages)
            shownPages += tabs->isChild(shown) ? 1 : 0;
        EXPECT_EQ(1, shownPages);
        EXPECT_EQ(2, tabs->arpView->shownPage);
        EXPECT_TRUE(tabs->arpView->isChild(tabs->arpView->stepView2));
        EXPECT_FALSE(tabs->arpView->isChild(tabs->arpView->stepView1));
        EXPECT_EQ(0, tabs->currentBank) << "program 0's bank";
        close();
    }
}

TEST_F(EditorTest, KeysLightForTheNotesOfTheirOctaves)
{
    REQUIRE_WINDOW();
    ASSERT_TRUE(open());
    const uint8_t pressed = 1, released = 0;
    const auto note = [&](int32_t n, const uint8_t& state) { editor->HandleNotification(5, &n, &state); };
    note(60, pressed);
    EXPECT_EQ(1.0f, key(60)) << "key 0 of the octave 5 view";
    // The keyboard starts at note 36, so note 60 is 24 semitones up: 24 / 12 = 2 gives the octave
    // view and the remainder 0 gives the key.
    EXPECT_EQ(1.0f, editor->keyOctaveViews[2]->keys[0]->getValue());
    note(36, pressed);
    note(95, pressed);
    EXPECT_EQ(1.0f, key(36));
    EXPECT_EQ(1.0f, key(95));
    note(60, released);
    EXPECT_EQ(0.0f, key(60));
    // Notes outside the keyboard, other codes and arguments that are no note change nothing.
    for (int32_t n : {35, 96, 128, -1, 1000})
        note(n, pressed);
    // Key 60 is dark at this point, so if one of the next four calls were taken for a press, the
    // loop below would find it lit.
    int32_t sixty = 60;
    editor->HandleNotification(0, &sixty, &pressed);
    editor->HandleNotification(15, &sixty, &pressed);
    editor->HandleNotification(5, nullptr, &pressed);
    editor->HandleNotification(5, &sixty, nullptr);
    for (int32_t n = 36; n < 96; ++n)
        EXPECT_EQ(n == 36 || n == 95 ? 1.0f : 0.0f, key(n)) << n;

    // The keys the engine holds come from the plug-in at the idle.
    OSVEL::HeldNoteList held;
    OSVEL::AddHeldNote(held, 64, 100);
    plugin->object().PublishHeldNotes(held);
    idle();
    EXPECT_EQ(1.0f, key(64));
    // An empty list stands for no held keys, so publishing it has to put key 64 out at the next
    // idle.
    plugin->object().PublishHeldNotes(OSVEL::HeldNoteList());
    idle();
    EXPECT_EQ(0.0f, key(64));
}

TEST_F(EditorTest, AParameterNotificationIsCheckedBeforeItIsShown)
{
    REQUIRE_WINDOW();
    ASSERT_TRUE(open());
    const float half = 0.75f;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinite = std::numeric_limits<float>::infinity();
    // The value sent with these indices is a valid one, so only the index can be the reason to
    // refuse them.
    for (int32_t index : {243, -1, 1 << 20})
        editor->HandleNotification(1, &index, &half);
    int32_t partSelect = CGuiEditor::kPartSelectParameter;
    editor->HandleNotification(1, &partSelect, &nan);
    // Infinity lies above the 0.5 switch, so taken unchecked it would bring up part B and fail the
    // check for part A below.
    editor->HandleNotification(1, &partSelect, &infinite);
    editor->HandleNotification(1, &partSelect, nullptr);
    editor->setParameter(partSelect, nan);
    idle();
    EXPECT_EQ('A', shownPart());
    // No idle comes between this call and the check, unlike the same kind of report from another
    // thread, which has to wait for one.
    editor->HandleNotification(1, &partSelect, &half);
    EXPECT_EQ('B', shownPart()) << "on the GUI thread it shows at once";
    const int32_t code14 = 0;
    const auto start = std::chrono::steady_clock::now();
    // 200 calls in under 100 ms leave less than 0.5 ms for a call, so even a 1 ms sleep in each
    // would take 200 ms and fail.
    for (int i = 0; i < 200; ++i)
        editor->HandleNotification(14, &code14, nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100))
        << "code 14 never sleeps";
}

TEST_F(EditorTest, ReportsFromAnotherThreadWaitForTheIdle)
{
    REQUIRE_WINDOW();
    ASSERT_TRUE(open());
    // Starts at -1 so that a thread which never stored its count cannot pass for one that
    // allocated nothing.
    int64_t allocations = -1;
    std::thread audio(
        [&]
        {
            // The scope opens inside the thread's function, so what std::thread allocates to start
            // the thread is not counted.
            testsupport::AllocationScope scope;
            // The reports pass pointers to these locals, which are gone by the time of the idle.
            // The editor therefore has to copy the values during the call, or the checks after the
            // idle would read dead stack memory.
            const int32_t partSelect = CGuiEditor::kPartSelectParameter, note = 60, page = 5;
            const uint8_t pressed = 1;
            const float one = 1.0f, level = 0.5f, stepPage = 0.9f;
            editor->setParameter(partSelect, one);
            editor->HandleNotification(5, &note, &pressed);
            editor->HandleNotification(3, &level, nullptr);
            editor->HandleNotification(9, "Unable to open file", nullptr);
            editor->HandleNotification(12, &page, nullptr);
            editor->HandleNotification(13, &stepPage, nullptr);
            allocations = scope.allocations();
        });
    // The join comes before the checks: it makes reading the count free of a race and ensures that
    // every report was made before the editor is found unchanged.
    audio.join();
    EXPECT_EQ(0, allocations) << "recording allocates nothing";
    EXPECT_EQ('A', shownPart()) << "nothing shown before the idle";
    EXPECT_EQ(0.0f, key(60));
    EXPECT_EQ(0, editor->masterTabView->currentPage);
    idle();
    EXPECT_EQ('B', shownPart());
    EXPECT_EQ(1.0f, key(60));
    EXPECT_EQ(5, editor->masterTabView->currentPage);
    EXPECT_EQ(2, editor->masterTabView->arpView->shownPage);
}

TEST_F(EditorTest, ReportsWhileClosedAreForgotten)
{
    REQUIRE_WINDOW();
    const int32_t note = 60;
    const uint8_t pressed = 1;
    editor->HandleNotification(5, &note, &pressed);
    // This tells the editor alone and does not set the plug-in's parameter, which decides the part
    // at opening, so part A must appear.
    editor->setParameter(CGuiEditor::kPartSelectParameter, 1.0f);
    ASSERT_TRUE(open());
    idle();
    EXPECT_EQ(0.0f, key(60));
    EXPECT_EQ('A', shownPart());
}

TEST_F(EditorTest, StatusLinesAndVoiceCountsShowWhatThePlugInReports)
{
    REQUIRE_WINDOW();
    ASSERT_TRUE(open());
    CLabel* const* lines = editor->masterTabView->statusLines;
    CLabel* active = editor->topBarView->activeVoicesLabel;
    CLabel* maximum = editor->topBarView->maxVoicesLabel;

    plugin->object().setParameter(0, 0.25f); // the last touched parameter, 0 from the start
    idle();
    EXPECT_EQ("AmpEnv A Attack", std::string(lines[0]->getText()));
    EXPECT_EQ("=", std::string(lines[1]->getText()));
    char display[64] = {};
    // The expected text is asked of the plug-in, so the test holds whatever format the display
    // text has.
    plugin->object().getParameterDisplay(0, display);
    EXPECT_EQ(display, std::string(lines[2]->getText()));

    std::thread([&] { editor->HandleNotification(9, "Error writing preset file", nullptr); }).join();
    idle();
    EXPECT_EQ("Error writing preset file", std::string(lines[0]->getText()));
    // A message takes the first line only. The other three must be emptied, or the "=" and the
    // value of the parameter shown before would stand beside it.
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ("", std::string(lines[i]->getText()));

    // Identifier 12 feeds the active count and 13 the maximum. Both are padded to three places, so
    // 0 reads "  0" and 16 reads " 16", while 1000 further down widens the text instead of being
    // cut.
    plugin->object().Values().SetNumber(12, 0);
    plugin->object().Values().SetNumber(13, 16);
    idle();
    EXPECT_EQ("  0  /", std::string(active->getText()));
    EXPECT_EQ(" 16", std::string(maximum->getText()));
    // The frame's own idle draws the labels and clears their dirty marks. Without it the next
    // check could not tell an old mark from a new redraw.
    editor->getFrame()->idle();
    EXPECT_FALSE(active->isDirty());
    idle();
    EXPECT_FALSE(active->isDirty()) << "the same counts again redraw nothing";
    plugin->object().Values().SetNumber(12, 1000);
    idle();
    EXPECT_EQ("1000  /", std::string(active->getText()));
}

} // namespace

namespace
{

using namespace editortest;

// The texts the editor reads by identifier fit the buffers it passes: the plug-in writes no byte
// past them, and refuses a folder it cannot fit whole.
TEST_F(EditorTest, TextsByIdentifierStayInsideTheEditorsBuffers)
{
    // Spare bytes behind the request keep an overrun inside the test's own buffer, where the 0xaa
    // filling shows it.
    constexpr size_t kSpare = 64;
    const auto untouchedFrom = [](const std::vector<uint8_t>& buffer, size_t from)
    {
        for (size_t i = from; i < buffer.size(); ++i)
            if (buffer[i] != 0xaa)
                return false;
        return true;
    };
    OSVEL::CVSTEffect& object = plugin->object();
    char longName[80];
    std::memset(longName, 'n', sizeof longName - 1);
    longName[sizeof longName - 1] = 0;
    object.setProgramName(longName);

    std::vector<uint8_t> name(sizeof(ProgramNameRequest) + kSpare, 0xaa);
    const int32_t program = 0;
    std::memcpy(name.data(), &program, sizeof program);
    ASSERT_TRUE(object.GetValueById(name.data(), kIdProgramName));
    // The text starts after the 4-byte program number. A length of 32 within 33 bytes proves that
    // the 79-character name was cut and still ended with a zero, so byte 37 is the first that must
    // be untouched.
    EXPECT_EQ(32u, strnlen(reinterpret_cast<const char*>(name.data() + 4), 33));
    EXPECT_TRUE(untouchedFrom(name, 4 + 33));

    for (int32_t id : {kIdParameterName, kIdParameterDisplay, kIdParameterLabel})
        for (int32_t index = 0; index < CGuiEditor::kParameterCount; ++index)
        {
            std::vector<uint8_t> text(sizeof(ParameterTextRequest) + kSpare, 0xaa);
            std::memcpy(text.data(), &index, sizeof index);
            ASSERT_TRUE(object.GetValueById(text.data(), id));
            ASSERT_TRUE(untouchedFrom(text, 4 + 256)) << id << " " << index;
            // A result of 256 would mean that no terminator was found in the text's 256 bytes.
            ASSERT_LT(strnlen(reinterpret_cast<const char*>(text.data() + 4), 256), 256u);
        }

    // 512 characters and the terminator make 513 bytes, the longest folder expected to fit.
    std::string folder(512, 'f');
    ASSERT_TRUE(object.SetValueById(folder.data(), kIdBankFolder));
    std::vector<uint8_t> read(sizeof(FolderRequest) + kSpare, 0xaa);
    ASSERT_TRUE(object.GetValueById(read.data(), kIdBankFolder));
    EXPECT_EQ(folder, std::string(reinterpret_cast<const char*>(read.data())));
    EXPECT_TRUE(untouchedFrom(read, 513));
    folder.assign(600, 'f');
    // Storing the longer folder succeeds; it is the reading into the editor's buffer that must
    // refuse it.
    ASSERT_TRUE(object.SetValueById(folder.data(), kIdBankFolder));
    // The buffer is filled afresh because it still holds the folder read before. After the refusal
    // even its first byte must be untouched.
    std::fill(read.begin(), read.end(), 0xaa);
    EXPECT_FALSE(object.GetValueById(read.data(), kIdBankFolder)) << "refused, not cut";
    EXPECT_TRUE(untouchedFrom(read, 0));
}

} // namespace

namespace
{

using namespace editortest;

TEST_F(EditorTest, AKeyPressedOnTheKeyboardSendsItsNote)
{
    REQUIRE_WINDOW();
    plugin->start();
    ASSERT_TRUE(open());
    CFrame* frame = editor->getFrame();
    // The first key of the octave 5 view, at its top row: the softest press.
    CPoint top(400, 507);
    // The octave views are 131 pixels wide and this one starts at x = 393, so x = 400 lies 7
    // pixels into its first key. The keys span rows 507 to 586, and the row sets the velocity,
    // from 1 at the top to 127 at the bottom.
    EXPECT_EQ(kMouseEventHandled, frame->onMouseDown(top, kLButton));
    // Only a value above 0 is asked for here; the exact 1 is required of the loudest press below.
    EXPECT_EQ(1.0f, key(60) > 0.0f ? 1.0f : 0.0f) << "lit while pressed";
    frame->onMouseUp(top, kLButton);
    // The keys queue their notes for the audio side, so a block has to be rendered before the
    // engine's calls are read.
    plugin->render(64);
    // The loudest press, on the key's last row.
    CPoint bottom(400, 586);
    frame->onMouseDown(bottom, kLButton);
    EXPECT_EQ(1.0f, key(60));
    frame->onMouseUp(bottom, kLButton);
    EXPECT_EQ(0.0f, key(60));
    plugin->render(64);
    std::vector<int32_t> messages;
    // The engine gets other dispatches too, so only the MIDI events are kept, in their order of
    // arrival.
    for (const synthtest::EngineCall& call : plugin->engine().Calls(synthtest::EngineCall::kDispatch))
        if (call.event.type == OSVEL::kMidiEvent)
            messages.push_back(call.event.data);
    EXPECT_EQ((std::vector<int32_t>{OSVEL::PackMidi(0x90, 60, 1), OSVEL::PackMidi(0x80, 60, 0),
                                    OSVEL::PackMidi(0x90, 60, 127), OSVEL::PackMidi(0x80, 60, 0)}),
              messages);
}

} // namespace

namespace
{

using namespace editortest;

TEST_F(EditorTest, TheHostsKeysReachATextEditThatHasTheFocus)
{
    REQUIRE_WINDOW();
    ASSERT_TRUE(open());
    struct : CControlListener
    {
        void valueChanged(CControl* control) override
        {
            // The cast holds because the text edit below is the only control given this listener.
            enters.push_back(static_cast<CTextEdit*>(control)->bWasReturnPressed);
        }
        std::vector<bool> enters;
    } listener;
    auto* edit = new CTextEdit(CRect(91, 8, 330, 25), &listener, 1036, "");
    editor->masterTabView->addView(edit);
    // An answer of 0 tells the host that the key was not used, so the host can act on it itself.
    EXPECT_EQ(0, plugin->dispatch(effEditKeyDown, 'x')) << "no edit open: the host keeps its key";
    edit->takeFocus();
    for (char c : std::string("Bass"))
        EXPECT_EQ(1, plugin->dispatch(effEditKeyDown, c));
    EXPECT_EQ(1, plugin->dispatch(effEditKeyUp, 's'));
    EXPECT_EQ(1, plugin->dispatch(effEditKeyDown, 0, VKEY_RETURN));
    EXPECT_EQ("Bass", std::string(edit->getText()));
    edit->takeFocus();
    // The typed "!" must be dropped by Escape, so the text stays "Bass". Escape still notifies the
    // listener, and only the return flag tells it from Enter.
    EXPECT_EQ(1, plugin->dispatch(effEditKeyDown, '!'));
    EXPECT_EQ(1, plugin->dispatch(effEditKeyDown, 0, VKEY_ESCAPE));
    EXPECT_EQ("Bass", std::string(edit->getText()));
    EXPECT_EQ((std::vector<bool>{true, false}), listener.enters) << "Enter and Escape told apart";
}

} // namespace
