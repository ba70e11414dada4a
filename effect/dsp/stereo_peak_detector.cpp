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

template <bool Metered> void StereoPeakDetector::scalePair(float** pair, int32_t n)
{
    float* left = pair[0];
    float* right = pair[1];
    // The meters and the gain are kept in locals: the sample arrays could alias the fields.
    float lowLeft = minLeft, highLeft = maxLeft, lowRight = minRight, highRight = maxRight;
    auto frame = [&](int32_t i, float gain)
    {
        const float l = left[i] * gain;
        const float r = right[i] * gain;
        left[i] = l;
        right[i] = r;
        if (Metered)
        {
            if (l < lowLeft)
                lowLeft = l;
            if (l > highLeft)
                highLeft = l;
            if (r < lowRight)
                lowRight = r;
            if (r > highRight)
                highRight = r;
        }
    };
    if (isGliding())
    {
        const float target = targetGain;
        float gain = currentGain;
        for (int32_t i = 0; i < n; ++i)
        {
            gain = GlideStep(gain, target);
            frame(i, gain);
        }
        currentGain = gain;
    }
    else
    {
        const float gain = targetGain;
        for (int32_t i = 0; i < n; ++i)
            frame(i, gain);
    }
    if (Metered)
    {
        minLeft = lowLeft;
        maxLeft = highLeft;
        minRight = lowRight;
        maxRight = highRight;
    }
}

void StereoPeakDetector::processMetered(float** pair, int32_t n)
{
    scalePair<true>(pair, n);
}

void StereoPeakDetector::processPair(float** pair, int32_t n)
{
    scalePair<false>(pair, n);
}

void StereoPeakDetector::processTwoPairs(float** pairA, float** pairB, int32_t n)
{
    if (!isGliding() && targetGain == 1.0f)
        return;
    // Both pairs run the same glide from the same starting gain, so each frame of the four
    // channels gets the same gain.
    const float startGain = currentGain;
    scalePair<false>(pairA, n);
    currentGain = startGain;
    scalePair<false>(pairB, n);
}

} // namespace DSP
