/*
 * Turns one control value into up to three outputs. Update converts the input, sends what changed
 * and picks a run state; Render writes the signal, either gliding towards target or holding it
 * through Hold. They share target, drain and smoother.state, so with smoothing on a new value
 * during a glide bends the curve without a jump. Init needs sampleRate to be set, because the
 * glide coefficients come from it.
 */
#include "synth/modules/mod_knob.h"

#include <algorithm>
#include <cmath>

namespace OSVEL
{

bool CModKnob::GetPortInfo(int32_t port, PortInfo* info)
{
    const PortInfo table[] = {
        {&input, kPortInput, kPortFloat, "Input1", 0},
        {&output, kPortOutput, kPortSignal, "Output", 0},
        {&outputInt, kPortOutput, kPortInt, "OutputInt", 0},
        {&outputFloat, kPortOutput, kPortFloat, "OutputFloat", 0},
    };
    return DescribePort(table, port, info);
}

void CModKnob::Init()
{
    scale = 1.0f;
    offset = 0.0f;
    target = 0.0f;
    lastValue = 0.0f;
    intMin = 0;
    intMax = 1;
    outputInt = 0;
    lastInt = -1;
    outputMode = kModeSignal;
    smooth = true;
    started = false;
    const float pi = 3.14159265358979323846f;
    // The pole is k = exp(-2 pi x 10 / sampleRate); at 48000 Hz k is about 0.99869 and b about
    // 0.00131. Since b = 1 - k, the filter settles on the target itself.
    smoother.perHertz = -pi / (sampleRate * 0.5f);
    smoother.state = 0.0f;
    const float k = std::exp(smoother.perHertz * 10.0f);
    smoother.a = -k;
    smoother.b = 1.0f - k;
}

void CModKnob::Reset()
{
    started = false;
}

int32_t CModKnob::IntegerFor(float value) const
{
    const float x = value >= 0.0f ? std::min(value, 1.0f) : 0.0f; // NaN fails the test: 0
    const int32_t range = intMax - intMin;
    int32_t v;
    if (range >= 1)
    {
        // Splits 0 ... 1 into range + 1 equal bands: with 0 ... 3, 0.5 gives 4 x 0.5 = 2, and
        // exactly 1 gives 4, which is pulled back to 3.
        v = static_cast<int32_t>(static_cast<float>(range + 1) * x);
        if (v == range + 1)
            v = range;
    }
    else
    {
        // A reversed range counts downwards: with 3 ... 0, 0.5 gives -4 x 0.5 = -2, so the result
        // is 1. Equal ends give intMin for any input.
        v = static_cast<int32_t>(static_cast<float>(range - 1) * x);
        if (v == range - 1)
            v = range;
    }
    return v + intMin;
}

void CModKnob::Update(CModPort*)
{
    if (outputMode == kModeInt || outputMode == kModeAll)
    {
        outputInt = IntegerFor(input);
        if (outputInt != lastInt)
        {
            lastInt = outputInt;
            Send(kOutputInt, kActivityIdle);
        }
        if (outputMode == kModeInt)
            return;
    }
    target = scale * input + offset;
    // Tested before the comparison with lastValue, so the first value after Reset goes out even if
    // it equals the last one.
    if (!started && outputMode == kModeSignal)
    {
        started = true;
        smoother.state = target;
        smoother.state = smoother.b * target - smoother.a * smoother.state + 1e-20f;
    }
    else if (target == lastValue)
    {
        return;
    }
    lastValue = target;
    if (outputMode == kModeFloat || outputMode == kModeAll)
    {
        outputFloat = target;
        Send(kOutputFloat, kActivityIdle);
        if (outputMode == kModeFloat)
            return;
    }
    if (!smooth)
    {
        runState = kRunHolding;
        drain = blockLength;
        Activate();
        Send(kOutput, kActivityIdle);
        return;
    }
    runState = kRunGliding;
    Activate();
    if (ports[kOutput]->activity != kActivityRunning)
        Send(kOutput, kActivityRunning);
}

void CModKnob::Hold(int32_t n)
{
    const int32_t m = TakeDrain(&drain, n);
    std::fill(output + position, output + position + m, target);
}

void CModKnob::Render(int32_t n)
{
    if (runState == kRunHolding)
    {
        Hold(n);
        return;
    }
    if (runState != kRunGliding)
        return;
    float state = smoother.state;
    for (int32_t k = position; k < position + n; ++k)
    {
        // The tiny constant keeps the state out of the denormal range, where arithmetic can be
        // slow, when the target is 0.
        state = smoother.b * target - smoother.a * state + 1e-20f;
        output[k] = state;
    }
    smoother.state = state;
    // Arrived: the first sample of this step lies within 0.0001 of the target (relative
    // above magnitude 1); the step is overwritten with the target and the knob holds.
    float d = std::fabs(output[position] - target);
    if (std::fabs(target) > 1.0f)
        d /= std::fabs(target);
    if (d < 0.0001f)
    {
        // Set before Hold, which takes its count from drain; later steps write the rest in the
        // holding state.
        drain = blockLength;
        Hold(n);
        runState = kRunHolding;
        Activate();
        Send(kOutput, kActivityIdle);
    }
}

} // namespace OSVEL
