#include "synth/modules/mod_vu_meter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace OSVEL
{

bool CModVUMeter::GetPortInfo(int32_t port, PortInfo* info)
{
    const PortInfo table[] = {
        {&inputL, kPortInput, kPortSignal, "InputL", 0},
        {&inputR, kPortInput, kPortSignal, "InputR", 0},
    };
    return DescribePort(table, port, info);
}

void CModVUMeter::Init()
{
    // At least one sample, so that no sample rate a host hands over stalls the meter.
    const double samples = std::floor(static_cast<double>(sampleRate) * 0.1 + 0.5);
    window = samples >= 1.0
                 ? static_cast<int32_t>(std::min(samples, double{std::numeric_limits<int32_t>::max()}))
                 : 1;
    countdown = window;
    shownStepL = -1;
    shownStepR = -1;
    peakL = 0.0f;
    peakR = 0.0f;
}

void CModVUMeter::Update(CModPort*)
{
    if (ports[kInputL]->activity != kActivityRunning && ports[kInputR]->activity != kActivityRunning)
    {
        runState = kRunIdle;
        peakL = 0.0f;
        peakR = 0.0f;
        SetLevels(0.0f, 0.0f);
        return;
    }
    runState = kRunRunning;
}

void CModVUMeter::Measure(int32_t from, int32_t n)
{
    for (int32_t k = from; k < from + n; ++k)
    {
        peakL = std::max(peakL, std::fabs(inputL[k]));
        peakR = std::max(peakR, std::fabs(inputR[k]));
    }
}

void CModVUMeter::Render(int32_t n)
{
    if (runState != kRunRunning)
        return;
    int32_t from = position;
    // A window that ends inside the step is reported there and the next one begins; a step
    // may end more than one window when a window is shorter than a sub-block.
    while (n > countdown)
    {
        Measure(from, countdown);
        from += countdown;
        n -= countdown;
        SetLevels(LevelOf(peakL), LevelOf(peakR));
        peakL = 0.0f;
        peakR = 0.0f;
        countdown = window;
    }
    Measure(from, n);
    countdown -= n;
}

float CModVUMeter::LevelOf(float peak)
{
    const float p = std::min(std::max(peak, 0.001f), 2.0f);
    return (20.0f * std::log10(p) + 38.0f) * 0.025f;
}

void CModVUMeter::SetLevels(float left, float right)
{
    const auto report = [](float level, int32_t* shown, DisplayValue* display)
    {
        level = std::min(std::max(level, 0.0f), 1.0f);
        int32_t step = static_cast<int32_t>(level * static_cast<float>(kSteps));
        if (step == kSteps)
            step = kSteps - 1;
        if (step == *shown)
            return;
        *shown = step;
        if (display != nullptr)
            display->Store(level);
    };
    report(left, &shownStepL, engine != nullptr ? &engine->m_Displays.outputLevelL : nullptr);
    report(right, &shownStepR, engine != nullptr ? &engine->m_Displays.outputLevelR : nullptr);
}

} // namespace OSVEL
