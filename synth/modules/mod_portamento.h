#pragma once
// Where a note voice enters the graph: the voice manager schedules its decisions here (pitch,
// velocity, gate, kill, slide, the previous note's pitch and velocity), and the module turns
// them into the voice's signals. The pitch glides linearly in normalised pitch (so
// exponentially in frequency) from the previous note to the new one over 3 * "Portamento"^5
// seconds whatever the interval, the velocity along with it; "Slide" 0 jumps. The gate becomes
// a resting signal and an integer; a kill is passed on to the envelopes on "KillVoice" and
// freezes a glide where it is. Module 0 also carries "GateSyncMono", 1 while any note is held.
//
// Values for one voice at one sample are applied in port order, so "LastPitch", "LastVelo",
// "Slide" and "VelocityFloat" are in place when "PitchFloat" acts, and "GateFloat" follows.
//
// Threads: built while no block renders; then the audio thread only (the voice manager
// schedules on it during event dispatch).

#include "synth/modules/held_signal_output.h"
#include "synth/modules/mod_base.h"
#include "synth/modules/value_ramp.h"

namespace OSVEL
{

class CModPortamento : public CModInContainer
{
public:
    static constexpr int32_t kKillFloat = 0, kLastPitch = 1, kLastVelo = 2, kSlide = 3, kVelocityFloat = 4,
                             kPitchFloat = 5, kGateFloat = 6, kPortamento = 7, kMode = 8, kPitch = 9,
                             kVelocity = 10, kGate = 11, kGateInt = 12, kGateSyncMono = 13, kKillVoice = 14;
    static constexpr int32_t kRunHolding = kRunDraining;
    static constexpr int32_t kRunGliding = kRunRunning;

    void Init() override;
    void Reset() override;
    void Update(CModPort* changed) override;
    bool GetPortInfo(int32_t port, PortInfo* info) override;
    void Render(int32_t n) override;

    // Module 0: raises or lowers "GateSyncMono" at time when it changes.
    void SetGateSyncMono(int32_t time, int32_t value);

    HeldSignalOutput gateOutput;
    float pitchFloat = 0.0f;
    float velocityFloat = 0.0f;
    float gateFloat = 0.0f;
    float killFloat = 0.0f;
    float killVoice = 0.0f; // sent on every kill; stays 0
    float portamento = 0.0f;
    float* gate = nullptr;
    float* velocity = nullptr;
    float* pitch = nullptr;
    int32_t gateInt = 0;
    int32_t drainCount = 0;
    float glideSamples = 0.0f; // 3 * P^5 * sampleRate; 0 until "Portamento" arrives: notes jump
    float heldPitch = 0.0f;
    float heldVelocity = 0.0f;
    bool gateOn = false;
    ValueRamp pitchRamp;
    ValueRamp velocityRamp;
    int32_t mode = 0; // not read: the graph leaves "Mode" unconnected
    float lastPitch = 0.0f;
    float lastVelo = 0.0f;
    int32_t slide = 0;
    int32_t gateSyncMono = 0;

private:
    // The outputs rest at heldPitch and heldVelocity from position: one block of them, then sleep.
    void Hold();
    void RenderGlide(int32_t n);
    void RenderHeld(int32_t n);
};

} // namespace OSVEL
