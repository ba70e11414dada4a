// The voice manager: which slot a note takes, stealing and killing, the slide decision, mono
// legato over the held notes, mode and polyphony changes. Every case plays a few messages and
// compares what the last one scheduled on the portamento modules, the three lists, the gate
// sync of module 0 and the held notes.

#include "synth/modules/mod_voice_man.h"
#include "tests/synth/support/module_rig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

using namespace OSVEL;
using synthtest::ModuleRig;

// One step of a case. Message uses time and message, Mode and Polyphony use time and value,
// PortaMode uses value alone, and Reset uses none of them. The defaults let the helpers below
// leave out the trailing fields.
struct Action
{
    enum Kind
    {
        Message,
        Mode,
        Polyphony,
        PortaMode,
        Reset
    } kind;
    int32_t time = 0;
    uint32_t message = 0;
    int32_t value = 0;
};

// Packs a MIDI note-on with the status in the lowest byte, the note in the second and the velocity
// in the third: note 60 at velocity 100 becomes 0x643C90.
Action On(int32_t time, int32_t note, int32_t velocity = 100)
{
    return {Action::Message, time,
            0x90u | static_cast<uint32_t>(note) << 8 | static_cast<uint32_t>(velocity) << 16};
}
Action Off(int32_t time, int32_t note)
{
    return {Action::Message, time, 0x80u | static_cast<uint32_t>(note) << 8 | 64u << 16};
}
// Passes the message on unchanged, for what On and Off can't express: other channels, controllers,
// pitch bend, or a message with a byte left at 0.
Action Raw(int32_t time, uint32_t message)
{
    return {Action::Message, time, message};
}
// The 0 fills the message field, so that the mode lands in value.
Action Mode(int32_t time, int32_t mode)
{
    return {Action::Mode, time, 0, mode};
}
Action Poly(int32_t time, int32_t n)
{
    return {Action::Polyphony, time, 0, n};
}
// Carries no meaningful time, because the runner assigns portaMode directly instead of calling a
// timed method.
Action PortaSlide()
{
    return {Action::PortaMode, 0, 0, CModVoiceMan::kPortaSlide};
}
Action ResetAll()
{
    return {Action::Reset};
}

// Expected and pending events both go through this one format, so they compare as strings, and a
// failure prints readable text. Values agree when their seven significant digits do. A kill of
// slot 0 at sample 5 reads "slot 0 @5 KillFloat 0".
std::string Event(int32_t slot, int32_t time, const char* port, float value)
{
    char text[96];
    std::snprintf(text, sizeof text, "slot %d @%d %s %.7g", slot, time, port, static_cast<double>(value));
    return text;
}
// A kill carries the value 0 just as a gate-off does; only the port name tells the two apart.
std::string Kill(int32_t slot, int32_t time)
{
    return Event(slot, time, "KillFloat", 0.0f);
}
std::string GateOff(int32_t slot, int32_t time)
{
    return Event(slot, time, "GateFloat", 0.0f);
}
// A note's values; last and lastVelocity name the previous note (-1: none since the reset).
std::vector<std::string> Note(int32_t slot, int32_t time, int32_t note, int32_t velocity, int32_t slide,
                              int32_t last, int32_t lastVelocity, bool gate = true)
{
    // With no previous note both "last" values are plain 0, and lastVelocity is not looked at.
    // Otherwise they go through the manager's own conversions, so the cases can be written in MIDI
    // numbers.
    const float lastPitch = last < 0 ? 0.0f : CModVoiceMan::NotePitch(last);
    const float lastVelo = last < 0 ? 0.0f : CModVoiceMan::NoteVelocity(lastVelocity);
    std::vector<std::string> sent = {
        Event(slot, time, "VelocityFloat", CModVoiceMan::NoteVelocity(velocity)),
        Event(slot, time, "PitchFloat", CModVoiceMan::NotePitch(note)),
        Event(slot, time, "Slide", static_cast<float>(slide)),
        Event(slot, time, "LastPitch", lastPitch),
        Event(slot, time, "LastVelo", lastVelo),
    };
    // A legato note in mono sends the five values above without a gate, since the envelope of the
    // sounding slot must not start again.
    if (gate)
        sent.push_back(Event(slot, time, "GateFloat", 1.0f));
    return sent;
}
std::vector<int32_t> Range(int32_t from, int32_t to) // from ... to - 1
{
    std::vector<int32_t> r;
    for (int32_t v = from; v < to; ++v)
        r.push_back(v);
    return r;
}

