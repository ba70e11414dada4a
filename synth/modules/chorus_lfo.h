#pragma once
// One of the chorus's sine LFOs. It steps its 32-bit phase once per 8 samples (one cycle is
// 2^32, the top 8 bits index the shared 256-entry sine table, the low 24 bits interpolate) and
// ramps its value towards the new table value over the 8 samples between steps.

#include <cstdint>

namespace OSVEL
{

struct ChorusLfo
{
    explicit ChorusLfo(float sampleRate);

    // A new target from the next phase, reached in 8 samples.
    void Step();
    void Ramp() { value += slope; }
    // The phase of an angle 0 ... 360 degrees. The float product may round up to a whole cycle,
    // 2^32, which is no uint32: it is reduced through 64 bits.
    uint32_t PhaseOfDegrees(float degrees) const;
    // The step increment for the rate of k phase units per sample.
    void SetRate(uint32_t k) { stepIncrement = static_cast<uint32_t>(stepFactor) * k; }

    float incrementPerHz; // phase units per sample for 1 Hz
    int32_t tableLength;
    uint32_t phase = 0;
    uint32_t stepIncrement = 0;
    int32_t shift;
    uint32_t fractionMask;
    float fractionScale;
    float value = 0.0f;
    float slope = 0.0f;
    float slopeScale = 0.125f;
    int32_t stepFactor = 8;
    const float* table;
};

} // namespace OSVEL
