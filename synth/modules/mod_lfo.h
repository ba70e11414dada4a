#pragma once
// The low-frequency oscillator: LFO 1, LFO 2 and the phaser's LFO in one "LFO" container.
// Eleven waveforms: eight band-limited wavetable shapes (clean up to audio rates), a Lorenz
// attractor, sample-and-hold noise and interpolated random noise. The rate is a normalised
// pitch, 13.75 x 2^(10 p) Hz (or hertz for the phaser's LFO); the output is
// (wave + "Offset") x "Volume". A "Sync" event restarts the wave unless "Free" is set, and a
// woken LFO starts its wave from the beginning.
//
// Threads: Init runs while the graph is built (it acquires the tables and reseeds the noise);
// everything else on the audio thread.

#include "synth/modules/lfo_noise_generators.h"
#include "synth/modules/lfo_wavetable_osc.h"
#include "synth/modules/mod_base.h"

namespace OSVEL
{

class CModLFO : public CModInContainer
{
public:
    static constexpr int32_t kPitch = 0, kWaveform = 1, kFree = 2, kSync = 3, kVolume = 4, kOffset = 5,
                             kOnOff = 6, kOutput = 7;
    // Waveforms beyond the wave tables.
    static constexpr int32_t kLorenz = 8, kSmpHold = 9, kRandom = 10;
    // Run states: 3 runs at a constant rate, this one follows a running "Pitch".
    static constexpr int32_t kRunModulated = 4;

    void Init() override;
    void Activate() override;
    void Update(CModPort* changed) override;
    bool GetPortInfo(int32_t port, PortInfo* info) override;
    void Render(int32_t n) override;

    // The wavetable gain of the rate law: 1 up to p = 0.87, then falling to 0 at 0.92 (about
    // 5.7 to 8.1 kHz), so the LFO fades out before its tables run out of harmonics.
    static float HighRateGain(float p);

    float* pitch = nullptr;
    int32_t waveform = 0;
    int32_t free = 0;
    int32_t sync = 0;
    float* volume = nullptr;
    float* offset = nullptr;
    int32_t onOff = 0;
    float* output = nullptr;

    int32_t hertzRate = 0; // 1 for the phaser's LFO: "Pitch" in hertz
    LfoWavetableOsc osc;
    LfoRandomRamp randomRamp;
    LfoSampleHold sampleHold;
    LorenzGenerator lorenz;
    float lastBlockPitch = 0.0f;
    float lastUpdatePitch = 0.0f;
    // Whether Update has computed a step yet: a first pitch of exactly 0 must compute one too.
    bool pitchSeen = false;
    float pitchRange = 20480.0f;
    float pitchOffset = 0.0f;
    int32_t drainCount = 0;
    float highRateGain = 1.0f;

private:
    bool Wavetable() const { return waveform >= 0 && waveform < kLorenz; }
    float RateOf(float p) const;
    // The rate of the noise and Lorenz waveforms from pitch p.
    void SetGeneratorRate(float p);
    void Restart();
};

} // namespace OSVEL
