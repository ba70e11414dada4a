/*
 * Renders a stereo equaliser that adds gained lowpassed and highpassed copies to the signal, in
 * one stage or two. Update turns the controls at position into coefficients and then picks the run
 * state, and Render acts on that state alone. With running controls, RenderEqModulated refreshes
 * the coefficients every 16 samples; otherwise they stand until the next Update. The last* members
 * remember which control values the coefficients belong to, so unchanged ones cost no
 * recomputation.
 */
#include "synth/modules/mod_eq.h"

#include "synth/modules/effect_math.h"

#include <cmath>

namespace OSVEL
{

bool CModEQ::GetPortInfo(int32_t port, PortInfo* info)
{
    // A row's place is its port number, so the order has to match the constants in the class: row
    // 2 is Bass as kBass, row 9 OutputR as kOutputR.
    const PortInfo table[] = {
        {&inputL, kPortInput, kPortSignal, "InputL", 0},
        {&inputR, kPortInput, kPortSignal, "InputR", 0},
        {&bass, kPortInput, kPortSignal, "Bass", 0},
        {&treble, kPortInput, kPortSignal, "Treble", 0},
        {&bassFreq, kPortInput, kPortSignal, "BassFreq", 0},
        {&trebleFreq, kPortInput, kPortSignal, "TrebleFreq", 0},
        {&mode, kPortInput, kPortInt, "Mode", 0},
        {&onOff, kPortInput, kPortInt, "OnOff", 0},
        {&outputL, kPortOutput, kPortSignal, "OutputL", 0},
        {&outputR, kPortOutput, kPortSignal, "OutputR", 0},
    };
    return DescribePort(table, port, info);
}

void CModEQ::Init()
{
    for (auto& stage : stages)
    {
        for (Stage& channel : stage)
        {
            channel.lowpass.SetRate(sampleRate);
            channel.lowpass.Clear();
            channel.lowpass.SetCutoff(1000.0f);
            channel.highpass.SetRate(sampleRate);
            channel.highpass.Clear();
            channel.highpass.SetCutoff(1000.0f);
        }
    }
    lastBass = lastBassFreq = lastTreble = lastTrebleFreq = -1.0f;
    // Frequencies no knob ever gives: their hertz overflow, every coefficient passes all, and the
    // first Update replaces them.
    SetEqCoefficients(0.0f, 120.0f, 0.0f, 2500.0f);
}

void CModEQ::SetEqCoefficients(float bassValue, float bassFreqValue, float trebleValue, float trebleFreqValue)
{
    const int32_t stageCount = mode != 0 ? 2 : 1;
    if (bassFreqValue != lastBassFreq)
    {
        lastBassFreq = bassFreqValue;
        const float f = FrequencyOf(bassFreqValue);
        for (int32_t s = 0; s < stageCount; ++s)
            for (Stage& channel : stages[s])
                channel.lowpass.SetCutoff(f);
    }
    if (trebleFreqValue != lastTrebleFreq)
    {
        lastTrebleFreq = trebleFreqValue;
        const float f = FrequencyOf(trebleFreqValue);
        for (int32_t s = 0; s < stageCount; ++s)
            for (Stage& channel : stages[s])
                channel.highpass.SetCutoff(f);
    }
    bool gainChanged = false;
    if (bassValue != lastBass)
    {
        lastBass = bassValue;
        // The signal itself is added in Shelve, so the gain is the boost minus 1: a value of 0
        // gives 0 and leaves the band alone, a value of 1 gives 3.162 - 1 = 2.162.
        bassGain = std::pow(10.0f, bassValue * 0.5f) - 1.0f;
        gainChanged = true;
    }
    if (trebleValue != lastTreble)
    {
        lastTreble = trebleValue;
        trebleGain = std::pow(10.0f, trebleValue * 0.5f) - 1.0f;
        gainChanged = true;
    }
    // With both bands at 1 the gains add up to 4.325, so the scale is 1 / 1.865 = 0.536 in mode 0
    // and 1 / 2.297 = 0.435 in mode 1, where it is applied once in each stage.
    if (gainChanged)
        outputScale = 1.0f / (1.0f + (trebleGain + bassGain) * (mode == 0 ? 0.2f : 0.3f));
}

void CModEQ::ClearMemories()
{
    for (auto& stage : stages)
    {
        for (Stage& channel : stage)
        {
            channel.lowpass.Clear();
            channel.highpass.Clear();
        }
    }
}

float CModEQ::Shelve(Stage& stage, float x) const
{
    // Both filters take the unfiltered x, so the bands lie in parallel. Each call advances their
    // memories, so a stage may be stepped only once per sample and channel.
    const float h = stage.highpass.Step(x);
    const float l = stage.lowpass.Step(x);
    return (l * bassGain + h * trebleGain + x) * outputScale;
}

void CModEQ::RenderEq(int32_t start, int32_t n)
{
    float* const in[2] = {inputL, inputR};
    float* const out[2] = {outputL, outputR};
    for (int32_t i = start; i < start + n; ++i)
    {
        for (int32_t c = 0; c < 2; ++c)
        {
            float y = Shelve(stages[0][c], in[c][i]);
            if (mode != 0)
                y = Shelve(stages[1][c], y);
            out[c][i] = y;
        }
    }
}

void CModEQ::RenderEqModulated(int32_t start, int32_t n)
{
    // For n = 40 the runs are 16, 16 and 8 samples long, and the controls are read at offsets 0,
    // 16 and 32 from start.
    InRuns(16, start, n,
           [this](int32_t at, int32_t m)
           {
               SetEqCoefficients(bass[at], bassFreq[at], treble[at], trebleFreq[at]);
               RenderEq(at, m);
           });
}

void CModEQ::Render(int32_t n)
{
    switch (runState)
    {
    case kRunDraining:
        Drain(position, n);
        break;
    case kRunRunning:
        RenderEq(position, n);
        break;
    case kRunModulated:
        RenderEqModulated(position, n);
        break;
    case kRunBypass:
        PassThrough(position, n);
        break;
    default:
        break;
    }
}

void CModEQ::Update(CModPort* changed)
{
    // A new mode invalidates everything: in mode 0 the cutoffs reach stage 0 only, and outputScale
    // depends on the mode but is recomputed only when a gain changes. Without the reset, stage 1
    // would go on with old cutoffs.
    if (changed->index == kMode)
        lastBass = lastBassFreq = lastTreble = lastTrebleFreq = -1.0f;
    SetEqCoefficients(bass[position], bassFreq[position], treble[position], trebleFreq[position]);
    if (InputsSilent())
    {
        // The memories are cleared only when a new countdown starts, so the next signal does not
        // begin with remains of the last one.
        if (EnterDraining())
            ClearMemories();
        return;
    }
    if (onOff != 0)
        TakeOnState(AnyRunning({kBass, kTreble, kBassFreq, kTrebleFreq}));
    else
        TakeBypassState();
}

} // namespace OSVEL
