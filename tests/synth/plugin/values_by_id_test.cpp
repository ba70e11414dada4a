// Values by identifier, as the editor uses them: program selection, names and parameter texts
// by number, the stored values and paths, the clipboard and program commands, randomise, the
// MIDI-learn switch and reset with their file, an editor entering the list, and its keyboard.

#include "os/byte_order.h"
#include "synth/plugin/program_randomiser.h"
#include "synth/plugin/vst_effect.h"
#include "tests/support/sandbox.h"
#include "tests/synth/plugin/recording_engine.h"
#include "tests/synth/plugin/test_host.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{

using namespace synthtest;
using OSVEL::CVSTEffect;

// Exercises the plug-in object's values by identifier, where a number selects what an untyped
// pointer means. Small helpers wrap SetValueById and GetValueById; no size is passed, so the type
// a test names must have the width the identifier works with. A change is checked where it lands:
// in the bank and its saved copies, in the recording engine after a render, in a recording editor
// after ApplyEditorUpdates, or in the learn file on disk. Editors and the engine hear of a change
// only at that later step, so the tests set first, then idle or render, and then look.
template <typename T> bool Set(CVSTEffect& object, int32_t id, T value)
{
    return object.SetValueById(&value, id);
}

// A command carries no value, so the pointer is null. The tests send 28 to copy, 29 to paste, 30
// to insert, 31 to delete, 32 to initialise, 33 to randomise and 34 to revert, and each acts on
// the current program.
bool Command(CVSTEffect& object, int32_t id)
{
    return object.SetValueById(nullptr, id);
}

template <typename T> T Get(CVSTEffect& object, int32_t id)
{
    // Value-initialised, so a refused read returns zero instead of an indeterminate value, and the
    // failure message names the identifier.
    T value{};
    EXPECT_TRUE(object.GetValueById(&value, id)) << id;
    return value;
}

// Identifiers 1 and 19 to 21: a number in the first word, the text after it.
std::string TextOf(CVSTEffect& object, int32_t id, int32_t number)
{
    uint8_t buffer[64];
    // The fill must not be zero: a zeroed buffer would read as "" even if the call wrote nothing,
    // and the empty-text checks for numbers out of range would pass by accident.
    std::memset(buffer, 0x5A, sizeof buffer);
    std::memcpy(buffer, &number, sizeof number);
    EXPECT_TRUE(object.GetValueById(buffer, id));
    return std::string(reinterpret_cast<const char*>(buffer + 4));
}

TEST(SynthValues, ProgramsAreSelectedAndNamedByNumber)
{
    TestPlugin plugin;
    CVSTEffect& object = plugin.object();
    // A number outside the bank goes to the opposite end instead of being taken modulo 512: 9000
    // selects 0, not 296, and -700 selects 511.
    struct Case
    {
        int32_t asked, selected;
    };
    for (const Case& c : {Case{-1, 511}, Case{512, 0}, Case{-700, 511}, Case{9000, 0}, Case{130, 130}})
    {
        EXPECT_TRUE(Set<int32_t>(object, 0, c.asked));
        EXPECT_EQ(c.selected, object.getProgram()) << c.asked;
        EXPECT_EQ(c.selected, Get<int32_t>(object, 0));
    }
    // The last case left program 130 selected, so identifier 2 renames that one. The text is
    // exactly 32 characters, the longest name that is kept whole.
    char name[] = "A name of exactly thirty-two ch!";
    EXPECT_TRUE(object.SetValueById(name, 2));
    EXPECT_EQ(name, TextOf(object, 1, 130));
    EXPECT_EQ("Init", TextOf(object, 1, 511));
    // A number outside the bank still counts as a successful read; it gives an empty text. The
    // host's getProgramNameIndexed below differs and answers false.
    for (int32_t outside : {512, -1, 0x7FFFFFFF})
        EXPECT_EQ("", TextOf(object, 1, outside)) << outside;
    char host[64];
    EXPECT_TRUE(object.getProgramNameIndexed(0, 511, host));
    EXPECT_FALSE(object.getProgramNameIndexed(0, 512, host));
    EXPECT_FALSE(object.getProgramNameIndexed(0, -1, host));

    // For parameter 42 identifier 19 gives the name, 20 the value as text and 21 the unit, here at
    // the default value.
    EXPECT_EQ("Filter A Cutoff", TextOf(object, 19, 42));
    EXPECT_EQ("146.16", TextOf(object, 20, 42));
    EXPECT_EQ("Hz", TextOf(object, 21, 42));
    // 243 is the first index past the parameter table, -1 the last before it.
    for (int32_t id : {19, 20, 21})
        for (int32_t outside : {243, -1})
            EXPECT_EQ("", TextOf(object, id, outside)) << id << " " << outside;
    EXPECT_EQ(2202, Get<int32_t>(object, 23));
    EXPECT_EQ(&object, Get<CVSTEffect*>(object, 22));
    int32_t unused = 0;
    // 2 and 24 can only be set, while 40 and -1 are no identifiers at all; a read of either kind
    // is refused.
    for (int32_t id : {2, 24, 40, -1})
        EXPECT_FALSE(object.GetValueById(&unused, id)) << id;
    // The reverse direction: these can only be read, apart from 40, which is refused both ways.
    for (int32_t id : {1, 19, 20, 21, 22, 23, 40})
        EXPECT_FALSE(object.SetValueById(&unused, id)) << id;
    EXPECT_FALSE(object.GetValueById(nullptr, 0));
}

