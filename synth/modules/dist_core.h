#pragma once
// The distortion's signal path: the input scaled for the type, four times oversampled, shaped
// sample by sample at the high rate, brought back down and mixed with the dry input. Lanes 0 and
// 1 carry left and right; lanes 2 and 3 ride along unused.

#include "synth/modules/four_lanes.h"
#include "synth/modules/half_band_oversampler.h"

#include <cstdint>

namespace OSVEL
{

struct DistCore
{
    static constexpr int32_t kOverDrive = 0, kFoldBack = 1, kClip = 2, kDecimate = 3, kBitCrush = 4;

    // Takes the type: another type than BitCrush starts from clear oversampler memories; BitCrush
    // presets them at its next parameters, so that it starts without a thump.
    void ChangeType(int32_t type);
    // The wet share w, already limited to 0 ... 1.
    void SetMix(float w);
    // The type's parameters for the amount a, already limited to 0 ... 1.
    void SetDistParams(float a);
    // One input sample pair to one output pair.
    Lanes4 Process(Lanes4 in);

    HalfBandOversampler oversampler;
    Lanes4 wetGain = Lanes4::Zero();
    Lanes4 dryGain = Lanes4::Zero();
    Lanes4 overSamples[HalfBandOversampler::kFactor] = {Lanes4::Zero(), Lanes4::Zero(), Lanes4::Zero(),
                                                        Lanes4::Zero()};
    Lanes4 downGain = Lanes4::Fill(0.25f);
    Lanes4 preGain = Lanes4::Zero();
    Lanes4 denormOffset = Lanes4::Fill(1e-18f);
    Lanes4 postGain = Lanes4::Zero();
    Lanes4 dcFix = Lanes4::Zero();
    int32_t crushStep = 1;
    int32_t crushHalf = 0;
    int32_t distMode = kOverDrive;
    float sampleRate = 0.0f;
    float decimateCount = 0.0f;
    float decimatePeriod = 1.0f;
    Lanes4 decimateHeld = Lanes4::Zero();
    bool prechargePending = false;
    Lanes4 decimatePrev = Lanes4::Zero();

private:
    void Shape(Lanes4* s);
    // The float in [1, 2) whose mantissa is m quantized to the nearest multiple of the step.
    float Crush(float x) const;
};

} // namespace OSVEL
