#pragma once
// A voice's unison oscillator: up to eight detuned copies of one of seven band-limited
// waveforms ("Sine", "Saw", "Triangle", "Pulse", "HPulse", "QPulse", "TriSaw"), spread across
// the stereo field, or noise (waveform 7), shaped by its volume, envelope and pan inputs.
//
// It sounds while its "ADSR" input runs or is not 0, and "Voices" is not 0; once the envelope
// rests at 0 it clears its outputs for one buffer length and leaves the active list. A note
// start ("GateSync" not 0, applied after "ADSR" at the same sample) takes every input afresh
// and either restarts the phases at "Phase" ("Retrigger" above 0.5) or moves each unison
// voice by a random fraction of a cycle, so they do not start in step. Pitch and increments
// are recomputed only when an input changes, or through the block while pitch or phase are
// modulated.
//
// Threads: built while no block renders (it takes the process's wave tables and its rate's
// pitch table then); then the audio thread only. Noise comes from the engine's own generator.

#include "synth/modules/mod_base.h"
#include "synth/modules/pitch_table.h"
#include "synth/modules/unison_set.h"

#include <memory>

namespace OSVEL
{

class CModOsc : public CModInContainer
{
public:
    static constexpr int32_t kPitch = 0, kWaveform = 1, kVoices = 2, kDetune = 3, kStereo = 4, kPan = 5,
                             kPhase = 6, kVolume = 7, kInvert = 8, kRetrigger = 9, kADSR = 10, kGateSync = 11,
                             kOutputL = 12, kOutputR = 13;
    static constexpr int32_t kNoise = 7;
    // runState values besides idle and draining.
    static constexpr int32_t kRunTone = kRunRunning;
    static constexpr int32_t kRunModulated = 10; // pitch or phase move sample by sample
    static constexpr int32_t kRunSpread = 11;    // detune, stereo or pan move
    static constexpr int32_t kRunNoise = 12;

    void Init() override;
    void Reset() override;
    void Update(CModPort* changed) override;
    bool GetPortInfo(int32_t port, PortInfo* info) override;
    void Render(int32_t n) override;

    float* pitch = nullptr;
    float* phase = nullptr;
    float* stereo = nullptr;
    float* volume = nullptr;
    float* detune = nullptr;
    float* pan = nullptr;
    float* invert = nullptr;
    float* retrigger = nullptr;
    int32_t voices = 1;
    int32_t waveform = 0;
    float* adsr = nullptr;
    float* gateSync = nullptr;
    float* outputL = nullptr;
    float* outputR = nullptr;

    UnisonSet unison;
    float noiseScale = 0.0f;  // noise = state * noiseScale + noiseOffset, in [-A, A)
    float noiseOffset = 0.0f; // A = sqrt(rate / 44100): the same power per hertz at every rate
    int32_t drainCount = 0;

private:
    // "Voices" kept within what the set holds.
    int32_t UnisonCount() const;
    void ApplyInput(int32_t index);
    // Every input afresh (phases are not moved).
    void ReinitUnison();
    void TakeSpreadChanges();
    void RenderTone(int32_t n);
    void RenderModulated(int32_t n);
    void RenderNoise(int32_t n);

    std::shared_ptr<const PitchTable> pitchTable_;
};

} // namespace OSVEL