TEST(SynthValues, StoredValuesAndPathsKeepWhatTheyAreGiven)
{
    TestPlugin plugin;
    CVSTEffect& object = plugin.object();
    RecordingEditor editor;
    ASSERT_TRUE(object.RegisterEditor(&editor));
    // This first idle uses up what an editor is shown on entering, so that the checks at the end
    // concern only changes made in this test.
    object.ApplyEditorUpdates(&editor);
    for (int32_t id : {7, 12, 13, 14, 15, 16, 18})
    {
        // Adding the identifier makes each value recognisable later: a notice carrying 1014 must
        // come from 14 and one carrying 1018 from 18.
        EXPECT_TRUE(Set<int32_t>(object, id, 1000 + id));
        EXPECT_EQ(1000 + id, Get<int32_t>(object, id));
    }
    // Identifier 3 is one byte wide. Reading or writing it through a wider type would touch bytes
    // that the value does not cover.
    EXPECT_TRUE(Set<uint8_t>(object, 3, 0xA7));
    EXPECT_EQ(0xA7, Get<uint8_t>(object, 3));
    int anything = 0;
    // Here the pointer itself is the value, so Set passes the address of a pointer, and the same
    // pointer must come back.
    EXPECT_TRUE(Set<void*>(object, 11, &anything));
    EXPECT_EQ(&anything, Get<void*>(object, 11));
    char text[] = "a text longer than thirty-two characters";
    EXPECT_TRUE(object.SetValueById(text, 6));
    char shown[64] = {};
    EXPECT_TRUE(object.GetValueById(shown, 6));
    // Identifier 6 keeps the first 32 characters, so the text ends in "thirty-two ch".
    EXPECT_EQ(std::string(text, 32), shown);

    // Paths are kept whole; one too long for the caller's 513 bytes is refused, not cut.
    for (int32_t id : {4, 5, 8, 9, 10})
    {
        // The longest path that can be read back: 1 + 511 characters and the terminator fill the
        // 513 bytes exactly.
        std::string exact = "/" + std::string(511, 'a');
        EXPECT_TRUE(object.SetValueById(&exact[0], id));
        std::vector<char> out(513, 'x');
        ASSERT_TRUE(object.GetValueById(out.data(), id));
        EXPECT_EQ(exact, out.data());
        std::string longer = "/" + std::string(700, 'b');
        EXPECT_TRUE(object.SetValueById(&longer[0], id));
        // All 701 characters are stored although the read below is refused, so code inside the
        // plug-in can still use the long path.
        EXPECT_EQ(longer, object.Values().Path(id));
        std::vector<char> refused(513, 'x');
        EXPECT_FALSE(object.GetValueById(refused.data(), id)) << id;
        EXPECT_EQ('x', refused[0]) << "the caller's buffer is left alone";
    }

    // 14 and 18 are shown to the editors at their idle.
    editor.notices.clear();
    object.ApplyEditorUpdates(&editor);
    // Notices have their own numbering: identifier 14 arrives as notice 12 and identifier 18 as
    // notice 13. They are not to be confused with the identifiers 12 and 13 set above.
    ASSERT_EQ(1u, editor.Of(12).size());
    EXPECT_EQ(1014, editor.Of(12)[0].number);
    ASSERT_EQ(1u, editor.Of(13).size());
    EXPECT_EQ(1018, editor.Of(13)[0].number);
}

