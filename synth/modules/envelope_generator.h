#pragma once
// The sample loop of one envelope: attack, decay, sustain and release along the shared curve
// (envelope_curve_table.h), each segment a walk of 128 curve points at its own step. A stage
// that reaches point 128 hands over within the same sample, so a short attack's last sample
// already belongs to the decay.
//
// Plain data and arithmetic; the owning envelope module drives it on the audio thread.

#include <cstdint>

namespace OSVEL
{

// The points per sample of a segment whose time control is x (0 ... 1, clamped; not a
// number counts as 0): the segment lasts (2^(10 x) - 0.99) * 0.029296875 seconds, from
// 0.293 ms at 0 through 0.908 s at 0.5 to 29.97 s at 1.
float EnvelopeSegmentSeconds(float x);
float EnvelopeStep(float x, float sampleRate);

struct EnvelopeGenerator
{
    static constexpr int32_t kIdle = 0, kAttack = 1, kDecay = 2, kSustain = 3, kRelease = 4;

    explicit EnvelopeGenerator(float rate = 0.0f) : sampleRate(rate) {}

    // Renders n samples into out from the current stage; lastOutput keeps the last one.
    void Render(float* out, int32_t n);
    // Back to rest at level 0.
    void GoIdle()
    {
        stage = kIdle;
        lastOutput = 0.0f;
        lastGate = 0.0f;
        attackPos = decayPos = releasePos = 0.0f;
    }
    void SetSustain(float level)
    {
        sustain = level;
        decayDepth = 1.0f - level;
    }

    float sampleRate;
    float sustain = 1.0f;
    float decayDepth = 0.0f;
    float attackPos = 0.0f, attackStep = 1.0f;
    float decayPos = 0.0f, decayStep = 1.0f;
    float releasePos = 0.0f, releaseStep = 1.0f;
    float releaseStart = 0.0f; // the level the release falls from
    int32_t stage = kIdle;
    float lastOutput = 0.0f;
    float lastGate = 0.0f;
};

} // namespace OSVEL
