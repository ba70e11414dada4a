/*
 * Assigns incoming notes to voice slots and tells each slot's portamento module what to do by
 * scheduling port values. A slot moves between three lists, free, playing and releasing, whose
 * order is the age of the entries, so First is the oldest. A note event goes to the polyphonic or
 * the monophonic pair of handlers; both share the slot lists, the voice states and the last pitch
 * and velocity from which the next note may glide. BindVoiceModules has to come before Reset,
 * because Reset fills the free list from slotCount.
 */
#include "synth/modules/mod_voice_man.h"

#include <algorithm>

namespace OSVEL
{

float CModVoiceMan::NotePitch(int32_t note)
{
    // Note 69 gives (72 / 12 - 1) * 0.1 = 0.5, and an octave is 0.1.
    return ((static_cast<float>(note) + 3.0f) * 0.083333336f - 1.0f) * 0.1f;
}

float CModVoiceMan::NoteVelocity(int32_t velocity)
{
    return static_cast<float>(velocity) * 0.007874016f;
}

void CModVoiceMan::BindVoiceModules(CProcessHandler<CModPortamento>* container)
{
    voiceModules = container;
    // Without a container slotCount is 0, so Reset leaves no free slot.
    slotCount = container != nullptr ? std::min(kSlots, container->count) : 0;
    const CModBase* first = slotCount > 0 ? container->GetModule(0) : nullptr;
    velocityPort = FindPort(first, "VelocityFloat");
    pitchPort = FindPort(first, "PitchFloat");
    gatePort = FindPort(first, "GateFloat");
    killPort = FindPort(first, "KillFloat");
    slidePort = FindPort(first, "Slide");
    lastPitchPort = FindPort(first, "LastPitch");
    lastVeloPort = FindPort(first, "LastVelo");
}

void CModVoiceMan::Reset()
{
    playing.Clear();
    free.Clear();
    releasing.Clear();
    // Only the bookkeeping changes: nothing is sent to the modules, and mode, polyphony and
    // portaMode keep their values. Slot 0 will be the first one taken.
    for (int32_t v = 0; v < slotCount; ++v)
    {
        free.MoveToEnd(v);
        voiceStates[v] = VoiceState();
    }
    heldNotes.count = 0;
    lastPitch = 0.0f;
    lastVelocity = 0.0f;
    firstNote = true;
}

void CModVoiceMan::HandleMidiEvent(int32_t time, uint32_t message)
{
    if (polyphony == 0 || voiceModules == nullptr)
        return;
    // The status is in the lowest byte, then note and velocity: 0x00643C90 is a note-on for note
    // 60 with velocity 100. The mask drops the channel.
    const uint32_t status = message & 0xF0u;
    if (status != 0x90u && status != 0x80u)
        return;
    const int32_t note = static_cast<int32_t>((message >> 8) & 0xFFu);
    const int32_t velocity = static_cast<int32_t>((message >> 16) & 0xFFu);
    const bool on = status == 0x90u && velocity != 0;
    if (mode == kModeMono)
    {
        if (on)
            MonoNoteOn(time, note, velocity);
        else
            MonoNoteOff(time, note);
    }
    else
    {
        if (on)
            PolyNoteOn(time, note, velocity);
        else
            PolyNoteOff(time, note);
    }
}

void CModVoiceMan::SendFloat(int32_t time, int32_t v, int32_t port, float value)
{
    voiceModules->GetModule(v)->ScheduleEvent(time, kActivityIdle, 0, value, port);
}

void CModVoiceMan::SendInt(int32_t time, int32_t v, int32_t port, int32_t value)
{
    voiceModules->GetModule(v)->ScheduleEvent(time, kActivityIdle, value, 0.0f, port);
}

void CModVoiceMan::SendNote(int32_t time, int32_t v, int32_t note, int32_t velocity, int32_t slideValue)
{
    // The sending order does not matter within one sample, as the module applies values in port
    // order. lastPitch and lastVelocity must still describe the previous note here, so callers
    // update them afterwards.
    SendFloat(time, v, velocityPort, NoteVelocity(velocity));
    SendFloat(time, v, pitchPort, NotePitch(note));
    SendFloat(time, v, lastPitchPort, lastPitch);
    SendFloat(time, v, lastVeloPort, lastVelocity);
    SendInt(time, v, slidePort, slideValue);
}

void CModVoiceMan::SetGateSync(int32_t time, int32_t value)
{
    if (slotCount > 0)
        voiceModules->GetModule(0)->SetGateSyncMono(time, value);
}

int32_t CModVoiceMan::SlideFor(bool wasPlaying) const
{
    // In a chord under "Normal" the first note jumps and the later ones glide. A result of 1 only
    // permits the glide; the module still jumps while its glide time is 0.
    if (portaMode == kPortaNormal && !wasPlaying)
        return 0;
    if (portaMode == kPortaSlide && firstNote)
        return 0;
    return 1;
}

int32_t CModVoiceMan::TakeFreeSlot()
{
    if (free.count == 0)
        return -1;
    const int32_t v = free.First();
    // Joining the end of playing makes this slot the newest, and therefore the last to be stolen.
    playing.MoveToEnd(v);
    free.Remove(v);
    return v;
}

void CModVoiceMan::StealVoice(int32_t time, int32_t v)
{
    if (v < 0)
        return;
    playing.Remove(v);
    voiceStates[v] = VoiceState();
    // The kill (port 0) is applied before the gate-off of the same sample.
    SendFloat(time, v, gatePort, 0.0f);
    SendFloat(time, v, killPort, 0.0f);
    // To the end of free: the next note takes a longer-free slot and this one can fade out.
    free.MoveToEnd(v);
}

void CModVoiceMan::KillReleasingVoice(int32_t time, int32_t v)
{
    if (v < 0)
        return;
    // No gate-off goes with this kill: the slot received one when it entered releasing.
    SendFloat(time, v, killPort, 0.0f);
    releasing.Remove(v);
    free.MoveToEnd(v);
}

void CModVoiceMan::PolyNoteOn(int32_t time, int32_t note, int32_t velocity)
{
    // Counted before a slot with the same note is released, so striking a lone note again still
    // counts as overlapping for SlideFor.
    const int32_t wasPlaying = playing.count;
    for (int32_t i = 0; i < playing.count; ++i)
    {
        if (voiceStates[playing.items[i]].note != note)
            continue;
        // The old slot of the same note is released one sample before the new one starts.
        // At time 0 the new note moves to 1, unless the buffers end there: then both stay at 0.
        if (time > 0)
        {
            // PolyNoteOff changes the list being walked, which is why the loop ends right after
            // it.
            PolyNoteOff(time - 1, note);
        }
        else
        {
            PolyNoteOff(0, note);
            if (blockLength > 1)
                time = 1;
        }
        break;
    }
    // Playing and releasing slots share the polyphony. With a limit of 2, one playing and one
    // releasing slot, the releasing one is killed; with two playing, the older is stolen.
    if (playing.count < polyphony)
    {
        if (playing.count + releasing.count >= polyphony)
            KillReleasingVoice(time, releasing.First());
    }
    else
    {
        StealVoice(time, playing.First());
    }
    // Only a released slot of the same note may have emptied playing; the gate sync it lowered
    // goes up again with the new note.
    const bool silentBefore = playing.count == 0;
    const int32_t v = TakeFreeSlot();
    if (v < 0)
        return;
    voiceStates[v] = VoiceState{true, note, velocity};
    SendFloat(time, v, velocityPort, NoteVelocity(velocity));
    SendFloat(time, v, pitchPort, NotePitch(note));
    SendFloat(time, v, gatePort, 1.0f);
    SendInt(time, v, slidePort, SlideFor(wasPlaying != 0));
    SendFloat(time, v, lastPitchPort, lastPitch);
    SendFloat(time, v, lastVeloPort, lastVelocity);
    // If a lone note is struck again at sample 10, its release lowers the sync at 9 and this
    // raises it at 10. Where the sync is already up, the call sends nothing.
    if (wasPlaying == 0 || silentBefore)
        SetGateSync(time, 1);
    lastPitch = NotePitch(note);
    lastVelocity = NoteVelocity(velocity);
    firstNote = false;
}

void CModVoiceMan::PolyNoteOff(int32_t time, int32_t note)
{
    for (int32_t i = 0; i < playing.count; ++i)
    {
        const int32_t v = playing.items[i];
        // A note whose slot was stolen matches nothing, so its late note-off has no effect.
        // PolyNoteOn releases an equal note first, so there is one match at most.
        if (voiceStates[v].note != note)
            continue;
        playing.Remove(v);
        releasing.MoveToEnd(v);
        voiceStates[v] = VoiceState();
        SendFloat(time, v, gatePort, 0.0f);
        if (playing.count == 0)
            SetGateSync(time, 0);
        return;
    }
}

void CModVoiceMan::MonoNoteOn(int32_t time, int32_t note, int32_t velocity)
{
    // Every pressed note is recorded, including one played legato, because MonoNoteOff looks here
    // for the note to return to.
    AddHeldNote(heldNotes, static_cast<uint32_t>(note), static_cast<uint32_t>(velocity));
    const bool wasPlaying = playing.count != 0;
    // Done before a slot is taken, so the killed slot is back in free and can be used again if no
    // other is left.
    if (releasing.count >= 1)
        KillReleasingVoice(time, releasing.First());
    int32_t v;
    if (!wasPlaying)
    {
        v = TakeFreeSlot();
        if (v < 0)
            return;
        voiceStates[v] = VoiceState{true, note, velocity};
        SendFloat(time, v, gatePort, 1.0f);
    }
    else
    {
        // Legato: the one voice takes the note without a new gate, so its envelopes go on.
        v = playing.First();
        voiceStates[v].note = note;
        voiceStates[v].velocity = velocity;
    }
    SendNote(time, v, note, velocity, SlideFor(wasPlaying));
    if (!wasPlaying)
        SetGateSync(time, 1);
    lastPitch = NotePitch(note);
    lastVelocity = NoteVelocity(velocity);
    firstNote = false;
}

void CModVoiceMan::MonoNoteOff(int32_t time, int32_t note)
{
    if (playing.count == 0)
        return;
    RemoveHeldNote(heldNotes, static_cast<uint32_t>(note));
    const int32_t v = playing.First();
    if (heldNotes.count > 0)
    {
        // Back to the most recent note still held, gliding when the time allows, no new gate.
        const HeldNote& back = heldNotes.entries[heldNotes.count - 1];
        const int32_t backNote = static_cast<int32_t>(back.note);
        const int32_t backVelocity = static_cast<int32_t>(back.velocity);
        // With 60 and then 64 held, releasing 64 glides back to 60. Releasing 60 instead leaves 64
        // as the last entry, so the sounding note is sent once more.
        SendNote(time, v, backNote, backVelocity, 1);
        // The slot now plays that note, so a later note-off finds it in either mode.
        voiceStates[v].note = backNote;
        voiceStates[v].velocity = backVelocity;
        lastPitch = NotePitch(backNote);
        lastVelocity = NoteVelocity(backVelocity);
        return;
    }
    playing.Remove(v);
    releasing.MoveToEnd(v);
    voiceStates[v] = VoiceState();
    SendFloat(time, v, gatePort, 0.0f);
    SetGateSync(time, 0);
}

void CModVoiceMan::SetMode(int32_t time, int32_t value)
{
    if (value == mode)
        return;
    // Held notes matter only in mono mode, so the list starts empty after either change. Going to
    // polyphonic, sounding slots continue, and their voiceStates let a later note-off find them.
    heldNotes.count = 0;
    mode = value;
    if (mode != kModeMono || voiceModules == nullptr)
        return;
    if (playing.count > 0)
    {
        // The newest note stays and becomes the held one; the others are stolen, oldest first.
        const int32_t k = playing.Last();
        while (playing.count > 1)
            StealVoice(time, playing.First());
        // Without this entry the list would not know about the note that goes on sounding, and a
        // later legato note could not return to it.
        AddHeldNote(heldNotes, static_cast<uint32_t>(voiceStates[k].note),
                    static_cast<uint32_t>(voiceStates[k].velocity));
    }
    while (releasing.count > 0)
        KillReleasingVoice(time, releasing.First());
}

void CModVoiceMan::SetPolyphony(int32_t time, int32_t n)
{
    n = std::min(std::max(n, 0), kMaxPolyphony);
    if (n == polyphony)
        return;
    polyphony = n;
    // In mono mode the number is only stored, since one slot plays whatever the limit.
    if (mode == kModeMono || voiceModules == nullptr)
        return;
    while (playing.count > n)
        StealVoice(time, playing.First());
    // After the stealing at most n slots play, so the surplus cannot exceed the releasing ones.
    // Going down to 4 with 6 playing and 1 releasing steals two, then kills 1 + 4 - 4 = 1.
    int32_t surplus = releasing.count + playing.count - n;
    while (surplus-- > 0)
        KillReleasingVoice(time, releasing.First());
}

} // namespace OSVEL