// A plug-in with programs 0 to 9 named "P0" to "P9" (their saved copies too) and program 5
// current.
void NameTen(TestPlugin& plugin)
{
    CVSTEffect& object = plugin.object();
    for (int32_t p = 0; p < 10; ++p)
    {
        // The program has to be selected first, because the parameter and the name go to whichever
        // program is current.
        object.setProgram(p);
        // Parameter 1 marks the program as the name does, so a test can see values travel along:
        // program 3 holds 0.15 and program 5 holds 0.25.
        object.setParameter(1, 0.05f * static_cast<float>(p));
        std::string name = "P" + std::to_string(p);
        object.setProgramName(&name[0]);
    }
    object.setProgram(511);
    // A name at the very end makes it visible when an insert pushes the last program out.
    std::string last = "Last";
    object.setProgramName(&last[0]);
    // The saved copies follow a load: take the bank back in whole.
    void* chunk = nullptr;
    const VstIntPtr size = plugin.dispatch(effGetChunk, 0, 0, &chunk);
    // The chunk's memory belongs to the plug-in, so the bytes are copied before they are handed
    // back to it.
    std::vector<uint8_t> bank(static_cast<uint8_t*>(chunk), static_cast<uint8_t*>(chunk) + size);
    ASSERT_EQ(1, plugin.dispatch(effSetChunk, 0, size, bank.data()));
    // Selected after the load, because the bank was taken while 511 was current.
    object.setProgram(5);
}

// Both ends are included: 4 to 6 gives three names.
std::vector<std::string> Names(CVSTEffect& object, int32_t from, int32_t to)
{
    std::vector<std::string> names;
    for (int32_t p = from; p <= to; ++p)
        names.push_back(object.Bank().Name(p));
    return names;
}

std::vector<std::string> SavedNames(CVSTEffect& object, int32_t from, int32_t to)
{
    std::vector<std::string> names;
    for (int32_t p = from; p <= to; ++p)
        names.push_back(object.SavedProgram(p).name);
    return names;
}

TEST(SynthValues, ClipboardInsertDeleteInitAndRevert)
{
    using Names_ = std::vector<std::string>;
    TestPlugin plugin;
    plugin.start();
    CVSTEffect& object = plugin.object();
    NameTen(plugin);

    // Paste with an empty clipboard changes nothing, and sends nothing to the engine.
    plugin.render(128);
    // The render above took everything the set-up had queued, so any event counted from here on
    // would come from the paste.
    plugin.engine().calls.clear();
    EXPECT_TRUE(Command(object, 29));
    plugin.render(64);
    EXPECT_EQ(0u, plugin.engine().Count(EngineCall::kDispatch));
    EXPECT_EQ((Names_{"P4", "P5", "P6"}), Names(object, 4, 6));

    // Insert at 5 with the empty clipboard: "Init" comes in, the rest moves up with its saved
    // copies, and the last program falls out.
    EXPECT_TRUE(Command(object, 30));
    // Program 5 stays selected and now holds the inserted "Init"; the old 5 is at 6 and the old 6
    // at 7.
    EXPECT_EQ((Names_{"P4", "Init", "P5", "P6"}), Names(object, 4, 7));
    EXPECT_EQ((Names_{"P4", "Init", "P5", "P6"}), SavedNames(object, 4, 7));
    // "Last" has fallen out. What stands at 511 now is the former 510, which was never named.
    EXPECT_EQ("Init", std::string(object.Bank().Name(511)));
    // The values moved with the name: 0.25 is what NameTen gave P5.
    EXPECT_EQ(0.25f, object.Bank().Value(6, 1));
    // Delete at 5 takes it out again; program 511 becomes "Init".
    EXPECT_TRUE(Command(object, 31));
    EXPECT_EQ((Names_{"P4", "P5", "P6"}), Names(object, 4, 6));
    EXPECT_EQ((Names_{"P4", "P5", "P6"}), SavedNames(object, 4, 6));

    // Copy 5, paste it into 2 (program and saved copy), insert it at 8.
    EXPECT_TRUE(Command(object, 28));
    // The clipboard keeps its copy of P5 while other programs are selected, so it serves the paste
    // here and both inserts below.
    EXPECT_TRUE(Set<int32_t>(object, 0, 2));
    EXPECT_TRUE(Command(object, 29));
    EXPECT_EQ("P5", std::string(object.Bank().Name(2)));
    EXPECT_EQ("P5", std::string(object.SavedProgram(2).name));
    EXPECT_EQ(0.25f, object.getParameter(1));
    EXPECT_TRUE(Set<int32_t>(object, 0, 8));
    EXPECT_TRUE(Command(object, 30));
    // P8 was at 8 and is pushed to 9, so the pasted P5 stands between P7 and P8.
    EXPECT_EQ((Names_{"P7", "P5", "P8", "P9"}), Names(object, 7, 10));

    // At the last program: insert replaces it with the clipboard, delete makes it "Init".
    EXPECT_TRUE(Set<int32_t>(object, 0, 511));
    EXPECT_TRUE(Command(object, 30));
    EXPECT_EQ("P5", std::string(object.Bank().Name(511)));
    EXPECT_TRUE(Command(object, 31));
    EXPECT_EQ("Init", std::string(object.Bank().Name(511)));
    EXPECT_EQ("Init", std::string(object.SavedProgram(511).name));
    EXPECT_EQ("Init", std::string(object.Bank().Name(510))) << "nothing moved";

    // Init and revert: the saved copy is what a load brought.
    EXPECT_TRUE(Set<int32_t>(object, 0, 3));
    // Initialising changes the working program only. Its saved copy still holds P3, which is what
    // the revert below brings back; a paste, by contrast, replaces the saved copy too.
    EXPECT_TRUE(Command(object, 32));
    EXPECT_EQ("Init", std::string(object.Bank().Name(3)));
    EXPECT_EQ(OSVEL::ParameterDefault(1), object.getParameter(1));
    EXPECT_TRUE(Command(object, 34));
    EXPECT_EQ("P3", std::string(object.Bank().Name(3)));
    EXPECT_EQ(0.15f, object.getParameter(1));
}

