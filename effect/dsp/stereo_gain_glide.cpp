#include "effect/dsp/stereo_gain_glide.h"

#include <cmath>

namespace DSP
{

namespace
{

// Keeps the gliding values out of denormals.
float Lift(float c)
{
    return static_cast<float>(static_cast<double>(c) + 1e-19);
}

float GlideStep(float current, float target)
{
    return static_cast<float>(static_cast<double>(current) + static_cast<double>(target - current) * 0.005);
}

} // namespace

void StereoGainGlide::init()
{
    masterTarget = masterCurrent = 1.0f;
    leftTarget = leftCurrent = 1.0f;
    rightTarget = rightCurrent = 1.0f;
}

void StereoGainGlide::setMasterGain(float g)
{
    masterTarget = g;
}

void StereoGainGlide::setBalance(float b)
{
    if (b >= 0.0f)
    {
        leftTarget = 1.0f - b;
        rightTarget = 1.0f;
    }
    else
    {
        leftTarget = 1.0f;
        rightTarget = 1.0f + b;
    }
}

void StereoGainGlide::process(float* left, float* right, int32_t n)
{
    float master = Lift(masterCurrent);
    float l = Lift(leftCurrent);
    float r = Lift(rightCurrent);
    const float distance =
        std::fabs(masterTarget - master) + std::fabs(leftTarget - l) + std::fabs(rightTarget - r);
    if (static_cast<double>(distance) < 0.001)
    {
        const float gainL = leftTarget * masterTarget;
        const float gainR = rightTarget * masterTarget;
        for (int32_t i = 0; i < n; ++i)
        {
            left[i] = left[i] * gainL;
            right[i] = right[i] * gainR;
        }
        return;
    }
    for (int32_t i = 0; i < n; ++i)
    {
        master = GlideStep(master, masterTarget);
        l = GlideStep(l, leftTarget);
        r = GlideStep(r, rightTarget);
        left[i] = (l * master) * left[i];
        right[i] = (r * master) * right[i];
    }
    masterCurrent = master;
    leftCurrent = l;
    rightCurrent = r;
}

} // namespace DSP