// One scenario and what it must leave behind, built by chained calls that each return the case.
// The lists, free slots, gate sync, held notes and polyphony are checked only if a case names
// them. The sent events are compared in every case, so one without Sends() expects the last action
// to send nothing.
struct Case
{
    explicit Case(const char* text) : name(text) {}
    // Appends, so a prepared run of notes and the actions around it can be given in separate
    // calls.
    Case& Do(std::vector<Action> more)
    {
        actions.insert(actions.end(), more.begin(), more.end());
        return *this;
    }
    // Flattens the groups into one list; they only let single events stand beside the whole set
    // that Note() returns.
    Case& Sends(std::vector<std::vector<std::string>> groups)
    {
        for (auto& g : groups)
            sent.insert(sent.end(), g.begin(), g.end());
        return *this;
    }
    // Both arguments may be empty and still be checked, which is why a flag records the call
    // instead of the contents.
    Case& Lists(std::vector<int32_t> p, std::vector<int32_t> r)
    {
        playing = std::move(p);
        releasing = std::move(r);
        checkLists = true;
        return *this;
    }
    // Names only the end of the free list, where freed slots are put back; new notes take from the
    // front. With 32 slots, {31, 0} means that slot 0 was freed after the untouched ones. An empty
    // argument checks nothing.
    Case& FreeEnds(std::vector<int32_t> f)
    {
        freeTail = std::move(f);
        return *this;
    }
    Case& Sync(int32_t v)
    {
        gateSync = v;
        return *this;
    }
    Case& Held(std::vector<int32_t> notes)
    {
        held = std::move(notes);
        checkHeld = true;
        return *this;
    }
    Case& Buffers(int32_t length)
    {
        blockLength = length;
        return *this;
    }
    // Sets how many portamento modules the manager gets. Fewer slots than the polyphony is how a
    // case makes a note find none free.
    Case& Slots(int32_t n)
    {
        slots = n;
        return *this;
    }
    // An expected result, not a setting: a case changes the polyphony with a Poly() action.
    Case& Polyphony(int32_t n)
    {
        polyphony = n;
        return *this;
    }

    const char* name;
    std::vector<Action> actions;
    std::vector<std::string> sent;
    std::vector<int32_t> playing, releasing, freeTail, held;
    bool checkLists = false;
    bool checkHeld = false;
    // Here and in polyphony, -1 means that the value is not checked, as 0 is a valid expectation
    // for both.
    int32_t gateSync = -1;
    int32_t blockLength = 128;
    int32_t slots = 32;
    int32_t polyphony = -1;
};

// Only the first count entries belong to the list; what lies behind them must not enter the
// comparison.
std::vector<int32_t> Items(const VoiceList& list)
{
    return {list.items.begin(), list.items.begin() + list.count};
}

// What the modules hold pending, as text, in slot order.
std::vector<std::string> Pending(CProcessHandler<CModPortamento>& porta)
{
    std::vector<std::string> all;
    for (int32_t v = 0; v < porta.count; ++v)
    {
        const CModPortamento* m = porta.GetModule(v);
        // The pending events are chained by index, from eventHead through next, so their place in
        // the array says nothing about their order. The walk is bounded by eventCount and needs no
        // end mark.
        int32_t at = m->eventHead;
        for (int32_t i = 0; i < m->eventCount; ++i)
        {
            const PortEvent& e = m->events[at];
            // Int ports carry their value in intValue and the others in floatValue; both become a
            // float here to match the text that Event() makes.
            const float value = e.port->kind == kPortInt ? static_cast<float>(e.intValue) : e.floatValue;
            all.push_back(Event(v, e.time, e.port->name, value));
            at = e.next;
        }
    }
    return all;
}