uint32_t NextDraw(uint32_t state)
{
    // The same recurrence worked out apart from the plug-in's code. The product can reach about 42
    // bits, hence the 64-bit type, and the mask turns the negative result into its remainder
    // modulo 2^24: from state 0, 16777216 - 3957053 = 12820163.
    return static_cast<uint32_t>((-3957053ll - static_cast<long long>(state) * 179203ll) & 0xFFFFFF);
}

TEST(SynthValues, RandomiseDrawsFromOneSequenceSharedByEveryInstance)
{
    OSVEL::SetRandomiserState(0);
    EXPECT_EQ(12820163u, OSVEL::DrawRandom24()) << "the first number from state 0";
    // The check above used up a draw, so the state goes back to 0 before the instance randomises.
    OSVEL::SetRandomiserState(0);
    TestPlugin first, second;
    EXPECT_TRUE(Command(first.object(), 33));
    const OSVEL::ProgramBank& bank = first.object().Bank();
    // One over 2^24, which maps a 24-bit draw to the range from 0 up to but not including 1.
    const double scale = 1.0 / 16777216.0;
    // Parameter 1 receives the second draw from state 0: 12820163 is followed by 6000250, about
    // 0.358. The third draw, 1792853, goes to parameter 2.
    EXPECT_EQ(static_cast<float>(6000250 * scale), bank.Value(0, 1));
    EXPECT_EQ(static_cast<float>(1792853 * scale), bank.Value(0, 2));
    EXPECT_EQ(0.5f, bank.Value(0, OSVEL::kParamPitchBend));
    EXPECT_EQ(0.0f, bank.Value(0, 147));
    EXPECT_EQ(0.5f, bank.Value(0, 68));
    // From here on only limits are checked: these parameters stay in the lower half, and the
    // groups below have a floor or a ceiling of their own.
    for (int32_t i : {56, 45, 51, 43, 49, 221, 133, 0})
        EXPECT_LT(bank.Value(0, i), 0.5f) << i;
    for (int32_t i : {3, 7, 69})
        EXPECT_GE(bank.Value(0, i), 0.3f) << i;
    EXPECT_GT(bank.Value(0, 139), 0.125f);
    EXPECT_LE(bank.Value(0, 44), 2.0f / 3.0f);
    EXPECT_LE(bank.Value(0, 50), 2.0f / 3.0f);

    // The second instance goes on where the first left off.
    const uint32_t state = OSVEL::RandomiserState();
    EXPECT_TRUE(Command(second.object(), 33));
    // However many draws the first instance used, the second continues from the state it left, and
    // its parameter 1 again takes the second draw from there.
    EXPECT_EQ(static_cast<float>(NextDraw(NextDraw(state)) * scale), second.object().Bank().Value(0, 1));
    EXPECT_EQ(std::string("Init"), first.object().Bank().Name(0)) << "the name stays";
    OSVEL::SetRandomiserState(0xFFFFFFFF);
    EXPECT_EQ(0xFFFFFFu, OSVEL::RandomiserState()) << "24 bits";
}

