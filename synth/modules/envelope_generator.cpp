/*
 * Turns time controls into curve steps and renders the envelope as a state machine that may pass
 * through several stages in one block. Stage, positions and last output live in the object, so a
 * block resumes where the previous one stopped. The loop never rewinds a position or leaves
 * sustain by itself; the code that drives the generator has to do both.
 */
#include "synth/modules/envelope_generator.h"

#include "synth/modules/envelope_curve_table.h"

#include <algorithm>
#include <cmath>

namespace OSVEL
{

namespace
{

constexpr float kCurveEnd = static_cast<float>(kEnvelopeCurvePoints);

} // namespace

float EnvelopeSegmentSeconds(float x)
{
    const float clamped = x >= 0.0f ? std::min(x, 1.0f) : 0.0f;
    return (std::pow(2.0f, 10.0f * clamped) - 0.99f) * 0.029296875f;
}

float EnvelopeStep(float x, float sampleRate)
{
    // For x = 0.5 at 44100 Hz: 128 / (0.9085 * 44100), about 0.0032 points per sample.
    return kCurveEnd / (EnvelopeSegmentSeconds(x) * sampleRate);
}

void EnvelopeGenerator::Render(float* out, int32_t n)
{
    if (n < 1)
        return;
    const float* curve = EnvelopeCurveTable();
    int32_t i = 0;
    // A position at or past the curve's end hands the sample to the next stage (compared as a
    // float: the same as its whole part reaching 128, and safe for any step).
    while (i < n)
    {
        switch (stage)
        {
        case kAttack:
            attackPos += attackStep;
            if (attackPos >= kCurveEnd)
            {
                // No sample has been written yet, so the decay fills this same index; the
                // overshoot past 128 is dropped.
                stage = kDecay;
                continue;
            }
            out[i++] = 1.0f - ReadEnvelopeCurve(curve, attackPos);
            break;
        case kDecay:
            decayPos += decayStep;
            if (decayPos >= kCurveEnd)
            {
                stage = kSustain;
                continue;
            }
            // With sustain 0.6 the depth is 0.4, so a curve value of 0.5 gives 0.8.
            out[i++] = ReadEnvelopeCurve(curve, decayPos) * decayDepth + sustain;
            break;
        case kSustain:
            std::fill(out + i, out + n, sustain);
            i = n;
            break;
        case kRelease:
            releasePos += releaseStep;
            if (releasePos >= kCurveEnd)
            {
                stage = kIdle;
                continue;
            }
            out[i++] = ReadEnvelopeCurve(curve, releasePos) * releaseStart;
            break;
        default:
            std::fill(out + i, out + n, 0.0f);
            i = n;
            break;
        }
    }
    lastOutput = out[n - 1];
}

} // namespace OSVEL
