#pragma once
// The arpeggiator and step sequencer, one module between the incoming notes and the voice
// manager. Off, it keeps track of the held keys and passes every message on; on, it consumes
// the notes and plays its pattern on its own sample-accurate clock: a note-on at each step
// start and the note-offs at the gate end, with ties where the grid holds a step. The 16-step
// grid of transpose, velocity and hold drives the Step and Chord modes, the velocity modes and
// "StepOut", a smoothed step velocity for the modulation matrix. "GateOut" is 1 while it plays.
//
// The voice manager is reached through `voiceManager`, which the graph builder sets; its
// HandleMidiEvent takes packed messages (status 0x90, the note and the velocity, both clamped
// to 0 ... 127; a note-off is a velocity of 0).
//
// Threads: audio thread only once the graph is built; HandleMidiEvent comes from the engine's
// note handling, the clock from the sub-block processing.

#include "synth/modules/arp_pattern.h"
#include "synth/modules/mod_base.h"
#include "synth/modules/one_pole_lowpass.h"

namespace OSVEL
{

class CModArp : public CModInContainer
{
public:
    static constexpr int32_t kTime = 0, kLength = 1, kMode = 2, kOctave = 3, kVeloMode = 4, kWrap = 5,
                             kGateOut = 6, kOnOff = 7, kStepOnOff = 8, kStepOut = 9, kVelo1 = 10,
                             kPitch1 = 26, kHold1 = 42, kPortCount = 58;
    // Velocity modes, by the "VeloMode" values.
    static constexpr int32_t kVeloKey = 0, kVeloHold = 1, kVeloStep = 2, kVeloStepKey = 3, kVeloStepHold = 4;
    // Where "StepOut" is: resting, holding its target for a block, gliding to it.
    static constexpr int32_t kSmoothIdle = 0, kSmoothHolding = 2, kSmoothGliding = 3;
    // The shortest step in samples.
    static constexpr int32_t kMinimumStep = 5;

    void Init() override;
    void Update(CModPort* changed) override;
    void HandleMidiEvent(int32_t time, uint32_t message) override;
    bool GetPortInfo(int32_t port, PortInfo* info) override;
    void Render(int32_t n) override;

    // Ports.
    float* time = nullptr;   // step length in seconds
    float* length = nullptr; // gate length as a fraction of the step
    int32_t mode = 0;
    int32_t octave = 1;
    int32_t veloMode = 0;
    int32_t wrapInput = 0;
    int32_t gateOut = 0;
    int32_t onOff = 0;
    int32_t stepOnOff = 0;
    float* stepOut = nullptr;
    int32_t velo[kArpSteps] = {};
    int32_t pitch[kArpSteps] = {};
    int32_t hold[kArpSteps] = {};

    CModBase* voiceManager = nullptr;

    // Clock.
    bool initialised = false;
    int32_t stepCounter = 0; // samples to the next step
    int32_t gateCounter = 0; // samples to the gate end
    bool gateOpen = false;
    float stepLength = 0.0f; // samples
    float gateLengthF = 0.0f;
    int32_t gateLength = 0;
    float stepRemainder = 0.0f;
    bool timingModulated = false;
    bool stoppedBySwitch = false;

    // Held keys in press order.
    int32_t heldCount = 0;
    ArpNote held[kArpKeys];

    ArpPattern pattern;
    ArpNote playGrid[kArpSteps];
    int32_t gridPos = 0;
    int32_t gridWrap = 0;
    bool gridWrapEnabled = false;
    int32_t gridCounter = 0;

    // The notes of the current step and those still sounding from tied steps.
    ArpNote newNotes[kArpKeys];
    int32_t newCount = 0;
    ArpNote soundingNotes[kArpKeys];
    int32_t soundingCount = 0;
    bool tie = false;
    bool released = true;

    ArpNote currentStep;
    ArpNote currentGrid;

    bool arpOn = false;
    bool stepOn = false;
    bool stepHold = false;
    bool running = false;
    bool chordJoin = false;
    bool chordStepStarted = false;

    // "StepOut": two one-pole stages at 200 Hz towards the target.
    float target = 0.0f;
    int32_t holdCount = 0;
    int32_t smoothState = kSmoothHolding;
    OnePoleLowpass smooth1;
    OnePoleLowpass smooth2;

private:
    void StartArp(int32_t at);
    void StopArp(int32_t at);
    void ArpClock(int32_t offset, int32_t n);
    void BeginStep(int32_t at);
    void PlayStepNotes(int32_t at);
    void ReleaseStepNotes(int32_t at);
    void AllArpNotesOff(int32_t at);
    void RenderStepOutput(int32_t offset, int32_t n);
    // "Time" and "Length" at buffer index at into the step and gate lengths.
    void ReadTiming(int32_t at);
    void LoadGridRecord(int32_t n);
    // The first held record of key goes; the later ones move down.
    void RemoveHeldKey(int32_t key);
    // A key pressed while the first chord of a start sounds joins it at once.
    void JoinChord(int32_t key, int32_t velocity, int32_t at);
    void Rebuild();
    void SetTarget(float value, int32_t at);
    void SendGate(int32_t value, int32_t at);
    void NoteOn(int32_t note, int32_t velocity, int32_t at);
    void NoteOff(int32_t note, int32_t at) { NoteOn(note, 0, at); }
    void Forward(int32_t at, uint32_t message);
    int32_t LastKeyVelocity() const { return heldCount > 0 ? held[heldCount - 1].velocity : 0; }
};

} // namespace OSVEL
