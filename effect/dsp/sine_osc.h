#pragma once
// Sine generator: a phasor (x, y) = (sin t, -cos t) turned by the angle w = 2 pi f / rate
// each tick, with cos w and sin w from the polynomial approximations; x is the output. Each
// precision runs its own phasor (the double path rounds x to single precision as it goes).
//
// Rounding and the polynomials' error would let a bare rotation grow or fade without
// bound, so every tick pulls the stored phasor back onto the unit circle with one Newton
// step (no library call); this scales the phasor only, so frequency and phase are those of
// the rotation. A phase offset turns the phasor by the change of offset into a pending copy
// that the next tickFloat takes over; setPhase restarts at once. Neither touches the double
// path.
//
// One owner, one thread.

#include "effect/dsp/generator_base.h"

namespace DSP
{
namespace Generators
{

class CSineOSC : public GeneratorBase
{
public:
    CSineOSC();

    void recalculate() override;
    void setFrequency(double hz) override;
    double tickDouble() override;
    float tickFloat() override;
    void reset() override;
    void setPhaseOffset(double cycles) override;
    void setPhase(double cycles) override;

private:
    float cosine = 1.0f, sine = 0.0f;
    float x = 0.0f, y = -1.0f;
    double cosineD = 1.0, sineD = 0.0;
    double xD = 0.0, yD = -1.0;
    bool pending = false;
    double pendingX = 0.0, pendingY = -1.0;
    double appliedOffset = 0.0;
    // The Newton step g = a - b |z|^2 with a = 1.5 / r, b = 0.5 / r^3, where r is the gain
    // of one rotation: it brings a rotated phasor of length about r back to length 1.
    float normA = 1.5f, normB = 0.5f;
    double normAD = 1.5, normBD = 0.5;
};

} // namespace Generators
} // namespace DSP
