#pragma once
// An attack and a release time with the per-sample steps that cover them in whole samples
// (step = 1 / samples). A time shorter than one sample has no whole sample: the attack step
// is then limited to 1, the release step stays +infinity. Used by its owner's thread only.

namespace DSP
{

struct EnvelopeTimes
{
    float attackMs;
    float releaseMs;
    float sampleRate;
    // Kept for the owner; no operation here reads or changes it.
    float level;
    float attackStep;
    float releaseStep;

    EnvelopeTimes() { init(); }

    // 100 ms each at 44100 Hz, level 0, both steps 1.
    void init();
    void setAttack(float ms);
    void setRelease(float ms);
    // Recomputes both steps from the stored times.
    void setSampleRate(float hz);
    float getAttack() const { return attackMs; }
    float getRelease() const { return releaseMs; }
};

} // namespace DSP