TEST(SynthValues, AnEditorEnteringTheListIsShownWhatStandsAlready)
{
    TestPlugin plugin;
    CVSTEffect& object = plugin.object();
    OSVEL::HeldNoteList held;
    // Entered as 64, 60, 67 and expected back as 60, 64, 67: the editor is shown keys in ascending
    // order, not in the order they were pressed.
    OSVEL::AddHeldNote(held, 64, 90);
    OSVEL::AddHeldNote(held, 60, 100);
    OSVEL::AddHeldNote(held, 67, 80);
    OSVEL::ReleaseHeldNote(held, 67); // held by the pedal: still sounding
    object.PublishHeldNotes(held);
    for (int32_t id : {12, 13, 15, 16})
        Set<int32_t>(object, id, id * 10);

    RecordingEditor editor;
    // The pointer travels as void*, which loses its type, so it is converted to CEditorServices*
    // first; a RecordingEditor* could have another address than its base. The editor itself is
    // passed, not the address of a variable as in Set.
    EXPECT_TRUE(object.SetValueById(static_cast<OSVEL::CEditorServices*>(&editor), 24));
    EXPECT_TRUE(editor.notices.empty()) << "shown at its idle";
    object.ApplyEditorUpdates(&editor);
    std::vector<int32_t> keys;
    for (const auto& n : editor.Of(5))
    {
        keys.push_back(n.number);
        EXPECT_EQ(1, n.second) << "pressed";
    }
    EXPECT_EQ((std::vector<int32_t>{60, 64, 67}), keys);
    // Identifiers 12 and 13 are shown together as one notice, 120 as its number and 130 as its
    // second value.
    ASSERT_EQ(1u, editor.Of(2).size());
    EXPECT_EQ(120, editor.Of(2)[0].number);
    EXPECT_EQ(130, editor.Of(2)[0].second);
    EXPECT_EQ(150, editor.Of(3).at(0).number);
    EXPECT_EQ(160, editor.Of(4).at(0).number);
    editor.notices.clear();
    object.ApplyEditorUpdates(&editor);
    EXPECT_TRUE(editor.notices.empty()) << "once";

    EXPECT_TRUE(object.SetValueById(static_cast<OSVEL::CEditorServices*>(&editor), 25));
    EXPECT_FALSE(object.Editors().Contains(&editor));
    // Identifier 14 would give a registered editor a notice, so the silence afterwards proves that
    // 25 took the editor out.
    Set<int32_t>(object, 14, 1);
    object.ApplyEditorUpdates(&editor);
    EXPECT_TRUE(editor.notices.empty());
}

TEST(SynthValues, TheEditorsKeyboardReachesTheEngineInTheNextBlock)
{
    TestPlugin plugin;
    plugin.start();
    // A whole sub-block, so the next render starts at buffer index 0 and an event's offset equals
    // the index it is dispatched at.
    plugin.render(128);
    plugin.engine().calls.clear();
    CVSTEffect& object = plugin.object();
    // Two words: the offset in the next block, then the packed message. The note at offset 5 is
    // sent before the one at 0, yet they must arrive in time order.
    int32_t note[2] = {5, OSVEL::PackMidi(0x90, 60, 100)};
    EXPECT_TRUE(object.SetValueById(note, 26));
    int32_t off[2] = {0, OSVEL::PackMidi(0x80, 60, 0)};
    EXPECT_TRUE(object.SetValueById(off, 26));
    plugin.render(64);
    std::vector<std::pair<int32_t, int32_t>> midi;
    for (const EngineCall& c : plugin.engine().Calls(EngineCall::kDispatch))
        midi.push_back({c.first, c.event.data});
    EXPECT_EQ((std::vector<std::pair<int32_t, int32_t>>{{0, off[1]}, {5, note[1]}}), midi);
}

