#include "effect/dsp/stereo_peak_detector.h"

#include "effect/dsp/numeric_helpers.h"

#include <cmath>
#include <xmmintrin.h>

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

namespace
{

// One channel scaled by a fixed gain, four samples at a time, with its meters. The products are
// the scalar ones; a lane's minimum follows "a sample below it replaces it", which is exactly what
// the minimum instruction does (NaN and ties keep the meter), and so for the maximum. The meters
// only ever hold 0 or values beyond it, never -0 or NaN, so equal values have equal bits and the
// lanes' results combine to the scalar result whatever their order.
void ScaleChannelMetered(float* samples, int32_t n, float gain, float& low, float& high)
{
    const __m128 g = _mm_set1_ps(gain);
    __m128 lows = _mm_set1_ps(low);
    __m128 highs = _mm_set1_ps(high);
    int32_t i = 0;
    for (; i + 4 <= n; i += 4)
    {
        const __m128 y = _mm_mul_ps(_mm_loadu_ps(samples + i), g);
        _mm_storeu_ps(samples + i, y);
        lows = _mm_min_ps(y, lows);
        highs = _mm_max_ps(y, highs);
    }
    alignas(16) float l[4], h[4];
    _mm_store_ps(l, lows);
    _mm_store_ps(h, highs);
    for (int32_t k = 0; k < 4; ++k)
    {
        if (l[k] < low)
            low = l[k];
        if (h[k] > high)
            high = h[k];
    }
    for (; i < n; ++i)
    {
        const float y = samples[i] * gain;
        samples[i] = y;
        if (y < low)
            low = y;
        if (y > high)
            high = y;
    }
}

} // namespace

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
    else if (Metered && left != right)
    {
        ScaleChannelMetered(left, n, targetGain, lowLeft, highLeft);
        ScaleChannelMetered(right, n, targetGain, lowRight, highRight);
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