// Works on its own copy. Sorting both sides makes the comparison ignore the order of sending,
// while a missing or doubled event still fails.
template <typename T> std::vector<T> Sorted(std::vector<T> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

TEST(ModVoiceMan, AssignsStealsAndGlidesAsTheCasesSay)
{
    // Notes 60 to 75 fill slots 0 to 15, with slot 0 the oldest, which is the whole default
    // polyphony.
    std::vector<Action> sixteen;
    for (int32_t n = 60; n < 76; ++n)
        sixteen.push_back(On(0, n));
    // The velocity is n + 1 because a note-on with velocity 0 would count as a note-off. The last
    // note is therefore 64 at velocity 65, after 63 at velocity 64.
    std::vector<Action> sixtyFive;
    for (int32_t n = 0; n < 65; ++n)
        sixtyFive.push_back(On(0, n, n + 1));
    // Notes 1 to 64: the 65th held note pushes out note 0, the oldest.
    const std::vector<int32_t> last64 = Range(1, 65);

    // To trace a case, follow the slots. In "polyphony 2", notes 60 and 62 take slots 0 and 1, and
    // both then release. Note 64 kills slot 0, the oldest releasing one, and takes slot 2. That
    // leaves one playing and one releasing slot, two in all, and slot 0 goes behind slot 31 in the
    // free list.
    const Case cases[] = {
        Case("polyphony 16: the 17th note steals the oldest, killed and gated off at its sample")
            .Do(sixteen)
            .Do({On(5, 76)})
            .Sends({{Kill(0, 5), GateOff(0, 5)}, Note(16, 5, 76, 100, 1, 75, 100)})
            .Lists(Range(1, 17), {})
            .FreeEnds({31, 0})
            .Sync(1),
        Case("polyphony 2: a new note kills the oldest releasing slot and takes a free one")
            .Do({Poly(0, 2), On(0, 60), On(0, 62), Off(1, 60), Off(2, 62), On(3, 64)})
            .Sends({{Kill(0, 3)}, Note(2, 3, 64, 100, 0, 62, 100)})
            .Lists({2}, {1})
            .FreeEnds({31, 0})
            .Sync(1),
        Case("\"Normal\": a note played alone jumps")
            .Do({On(4, 60, 90)})
            .Sends({Note(0, 4, 60, 90, 0, -1, 0)})
            .Lists({0}, {})
            .Sync(1),
        Case("\"Normal\": a note played while another is held glides from it")
            .Do({On(0, 60, 90), On(7, 64)})
            .Sends({Note(1, 7, 64, 100, 1, 60, 90)})
            .Lists({0, 1}, {}),
        Case("\"Slide\": the first note after a reset jumps")
            .Do({PortaSlide(), On(0, 60)})
            .Sends({Note(0, 0, 60, 100, 0, -1, 0)}),
        Case("\"Slide\": after a pause a note glides from the previous one")
            .Do({PortaSlide(), On(0, 60), Off(1, 60), On(2, 64)})
            .Sends({Note(1, 2, 64, 100, 1, 60, 100)})
            .Lists({1}, {0}),
        Case("\"Slide\": a reset makes the next note the first again")
            .Do({PortaSlide(), On(0, 60), On(0, 62), ResetAll(), On(3, 64)})
            .Sends({Note(0, 3, 64, 100, 0, -1, 0)})
            .Lists({0}, {})
            .FreeEnds(Range(1, 32)),
        Case("a repeated note is released one sample before it starts again")
            .Do({On(0, 60), On(9, 60)})
            .Sends({{GateOff(0, 8)}, Note(1, 9, 60, 100, 1, 60, 100)})
            .Lists({1}, {0})
            .Sync(1),
        Case("a repeated note at sample 0 starts at sample 1, raising the gate sync its release lowered")
            .Do({On(0, 60), On(0, 60)})
            .Sends({{GateOff(0, 0)}, Note(1, 1, 60, 100, 1, 60, 100)})
            .Sync(1),
        Case("a repeated note at sample 0 of one-sample buffers stays at 0")
            .Buffers(1)
            .Do({On(0, 60), On(0, 60)})
            .Sends({{GateOff(0, 0)}, Note(1, 0, 60, 100, 1, 60, 100)})
            .Lists({1}, {0})
            .Sync(1),
        Case("a note-on with velocity 0 is a note-off; the last one lowers the gate sync")
            .Do({On(0, 60), Raw(4, 0x93u | 60u << 8)})
            .Sends({{GateOff(0, 4)}})
            .Lists({}, {0})
            .Sync(0),
        Case("a note-off for a note no slot plays, and other messages, are ignored")
            .Do({On(0, 60), Off(3, 61), Raw(3, 0xB0u | 64u << 8 | 127u << 16), Raw(3, 0xE0u)})
            .Sends({})
            .Lists({0}, {})
            .Sync(1),
        Case("a note that finds no free slot is dropped")
            .Slots(2)
            .Do({On(0, 60), On(0, 62), On(3, 64)})
            .Sends({})
            .Lists({0, 1}, {}),
        Case("polyphony is kept within 0 to 16").Do({Poly(0, 40)}).Polyphony(16).FreeEnds(Range(0, 32)),
        Case("polyphony 0 steals every note and kills every releasing slot")
            .Do({On(0, 60), On(0, 62), On(0, 63), Off(1, 62), Poly(2, -3)})
            .Sends({{Kill(0, 2), GateOff(0, 2), Kill(2, 2), GateOff(2, 2), Kill(1, 2)}})
            .Lists({}, {})
            .FreeEnds({0, 2, 1})
            .Polyphony(0),
        Case("at polyphony 0 notes are ignored").Do({Poly(0, 0), On(1, 60)}).Sends({}).Lists({}, {}),
        Case("mono: the first note gates on")
            .Do({Mode(0, 1), On(2, 60)})
            .Sends({Note(0, 2, 60, 100, 0, -1, 0)})
            .Lists({0}, {})
            .Sync(1)
            .Held({60}),
        Case("mono: a second note glides on without a new gate")
            .Do({Mode(0, 1), On(0, 60, 80), On(3, 64)})
            .Sends({Note(0, 3, 64, 100, 1, 60, 80, false)})
            .Lists({0}, {})
            .Held({60, 64}),
        Case("mono: releasing it returns to the held note, gliding")
            .Do({Mode(0, 1), On(0, 60, 80), On(3, 64), Off(5, 64)})
            .Sends({Note(0, 5, 60, 80, 1, 64, 100, false)})
            .Lists({0}, {})
            .Sync(1)
            .Held({60}),
        Case("mono: the last note-off gates off and the slot releases")
            .Do({Mode(0, 1), On(0, 60, 80), On(3, 64), Off(5, 64), Off(6, 60)})
            .Sends({{GateOff(0, 6)}})
            .Lists({}, {0})
            .Sync(0)
            .Held({}),
        Case("mono: releasing a note that does not sound sends the sounding one again")
            .Do({Mode(0, 1), On(0, 60, 80), On(3, 64), Off(5, 60)})
            .Sends({Note(0, 5, 64, 100, 1, 64, 100, false)})
            .Held({64}),
        Case("mono: a note after silence kills the releasing slot and gates a free one")
            .Do({Mode(0, 1), On(0, 60), Off(1, 60), On(2, 62)})
            .Sends({{Kill(0, 2)}, Note(1, 2, 62, 100, 0, 60, 100)})
            .Lists({1}, {})
            .FreeEnds({31, 0})
            .Sync(1),
        Case("mono: 65 held notes keep the 64 most recent")
            .Do({Mode(0, 1)})
            .Do(sixtyFive)
            .Sends({Note(0, 0, 64, 65, 1, 63, 64, false)})
            .Held(last64),
        Case("switching to mono keeps the newest note, steals the others and kills the releasing ones")
            .Do({On(0, 60), On(0, 62), On(0, 64), On(0, 65), Off(1, 65), Mode(4, 1)})
            .Sends({{Kill(0, 4), GateOff(0, 4), Kill(1, 4), GateOff(1, 4), Kill(3, 4)}})
            .Lists({2}, {})
            .FreeEnds({0, 1, 3})
            .Sync(1)
            .Held({64}),
        Case("back in poly, the mono slot answers to the note it returned to")
            .Do({Mode(0, 1), On(0, 60), On(1, 64), Off(2, 64), Mode(3, 0), Off(3, 60)})
            .Sends({{GateOff(0, 3)}})
            .Lists({}, {0})
            .Sync(0),
    };

    // Each case gets a new rig, modules and manager, so no slot, held note or previous pitch leaks
    // into the next one.
    for (const Case& c : cases)
    {
        // Adds the case's name to each failure in this pass of the loop, as the line number alone
        // would not tell which case it was.
        SCOPED_TRACE(c.name);
        ModuleRig rig(c.blockLength);
        auto porta = rig.MakeContainer<CModPortamento>("Porta", c.slots);
        auto man = rig.Make<CModVoiceMan>("VoiceMan", 12);
        // The manager is given its modules before the reset, and the first note of a case can then
        // count on slot 0.
        man->BindVoiceModules(porta.get());
        man->Reset();
        std::vector<std::string> sent;
        for (const Action& a : c.actions)
        {
            switch (a.kind)
            {
            case Action::Message:
                man->HandleMidiEvent(a.time, a.message);
                break;
            case Action::Mode:
                man->SetMode(a.time, a.value);
                break;
            case Action::Polyphony:
                man->SetPolyphony(a.time, a.value);
                break;
            case Action::PortaMode:
                man->portaMode = a.value;
                // Set as a plain field: it sends nothing and counts from the next note on.
                break;
            case Action::Reset:
                man->Reset();
                break;
            }
            // Overwritten after each action, so only the events of the last one are compared. It
            // must be read before the modules run, since running them takes the events off. As
            // each action gets a block of its own, its time is an offset in that block, and a
            // later action may use the same or an earlier time.
            sent = Pending(*porta);
            // The modules take what they were sent before the next message.
            porta->ProcessActive(0, c.blockLength);
        }
        EXPECT_EQ(Sorted(c.sent), Sorted(sent));
        if (c.checkLists)
        {
            // Here order does count: both lists run from the oldest slot to the newest, which is
            // the order in which slots are stolen or killed.
            EXPECT_EQ(c.playing, Items(man->playing));
            EXPECT_EQ(c.releasing, Items(man->releasing));
        }
        if (!c.freeTail.empty())
        {
            const std::vector<int32_t> free = Items(man->free);
            // Keeps the subtraction below from reaching before the start of a short list. A failed
            // assertion ends the whole test, so the cases after this one would not run.
            ASSERT_GE(free.size(), c.freeTail.size());
            EXPECT_EQ(c.freeTail,
                      std::vector<int32_t>(free.end() - static_cast<std::ptrdiff_t>(c.freeTail.size()),
                                           free.end()));
        }
        // Slots only move between the three lists, so the counts must add up to the slots after
        // any case; a lost or doubled slot shows here even if the case checks no list. The 0u
        // makes the sum unsigned, like the left side.
        EXPECT_EQ(static_cast<size_t>(c.slots),
                  man->playing.count + man->free.count + man->releasing.count + 0u);
        if (c.gateSync >= 0)
        {
            // The gate sync is kept on module 0 whichever slot plays: in the polyphony 2 case it
            // is 1 while slot 2 sounds.
            EXPECT_EQ(c.gateSync, porta->GetModule(0)->gateSyncMono);
        }
        if (c.checkHeld)
        {
            std::vector<int32_t> held;
            // Entries run from the oldest held note to the newest, so after notes 60 and 64 in
            // mono the list reads 60, 64.
            for (int32_t i = 0; i < man->heldNotes.count; ++i)
                held.push_back(static_cast<int32_t>(man->heldNotes.entries[i].note));
            EXPECT_EQ(c.held, held);
        }
        if (c.polyphony >= 0)
        {
            // Compares the value the manager kept, not the one asked for: a request for 40 leaves
            // 16, and one for -3 leaves 0.
            EXPECT_EQ(c.polyphony, man->polyphony);
        }
    }
}

} // namespace
