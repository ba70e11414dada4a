/*
 * Builds and runs a stereo reverb. The constructor sizes the delay lines for the sample rate and
 * passes initial values through the setters a caller uses later. The setters turn controls into
 * coefficients, copied into the combs or folded into dry, wet1 and wet2, which processing then
 * reads. Each sample goes through the pre-delay, the summed combs and the all-passes before the
 * mix.
 */
#include "synth/modules/reverb_model.h"

#include "synth/modules/effect_math.h"

#include <algorithm>

namespace OSVEL
{

int32_t ReverbModel::PrimeAtLeast(int32_t n)
{
    // Starting at 2 or above makes any smaller n yield 2; n = 700 yields 701.
    for (int32_t p = std::max(n, 2);; ++p)
    {
        bool prime = true;
        for (int32_t d = 2; d < p && prime; ++d)
            prime = p % d != 0;
        if (prime)
            return p;
    }
}

ReverbModel::ReverbModel(float sampleRate)
{
    const float scale = sampleRate * 2.2675737e-5f;
    // Line k of a family: the prime at or above base + step k, the spread q = 50 p / reach added
    // on the right for even k and on the left for odd k, truncated after the scaling.
    const auto allocate =
        [this, scale](auto* left, auto* right, int32_t count, int32_t base, int32_t step, float perSpread)
    {
        for (int32_t k = 0; k < count; ++k)
        {
            const float p = static_cast<float>(PrimeAtLeast(base + step * k));
            const float q = static_cast<float>(stereoSpread) * p * perSpread;
            // At 44.1 kHz the scale is about 1, so the first comb pair (p = 701, q about 50) gets
            // lines near 701 left and 751 right.
            left[k].Allocate(static_cast<int32_t>((static_cast<float>(k & 1) * q + p) * scale));
            right[k].Allocate(static_cast<int32_t>((static_cast<float>((k - 1) & 1) * q + p) * scale));
        }
    };
    allocate(combsL, combsR, kCombs, 700, 150, 0.0014285714f);
    allocate(allpassesL, allpassesR, kAllpasses, 250, 175, 0.004f);
    // Set before SetDryWet, because UpdateMix reads the width.
    width = initialWidth;
    SetDryWet(initialDryWet);
    SetRoomSize(initialRoomSize);
    preDelayLength = 8192;
    // A power of two lets a mask wrap the index. At 44100 Hz, 0.2 s is 8820 samples, so the length
    // becomes 16384. SetPreDelay clamps to the mask and must come after it.
    while (static_cast<float>(preDelayLength) < sampleRate * 0.2f)
        preDelayLength *= 2;
    preDelayMask = preDelayLength - 1;
    SetPreDelay(initialPreDelay);
    SetDamp(initialDamp);
    preDelayL.reset(new float[static_cast<size_t>(preDelayLength)]());
    preDelayR.reset(new float[static_cast<size_t>(preDelayLength)]());
    preDelayWrite = 0;
}

void ReverbModel::SetRoomSize(float r)
{
    // r = 0 gives -0.002, 0.5 gives 0.873 and 1 gives 0.998: below 1, so the combs decay.
    feedback = (6.0f - 1.0f / (r + 0.16666667f)) * 0.19444445f - 0.002f;
    for (int32_t k = 0; k < kCombs; ++k)
        combsL[k].feedback = combsR[k].feedback = feedback;
}

void ReverbModel::SetDamp(float x)
{
    damp1 = x * dampScale;
    for (int32_t k = 0; k < kCombs; ++k)
    {
        combsL[k].damp1 = combsR[k].damp1 = damp1;
        // The pair sums to 1, so damping leaves the loop gain at the lowest frequencies unchanged.
        combsL[k].damp2 = combsR[k].damp2 = 1.0f - damp1;
    }
}

void ReverbModel::UpdateMix()
{
    dry = CrossfadePower(1.0f - dryWet);
    const float wet = 1.0f - dry;
    // wet1 + wet2 equals wet: width 1 keeps the channels apart, width 0 gives both the same wet
    // sum.
    wet1 = (width + 1.0f) * 0.5f * wet;
    wet2 = (1.0f - width) * 0.5f * wet;
}

void ReverbModel::SetDryWet(float value)
{
    dryWet = ClampUnit(value);
    UpdateMix();
}

void ReverbModel::SetWidth(float w)
{
    width = w;
    UpdateMix();
}

void ReverbModel::SetPreDelay(int32_t samples)
{
    preDelay = std::min(samples, preDelayMask);
}

void ReverbModel::ClearReverbModel()
{
    for (int32_t k = 0; k < kCombs; ++k)
    {
        combsL[k].Clear();
        combsR[k].Clear();
    }
    for (int32_t k = 0; k < kAllpasses; ++k)
    {
        allpassesL[k].Clear();
        allpassesR[k].Clear();
    }
    std::fill(preDelayL.get(), preDelayL.get() + preDelayLength, 0.0f);
    std::fill(preDelayR.get(), preDelayR.get() + preDelayLength, 0.0f);
}

void ReverbModel::ProcessReverbModel(const float* inL, const float* inR, float* outL, float* outR, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
    {
        preDelayL[preDelayWrite] = inL[i];
        preDelayR[preDelayWrite] = inR[i];
        // The write comes first, so a pre-delay of 0 reads the current sample. The mask also wraps
        // negative differences.
        const int32_t read = (preDelayWrite - preDelay) & preDelayMask;
        const float a = inputGain * preDelayL[read];
        const float b = inputGain * preDelayR[read];
        preDelayWrite = (preDelayWrite + 1) & preDelayMask;

        float sumL = 0.0f;
        float sumR = 0.0f;
        for (int32_t k = 0; k < kCombs; ++k)
        {
            sumL += combsL[k].Step(a);
            sumR += combsR[k].Step(b);
        }
        for (int32_t k = 0; k < kAllpasses; ++k)
        {
            sumL = allpassesL[k].Step(sumL);
            sumR = allpassesR[k].Step(sumR);
        }
        // outL[i] is stored before inR[i] is read here, so outL may share inL's buffer but not
        // inR's.
        outL[i] = inL[i] * dry + sumL * wet1 + sumR * wet2;
        outR[i] = sumR * wet1 + inR[i] * dry + sumL * wet2;
    }
}

} // namespace OSVEL
