#pragma once
// The two-band shelving equaliser of the effect chain: a lowpassed copy (bass) and a highpassed
// copy (treble) of the signal, each raised by its gain, are added to the signal, and the sum is
// scaled back so that the loudest setting does not clip. Mode 1 runs the same stage twice in
// series. It has no tail: silent input always drains it, on or off.

#include "synth/modules/mod_effect.h"
#include "synth/modules/one_pole_highpass.h"
#include "synth/modules/one_pole_lowpass.h"

namespace OSVEL
{

class CModEQ : public CModEffect
{
public:
    static constexpr int32_t kBass = 2, kTreble = 3, kBassFreq = 4, kTrebleFreq = 5, kMode = 6, kOnOff = 7,
                             kOutputL = 8, kOutputR = 9;

    CModEQ() : CModEffect(kOutputL, kOutputR) {}

    void Init() override;
    void Update(CModPort* changed) override;
    bool GetPortInfo(int32_t port, PortInfo* info) override;
    void Render(int32_t n) override;

    // Recomputes only what differs from the values the coefficients were computed from.
    void SetEqCoefficients(float bassValue, float bassFreqValue, float trebleValue, float trebleFreqValue);
    // The engine's effect reset: the filter memories go, coefficients and gains stay.
    void ClearMemories();

    void RenderEq(int32_t start, int32_t n);
    void RenderEqModulated(int32_t start, int32_t n);

    // One channel's filters of one stage.
    struct Stage
    {
        OnePoleLowpass lowpass;
        OnePoleHighpass highpass;
    };

    float* bass = nullptr;
    float* treble = nullptr;
    float* bassFreq = nullptr;
    float* trebleFreq = nullptr;
    int32_t onOff = 0;
    int32_t mode = 0;
    // [stage][channel], channel 0 left.
    Stage stages[2][2];
    float bassGain = 0.0f;
    float trebleGain = 0.0f;
    float outputScale = 1.0f;
    float lastBass = -1.0f;
    float lastBassFreq = -1.0f;
    float lastTreble = -1.0f;
    float lastTrebleFreq = -1.0f;

private:
    float Shelve(Stage& stage, float x) const;
};

} // namespace OSVEL
