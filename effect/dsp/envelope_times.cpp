#include "effect/dsp/envelope_times.h"

#include "effect/dsp/numeric_helpers.h"

namespace DSP
{

namespace
{

float StepFor(float ms, float sampleRate)
{
    return static_cast<float>(1.0 / static_cast<double>(MsToSamples(ms, sampleRate)));
}

float AttackStepFor(float ms, float sampleRate)
{
    const float step = StepFor(ms, sampleRate);
    if (step < 0.0f)
        return 0.0f;
    if (step > 1.0f)
        return 1.0f;
    return step;
}

} // namespace

void EnvelopeTimes::init()
{
    attackMs = 100.0f;
    releaseMs = 100.0f;
    sampleRate = 44100.0f;
    level = 0.0f;
    attackStep = 1.0f;
    releaseStep = 1.0f;
}

void EnvelopeTimes::setAttack(float ms)
{
    attackMs = ms;
    attackStep = AttackStepFor(ms, sampleRate);
}

void EnvelopeTimes::setRelease(float ms)
{
    releaseMs = ms;
    releaseStep = StepFor(ms, sampleRate);
}

void EnvelopeTimes::setSampleRate(float hz)
{
    sampleRate = hz;
    attackStep = AttackStepFor(attackMs, sampleRate);
    releaseStep = StepFor(releaseMs, sampleRate);
}

} // namespace DSP
