#pragma once
// The output level meter: the peak of each channel over windows of 100 ms, shown in eleven
// steps between -38 dB (0.0) and +2 dB (1.0). A level is reported only when its step
// changes: stored for values by identifier 15 and 16 and for the editors' meters, which
// read it at their idle (EngineDisplays); nothing is written into a view from here.

#include "synth/modules/mod_base.h"

namespace OSVEL
{

class CModVUMeter : public CModBase
{
public:
    static constexpr int32_t kInputL = 0, kInputR = 1;
    static constexpr int32_t kSteps = 11;

    void Init() override;
    void Update(CModPort* changed) override;
    bool GetPortInfo(int32_t port, PortInfo* info) override;
    void Render(int32_t n) override;

    // Reports levels (0 ... 1) whose step differs from the one shown.
    void SetLevels(float left, float right);
    // The display level of a peak: 20 log10(peak) + 38 dB over 40 dB, the peak kept within
    // 0.001 ... 2.0.
    static float LevelOf(float peak);

    float* inputL = nullptr;
    float* inputR = nullptr;
    int32_t countdown = 0;
    float peakL = 0.0f;
    float peakR = 0.0f;
    int32_t shownStepL = -1;
    int32_t shownStepR = -1;
    int32_t window = 0;

private:
    void Measure(int32_t from, int32_t n);
};

} // namespace OSVEL
