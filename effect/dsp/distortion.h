#pragma once
// A rational waveshaper whose drive cross-fades between the dry and the shaped signal and
// compensates the level of the shaped part. No running state: reset has nothing to do.
// Used from the owner's thread.

#include "effect/dsp/fx_processor_base.h"

#include <cstdint>

namespace DSP
{
namespace FX
{

class CDistortion : public CFXProcessorBase
{
public:
    // Drive 0 gives the dry signal, 1 the shaped signal at compensation 0.43. Values outside
    // 0 .. 1 are limited to it; NaN keeps the old setting.
    void setDrive(float drive);
    // Shape 10 and mode factor 1; the compensation follows from the current wet weight.
    void resetShape();
    // n frames of the channel-pointer pair (left first) in place, left then right per frame.
    void processStereo(float** channels, int32_t n);
    // ((k + |x|) x / (x^2 + (k - 1)|x| + 1)) x wet x compensation + dry x x, with k the shape.
    void Waveshape(float* sample);

    float getShape() const { return shape; }
    float getWet() const { return wet; }
    float getDry() const { return dry; }
    float getCompensation() const { return compensation; }

private:
    static float ShapedGain(float wet);

    // The waveshaper's coefficient k: slope k at 0, 1 at x = 1.
    float shape = 10.0f;
    float wet = 1.0f;
    float dry = 0.0f;
    // Gain on the shaped signal.
    float compensation = 0.43f;
    float modeFactor = 1.0f;
};

} // namespace FX
} // namespace DSP
