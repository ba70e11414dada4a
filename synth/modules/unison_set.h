#pragma once
// The up to eight detuned copies ("unison voices") that one oscillator sums: each with its
// phase, phase step and the tables it reads, and the set's detune factors and stereo gains.
// Plain data for the oscillator module; nothing here allocates or locks, so it runs on the
// audio thread.

#include "synth/modules/pitch_table.h"
#include "synth/modules/wave_table_set.h"

#include <cstdint>

namespace OSVEL
{

struct UnisonVoice
{
    // The table samples after which the naive saw shapes jump.
    static constexpr uint32_t kEdge1 = 127, kEdge2 = 255;

    // Advances the phase, then reads the sample there. Table 0 of a shape with jumps is read
    // without interpolation where it jumps (everywhere for the pulses), so low notes keep their
    // edges sharp; every other table is interpolated, and crossfaded with its neighbour.
    float Next()
    {
        phase += increment;
        const uint32_t i = phase >> 24;
        if (hardEdge && (waveform == 3 || waveform == 4 || waveform == 5 || (waveform == 1 && i == kEdge1) ||
                         (waveform == 6 && (i == kEdge1 || i == kEdge2))))
            return mainTable[i];
        const float f = static_cast<float>(phase & 0xFFFFFFu) * 5.9604645e-8f; // 2^-24
        const float m = mainTable[i] + f * (mainTable[i + 1] - mainTable[i]);
        if (!crossfade)
            return m;
        const float s = secondTable[i] + f * (secondTable[i + 1] - secondTable[i]);
        return s + (m - s) * weight;
    }

    // n samples of Next(), each times gainL added to left[k] and times gainR to right[k]: the
    // same samples, with the choice between the reading rules made once for the block.
    void AddTo(float* left, float* right, int32_t n, float gainL, float gainR);

    int32_t tableIndex = 0;
    int32_t waveform = 0;
    const float* mainTable = nullptr;
    const float* secondTable = nullptr;
    float weight = 0.0f; // of the main table
    bool crossfade = false;
    bool hardEdge = false;
    uint32_t phase = 0;     // 2^32 is one cycle
    uint32_t increment = 0; // per sample, in the same format
};

struct UnisonSet
{
    static constexpr int32_t kMaxVoices = 8;

    // For an integer sample rate, with the shared tables of that rate.
    void Setup(int32_t rate, const WaveTableSet* tables, const PitchTable* pitch);

    // The detune factors of voices 0 ... voiceCount - 1 for lastDetune: spread symmetrically
    // in ratio, the outermost pair (1 + voiceCount/2 * 0.0595) above and below at full detune.
    void SetDetune();
    // The channel gains for lastStereo: centred at 0, at 1 the first half left and the second
    // half right, a middle voice centred.
    void SetGains();
    // The tables and phase steps of every voice in use for lastPitch; the table choice follows
    // the undetuned pitch.
    void SetIncrements();
    // The gain that keeps the sum of voiceCount voices level: 1/voiceCount + 0.25, negated
    // when inverted.
    void SetLevel(bool inverted);
    // Voices in use take waveform w (0 ... 6; 7, noise, leaves their tone as it is), with
    // table 0 of it until the next SetIncrements.
    void ApplyWaveform(int32_t w);

    UnisonVoice voices[kMaxVoices];
    int32_t voiceCount = 1;
    int32_t waveform = 0;
    float lastPitch = 0.0f;
    float lastPhase = 0.0f;
    float lastStereo = 0.0f;
    float lastDetune = 0.0f;
    float detune[kMaxVoices] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    float pitchOffset = 0.0f;
    float incrementScale = 0.0f; // hertz to phase steps
    float level = 1.25f;
    float gainL[kMaxVoices] = {};
    float gainR[kMaxVoices] = {};
    bool retrigger = false;
    const WaveTableSet* waves = nullptr;
    const PitchTable* pitchTable = nullptr;
};

} // namespace OSVEL
