#include "effect/dsp/stereo_peak_detector.h"

#include "effect/dsp/numeric_helpers.h"

#include <cmath>

namespace DSP
{

void StereoPeakDetector::init()
{
    targetGain = 1.0f;
    currentGain = 1.0f;
    resetMeters();
}

void StereoPeakDetector::resetMeters()
{
    minLeft = 0.0f;
    maxLeft = 0.0f;
    minRight = 0.0f;
    maxRight = 0.0f;
}

void StereoPeakDetector::snapGain()
{
    currentGain = targetGain;
    resetMeters();
}

void StereoPeakDetector::setTargetDecibels(float dB)
{
    targetGain = DecibelsToGain(dB);
}

void StereoPeakDetector::getMaxima(float* left, float* right) const
{
    *left = maxLeft;
    *right = maxRight;
}

void StereoPeakDetector::getLargestMaximum(float* out) const
{
    *out = maxLeft > maxRight ? maxLeft : maxRight;
}

void StereoPeakDetector::getMinima(float* left, float* right) const
{
    *left = minLeft;
    *right = minRight;
}

void StereoPeakDetector::getSmallestMinimum(float* out) const
{
    *out = minRight > minLeft ? minLeft : minRight;
}

void StereoPeakDetector::getMaximaMagnitudes(float* left, float* right) const
{
    *left = std::fabs(maxLeft);
    *right = std::fabs(maxRight);
}

void StereoPeakDetector::getMinimaMagnitudes(float* left, float* right) const
{
    *left = std::fabs(minLeft);
    *right = std::fabs(minRight);
}

void StereoPeakDetector::getLargestMinimumMagnitude(float* out) const
{
    const float left = std::fabs(minLeft);
    const float right = std::fabs(minRight);
    *out = left > right ? left : right;
}

void StereoPeakDetector::getPeakMagnitude(float* out) const
{
    const float lowLeft = std::fabs(minLeft), highLeft = std::fabs(maxLeft);
    const float lowRight = std::fabs(minRight), highRight = std::fabs(maxRight);
    const float left = lowLeft > highLeft ? lowLeft : highLeft;
    const float right = lowRight > highRight ? lowRight : highRight;
    *out = left > right ? left : right;
}

bool StereoPeakDetector::isGliding() const
{
    // |target - (current + 1e-19)| >= 0.0001, in double.
    return IsGlidingCoarse(targetGain, currentGain);
}

float StereoPeakDetector::glideStep()
{
    currentGain = GlideStep(currentGain, targetGain);
    return currentGain;
}

void StereoPeakDetector::processMetered(float** pair, int32_t n)
{
    float* left = pair[0];
    float* right = pair[1];
    const bool gliding = isGliding();
    for (int32_t i = 0; i < n; ++i)
    {
        const float gain = gliding ? glideStep() : targetGain;
        const float l = left[i] * gain;
        const float r = right[i] * gain;
        left[i] = l;
        right[i] = r;
        if (l < minLeft) minLeft = l;
        if (l > maxLeft) maxLeft = l;
        if (r < minRight) minRight = r;
        if (r > maxRight) maxRight = r;
    }
}

void StereoPeakDetector::processPair(float** pair, int32_t n)
{
    float* left = pair[0];
    float* right = pair[1];
    const bool gliding = isGliding();
    for (int32_t i = 0; i < n; ++i)
    {
        const float gain = gliding ? glideStep() : targetGain;
        left[i] *= gain;
        right[i] *= gain;
    }
}

void StereoPeakDetector::processTwoPairs(float** pairA, float** pairB, int32_t n)
{
    const bool gliding = isGliding();
    if (!gliding && targetGain == 1.0f) return;
    for (int32_t i = 0; i < n; ++i)
    {
        const float gain = gliding ? glideStep() : targetGain;
        pairA[0][i] *= gain;
        pairA[1][i] *= gain;
        pairB[0][i] *= gain;
        pairB[1][i] *= gain;
    }
}

} // namespace DSP
