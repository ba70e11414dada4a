#pragma once
// A parameter knob: turns the normalised value on "Input1" into what the graph consumes, a
// signal that glides (one-pole, 10 Hz corner) or steps to scale x value + offset, a float,
// an integer in intMin ... intMax, or the integer, the float and the signal in that order.
// The first value after Reset of a signal-only knob is taken over at once.

#include "synth/modules/mod_base.h"

namespace OSVEL
{

class CModKnob : public CModInContainer
{
public:
    static constexpr int32_t kInput1 = 0, kOutput = 1, kOutputInt = 2, kOutputFloat = 3;
    static constexpr int32_t kModeSignal = 0, kModeFloat = 1, kModeInt = 2, kModeAll = 3;
    static constexpr int32_t kRunHolding = kRunDraining;
    static constexpr int32_t kRunGliding = kRunRunning;

    struct Smoother
    {
        float perHertz = 0.0f;
        float a = 0.0f; // -k
        float b = 0.0f; // 1 - k
        float state = 0.0f;
    };

    void Init() override;
    void Reset() override;
    void Update(CModPort* changed) override;
    bool GetPortInfo(int32_t port, PortInfo* info) override;
    void Render(int32_t n) override;

    // The integer output for the current input; NaN and values outside 0 ... 1 count as
    // their nearest end, so the result stays within the range (it indexes tables).
    int32_t IntegerFor(float value) const;

    float input = 0.0f;
    float lastValue = 0.0f;
    float* output = nullptr;
    float outputFloat = 0.0f;
    int32_t drain = 0;
    float scale = 1.0f;
    float offset = 0.0f;
    float target = 0.0f;
    Smoother smoother;
    bool smooth = true;
    bool started = false;
    int32_t outputInt = 0;
    int32_t intMin = 0;
    int32_t intMax = 1;
    int32_t lastInt = -1;
    int32_t outputMode = kModeSignal;

private:
    void Hold(int32_t n);
};

} // namespace OSVEL
