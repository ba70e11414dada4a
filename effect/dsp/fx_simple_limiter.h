#pragma once
// Two-stage limiter to full scale (1.0). The first stage divides the signal by a fast peak
// envelope (0.05 ms rise) whenever that exceeds 1.0; the second catches the first frame or two
// that get through, with instant attack and a 500 ms release. Both channels share one gain.
// A release of 1 ms or less makes the first stage's release follow its own gain reduction.
// A frame with a NaN or infinite sample reaches both stages as silence, so the gain goes on as
// usual once finite input returns.
//
// One owner, one thread: setters between blocks only.

#include "effect/dsp/fx_module.h"
#include "effect/dsp/peak_follower.h"

#include <cstdint>

namespace DSP
{

class CFXSimpleLimiter : public FXModule
{
public:
    enum Parameter : int32_t
    {
        ReleaseParameter = 1 // ms of the first stage; 1 ms or less follows the gain reduction
    };

    CFXSimpleLimiter();
    ~CFXSimpleLimiter() override;

    void setSampleRate(float hz) override;
    // The first stage starts from 1.0, the second from 0; divisor and meter read 1.0.
    void reset() override;
    // Every call recomputes the coefficients; a NaN or negative release counts as 0 ms.
    void setParameter(int32_t index, float value);
    // n frames in place.
    void process(float* left, float* right, int32_t n);

    float getMeterLevel() const { return meterLevel; }
    float getDivisor() const { return divisor; }

    // The first stage's envelope after each frame, for display.
    float meterLevel = 1.0f;

private:
    void recomputeCoefficients();

    float releaseMs = 100.0f;
    PeakFollower firstStage;
    PeakFollower secondStage;
    PeakFollower releaseFollower;
    float divisor = 1.0f;
};

} // namespace DSP
