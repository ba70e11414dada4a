#pragma once
// Decides which of the 32 voice slots plays a note. Polyphonic: a new note takes the slot free
// the longest; past the polyphony the oldest playing note is stolen (killed and gated off at
// the same sample), and a releasing slot is killed when its place is needed. Monophonic legato
// with last-note priority: one slot plays, a new note while it sounds glides without a new
// gate, and releasing it returns to the most recent note still held. Per note it decides
// whether the pitch glides from the previous note ("Porta Mode" "Normal": only while another
// note plays; "Slide": always, except the first note after a reset).
//
// Its decisions are values scheduled on the portamento module of the chosen slot, where each
// voice's graph begins; module 0 also carries "GateSyncMono", raised by the first note after
// silence and lowered when the last one ends. It has no ports of its own.
//
// Threads: built while no block renders; then the audio thread only (event dispatch and
// parameter application). Nothing allocates after construction.

#include "synth/modules/held_note_list.h"
#include "synth/modules/mod_base.h"
#include "synth/modules/mod_container.h"
#include "synth/modules/mod_portamento.h"
#include "synth/modules/voice_list.h"

#include <cstdint>

namespace OSVEL
{

class CModVoiceMan : public CModBase
{
public:
    static constexpr int32_t kSlots = VoiceList::kCapacity;
    static constexpr int32_t kMaxPolyphony = 16;
    static constexpr int32_t kModePoly = 0, kModeMono = 1;
    static constexpr int32_t kPortaNormal = 0, kPortaSlide = 1;

    struct VoiceState
    {
        bool on = false;
        int32_t note = -1;
        int32_t velocity = -1;
    };

    // Slot i's values go to module i of the container; the port numbers are looked up by name
    // in its module 0.
    void BindVoiceModules(CProcessHandler<CModPortamento>* container);
    // Every slot free, in slot order; no note held; the next note is the first.
    void Reset() override;
    // Note-on (0x9n with a velocity) and note-off (0x8n, or 0x9n with velocity 0) on any
    // channel; everything else is ignored, and every note while the polyphony is 0.
    void HandleMidiEvent(int32_t time, uint32_t message) override;
    // 0 polyphonic, 1 monophonic legato: the newest playing note stays and becomes the held note.
    void SetMode(int32_t time, int32_t value);
    // Notes that may play at once, kept within 0 ... 16; surplus notes are stolen and surplus
    // releasing slots killed.
    void SetPolyphony(int32_t time, int32_t n);

    VoiceList playing;
    VoiceList free;
    VoiceList releasing;
    CProcessHandler<CModPortamento>* voiceModules = nullptr;
    int32_t polyphony = kMaxPolyphony;
    int32_t slotCount = kSlots;
    int32_t mode = kModePoly;
    int32_t portaMode = kPortaNormal; // written by the parameter application
    bool firstNote = false;
    VoiceState voiceStates[kSlots];
    HeldNoteList heldNotes;
    int32_t velocityPort = -1, pitchPort = -1, gatePort = -1, killPort = -1, slidePort = -1,
            lastPitchPort = -1, lastVeloPort = -1;
    float lastPitch = 0.0f;
    float lastVelocity = 0.0f;

    // MIDI note and velocity in the graph's units: pitch (n - 9) / 120, velocity v / 127.
    static float NotePitch(int32_t note);
    static float NoteVelocity(int32_t velocity);

private:
    void PolyNoteOn(int32_t time, int32_t note, int32_t velocity);
    void PolyNoteOff(int32_t time, int32_t note);
    void MonoNoteOn(int32_t time, int32_t note, int32_t velocity);
    void MonoNoteOff(int32_t time, int32_t note);
    void StealVoice(int32_t time, int32_t v);
    void KillReleasingVoice(int32_t time, int32_t v);
    // The free slot a new note takes, moved to the end of playing; -1 when none is free.
    int32_t TakeFreeSlot();
    int32_t SlideFor(bool wasPlaying) const;
    void SendFloat(int32_t time, int32_t v, int32_t port, float value);
    void SendInt(int32_t time, int32_t v, int32_t port, int32_t value);
    // The note's pitch, velocity, previous note and slide to slot v.
    void SendNote(int32_t time, int32_t v, int32_t note, int32_t velocity, int32_t slideValue);
    void SetGateSync(int32_t time, int32_t value);
};

} // namespace OSVEL