class SynthLearnValues : public testsupport::Sandbox
{
protected:
    std::string LearnFile() const { return Home() + "/.config/Marvane1/MidiLearn.dat"; }
    // The file is an 8-byte header and 243 records of 8 bytes, 1952 in all. A record has its type
    // in the first two bytes and its number at byte 4, so entry 8 starts at byte 72.
    OSVEL::LearnEntry Stored(int32_t index) const
    {
        const std::string file = ReadText(LearnFile());
        // A missing or incomplete file gives an entry that matches none of the expected ones, so
        // the comparison fails without reading past the text.
        if (file.size() != 1952)
            return OSVEL::LearnEntry{0x1234, -2};
        const auto* record = reinterpret_cast<const uint8_t*>(file.data()) + 8 + 8 * index;
        return OSVEL::LearnEntry{os::LoadU16LE(record), os::LoadI32LE(record + 4)};
    }
};

TEST_F(SynthLearnValues, TheLearnSwitchAndResetReachTheTableAndTheFileFollowsOnTheMainThread)
{
    const OSVEL::LearnEntry cc3{OSVEL::kLearnControlChange, 3};
    {
        // The inner scope closes the plug-in at its end, which the last checks depend on.
        TestPlugin plugin;
        CVSTEffect& object = plugin.object();
        RecordingEditor editor;
        ASSERT_TRUE(object.RegisterEditor(&editor));
        object.ApplyEditorUpdates(&editor);
        ASSERT_EQ(1952u, ReadText(LearnFile()).size()) << "the default map, written at creation";

        EXPECT_TRUE(Set<float>(object, 17, 1.0f));
        EXPECT_TRUE(object.MidiLearn().IsLearning());
        // What the engine does when a parameter event and then a controller arrive.
        object.MidiLearn().SetLearnTarget(8, 0.0f);
        int32_t index = -1;
        float value = -1.0f;
        bool handled = false;
        // With a target chosen, controller 3 is bound to parameter 8 in the table at once; the
        // file is left for the main thread.
        ASSERT_TRUE(object.MidiLearn().HandleLearnController(3, 0, &index, &value, &handled));
        EXPECT_TRUE(Set<float>(object, 17, 0.0f));
        EXPECT_FALSE(object.MidiLearn().IsLearning());
        EXPECT_FALSE(cc3 == Stored(8)) << "not written by the audio thread";

        object.ApplyEditorUpdates(&editor);
        EXPECT_EQ(cc3, Stored(8)) << "written at the editor's idle";
        const auto switches = editor.Of(10);
        // Switching on and off between two idles leaves one notice with the latest value, 0.
        ASSERT_EQ(1u, switches.size()) << "the two changes are shown as one";
        EXPECT_EQ(0.0f, switches[0].value);

        EXPECT_TRUE(Set<float>(object, 27, 0.2f));
        EXPECT_EQ(cc3, object.MidiLearn().ActiveEntry(8)) << "only above 0.5";
        EXPECT_TRUE(Set<float>(object, 27, 1.0f));
        // The reset empties the entry in the table at once, while the file follows at the next
        // main-thread call.
        EXPECT_EQ(OSVEL::LearnEntry{}, object.MidiLearn().ActiveEntry(8));
        plugin.dispatch(effSetProgram, 0, 4); // the host's next main-thread call
        EXPECT_EQ(OSVEL::LearnEntry{}, Stored(8));
        editor.notices.clear();
        object.ApplyEditorUpdates(&editor);
        EXPECT_EQ(1u, editor.Of(11).size());

        // A binding made just before the host closes the plug-in.
        Set<float>(object, 17, 1.0f);
        object.MidiLearn().SetLearnTarget(8, 0.0f);
        ASSERT_TRUE(object.MidiLearn().HandleLearnController(3, 0, &index, &value, &handled));
    }
    EXPECT_EQ(cc3, Stored(8)) << "written at close at the latest";

    // A fresh instance learns from the file.
    TestPlugin plugin;
    // The same home folder is still in place, so the new instance finds the file that the closed
    // one wrote.
    EXPECT_EQ(cc3, plugin.object().MidiLearn().ActiveEntry(8));
}

} // namespace
