/*
 * Drives a stereo pair through one of five nonlinearities at the oversampled rate and blends the
 * result with the untouched input. The current type selects the branch in the parameter setter,
 * the shaper and Process alike, so parameters have to be set again after a type change. BitCrush
 * differs from the rest: it shifts the signal to rest at 1.5 and quantizes the mantissa bits
 * directly.
 */
#include "synth/modules/dist_core.h"

#include <cmath>
#include <cstring>

namespace OSVEL
{

namespace
{

constexpr uint32_t kMantissa = 0x7FFFFFu;
constexpr uint32_t kExponentOfOne = 0x3F800000u;

float FloatOfBits(uint32_t bits)
{
    float x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

uint32_t BitsOf(float x)
{
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

} // namespace

void DistCore::ChangeType(int32_t type)
{
    // Choosing the current type again leaves the running filter memories alone.
    if (type == distMode)
        return;
    if (type != kBitCrush)
        oversampler.Clear();
    else
        prechargePending = true;
    distMode = type;
}

void DistCore::SetMix(float w)
{
    wetGain = Lanes4::Fill(w);
    dryGain = Lanes4::Fill(1.0f - w);
}

void DistCore::SetDistParams(float a)
{
    switch (distMode)
    {
    case kBitCrush:
    {
        // The step runs from 724 at a = 0 to 741455 at a = 1, so the divisions by it never meet
        // zero.
        crushStep = static_cast<int32_t>(std::pow(2.0f, 10.0f * a + 9.5f));
        crushHalf = crushStep >> 1;
        // The quantized value of the largest float below 1.5, the resting input of this type.
        const uint32_t mantissa = static_cast<uint32_t>((crushHalf + 4194303) / crushStep * crushStep);
        const float q = FloatOfBits(kExponentOfOne | mantissa);
        // Process adds this back to cancel the DC that rounding the resting level leaves.
        dcFix = Lanes4::Fill(1.5f - q);
        if (prechargePending)
        {
            oversampler.Precharge(q);
            prechargePending = false;
        }
        break;
    }
    case kDecimate:
    {
        // At rates below 22050 Hz the period would fall under one oversampled sample and the
        // counter would run away; one sample means the held value is refreshed every sample.
        const float period = std::pow(2.0f, 12.0f * a) * sampleRate * 4.5351473e-5f;
        // At 44100 Hz the period is about 2 oversampled samples for a = 0 and 8192 for a = 1.
        decimatePeriod = period >= 1.0f ? period : 1.0f;
        break;
    }
    default:
        preGain = Lanes4::Fill(216.0f * a * a * a + 1.0f);
        // While the drive rises from 1 to 217, this goes from 0.6 to about 0.16.
        postGain = Lanes4::Fill(0.5f * (3.7343f * a * a - 1.4802f * a * a * a - 3.1307f * a + 1.2f));
        break;
    }
}

float DistCore::Crush(float x) const
{
    // Sign and exponent are dropped, so x has to lie in [1, 2); Process maps an input of -5 to 1
    // and one of 5 to 2.
    const uint32_t m = BitsOf(x) & kMantissa;
    uint32_t crushed = (m + static_cast<uint32_t>(crushHalf)) / static_cast<uint32_t>(crushStep) *
                       static_cast<uint32_t>(crushStep);
    // Rounding up from the top of the range would carry into the exponent and double the value:
    // the highest step that fits stands in for it.
    if (crushed > kMantissa)
        crushed -= static_cast<uint32_t>(crushStep);
    return FloatOfBits(kExponentOfOne | crushed);
}

void DistCore::Shape(Lanes4* s)
{
    switch (distMode)
    {
    case kOverDrive:
        // The curve approaches 1 in magnitude for large inputs; x = 1 gives 2/3.
        for (int32_t k = 0; k < HalfBandOversampler::kFactor; ++k)
        {
            const Lanes4 x = s[k];
            const Lanes4 magnitude = Lanes4::Fill(1.0f) + Abs(x);
            s[k] = x * magnitude / (magnitude + x * x);
        }
        break;
    case kFoldBack:
        // The output peaks at 1 for an input of 2 and then falls again: 4 gives 0.8.
        for (int32_t k = 0; k < HalfBandOversampler::kFactor; ++k)
            s[k] = s[k] / (Lanes4::Fill(1.0f) + s[k] * s[k] * Lanes4::Fill(0.25f));
        break;
    case kClip:
        for (int32_t k = 0; k < HalfBandOversampler::kFactor; ++k)
            s[k] = Min(Max(s[k], Lanes4::Fill(-1.0f)), Lanes4::Fill(1.0f));
        break;
    case kDecimate:
        for (int32_t k = 0; k < HalfBandOversampler::kFactor; ++k)
        {
            decimateCount -= 1.0f;
            if (decimateCount < 1.0f)
            {
                // The input at the fractional instant the period ends, interpolated.
                decimateHeld = decimatePrev + (s[k] - decimatePrev) * Lanes4::Fill(decimateCount);
                // Adding the period instead of resetting keeps the fraction. With a period of 2.5,
                // a capture at count 0.5 leaves 3.0, and the next one falls exactly 2.5 samples
                // later.
                decimateCount += decimatePeriod;
            }
            // Saved before s[k] is overwritten, since the next interpolation needs the raw input.
            decimatePrev = s[k];
            s[k] = decimateHeld;
        }
        break;
    case kBitCrush:
        for (int32_t k = 0; k < HalfBandOversampler::kFactor; ++k)
        {
            // Crush works on the bits of single floats, so the two audio lanes go through memory.
            alignas(16) float lanes[4];
            s[k].Store(lanes);
            lanes[0] = Crush(lanes[0]);
            lanes[1] = Crush(lanes[1]);
            s[k] = Lanes4::Load(lanes);
        }
        break;
    default:
        break;
    }
}

Lanes4 DistCore::Process(Lanes4 in)
{
    Lanes4 x;
    if (distMode == kBitCrush)
        x = in * Lanes4::Fill(0.1f) + Lanes4::Fill(1.5f);
    else if (distMode == kDecimate)
        x = in + denormOffset;
    else
        x = in * preGain + denormOffset;
    oversampler.Up(x, overSamples);
    Shape(overSamples);
    const Lanes4 z = oversampler.Down(overSamples) * downGain;
    // The centre has to come off before the gain. The factors 0.1 going in and 7 here make 0.7,
    // the wet level of Decimate.
    if (distMode == kBitCrush)
        return (z + dcFix - Lanes4::Fill(1.5f)) * Lanes4::Fill(7.0f) * wetGain + dryGain * in;
    if (distMode == kDecimate)
        return z * Lanes4::Fill(0.7f) * wetGain + dryGain * in;
    return z * wetGain * postGain + dryGain * in;
}

} // namespace OSVEL
