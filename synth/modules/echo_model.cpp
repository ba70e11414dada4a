/*
 * Each sample is read from both delay lines, optionally smeared, then filtered, and that one
 * result serves twice: scaled by the feedback it goes back into the lines, and mixed by the width
 * it becomes the wet output. The setters only turn controls into coefficients; the mode and the
 * feedback are plain fields the loop reads directly. The write position and the silent count carry
 * over between blocks.
 */
#include "synth/modules/echo_model.h"

#include "synth/modules/effect_math.h"

#include <algorithm>

namespace OSVEL
{

EchoModel::EchoModel(float sampleRate)
{
    // The scale is about 1 at 44100 Hz, giving diffusers of about 197 and 374 samples on the left,
    // 220 and 351 on the right. The extra 23 alternates between the channels so that their lengths
    // differ.
    const float scale = sampleRate * 2.2675737e-5f;
    for (int32_t k = 0; k < 2; ++k)
    {
        const float base = static_cast<float>(197 + 154 * k);
        allpasses[k].Allocate(static_cast<int32_t>((static_cast<float>(k & 1) * 23.0f + base) * scale));
        allpasses[2 + k].Allocate(
            static_cast<int32_t>((static_cast<float>((k - 1) & 1) * 23.0f + base) * scale));
    }
    length = 8192;
    // The mask needs a power of two, and the loop makes the line hold at least one second: 48000
    // Hz gives 65536.
    while (sampleRate > static_cast<float>(length))
        length *= 2;
    mask = length - 1;
    writeIndex = 0;
    silentCount = 0;
    lineL.reset(new float[static_cast<size_t>(length)]());
    lineR.reset(new float[static_cast<size_t>(length)]());
    delayLeft = std::min(400, length - 1);
    // The right delay is not set before the first change of either time; it starts like the left.
    delayRight = delayLeft;
    for (OnePoleLowpass* lowpass : {&lowpassL, &lowpassR})
    {
        lowpass->SetRate(sampleRate);
        lowpass->SetCutoff(1000.0f);
    }
    for (OnePoleHighpass* highpass : {&highpassL, &highpassR})
    {
        highpass->SetRate(sampleRate);
        highpass->SetCutoff(1000.0f);
    }
}

void EchoModel::SetDelays(int32_t left, int32_t right)
{
    const auto limit = [this](int32_t samples)
    {
        // A request of 3 becomes 10. Without the upper limit the mask would turn length + 10 into
        // a delay of 10.
        samples = std::max(samples, 10);
        return samples >= length ? length - 1 : samples;
    };
    delayLeft = limit(left);
    delayRight = limit(right);
}

void EchoModel::SetDryWet(float value)
{
    // At value 0 a wet share of about 0.0004 remains, since the curve ends at 0.999569.
    dry = CrossfadePower(1.0f - ClampUnit(value));
    wet = 1.0f - dry;
}

void EchoModel::SetWidth(float value)
{
    const float w = ClampUnit(value);
    widthSame = (w + 1.0f) * 0.5f;
    widthCross = (1.0f - w) * 0.5f;
}

void EchoModel::SetSpread(float value)
{
    const float s = ClampUnit(value);
    spreadSame = (s + 1.0f) * 0.5f;
    spreadCross = (1.0f - s) * 0.5f;
}

void EchoModel::SetSmearing(float value)
{
    float s = value;
    smearOn = true;
    // The negated test also sends NaN here. While smearing is off the diffusers are not stepped
    // and keep their contents.
    if (!(s > 0.0f))
    {
        s = 0.0f;
        smearOn = false;
    }
    else if (s > 1.0f)
    {
        s = 1.0f;
    }
    smearKeep = 1.0f - s;
    smearMix = s * 0.366f;
}

void EchoModel::ClearEchoModel()
{
    for (DiffuserAllpass& allpass : allpasses)
        allpass.Clear();
    std::fill(lineL.get(), lineL.get() + length, 0.0f);
    std::fill(lineR.get(), lineR.get() + length, 0.0f);
    lowpassL.Clear();
    lowpassR.Clear();
    highpassL.Clear();
    highpassR.Clear();
}

void EchoModel::ProcessEchoModel(const float* inL, const float* inR, float* outL, float* outR, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
    {
        // The mask also wraps negative indices: with length 65536, position 5 and delay 400, -395
        // becomes 65141.
        float readL = lineL[(writeIndex - delayLeft) & mask];
        float readR = lineR[(writeIndex - delayRight) & mask];
        if (smearOn)
        {
            const float l1 = allpasses[0].Step(readL);
            const float r1 = allpasses[2].Step(readR);
            const float l2 = allpasses[1].Step(l1);
            const float r2 = allpasses[3].Step(r1);
            readL = smearKeep * readL + smearMix * l2;
            readR = smearKeep * readR + smearMix * r2;
        }
        const float hL = highpassL.Step(lowpassL.Step(readL));
        const float hR = highpassR.Step(lowpassR.Step(readR));
        if (mode == 0)
        {
            lineL[writeIndex] = feedback * hL + inL[i];
            lineR[writeIndex] = feedback * hR + inR[i];
        }
        else if (mode == 1)
        {
            // Spread 1 feeds the left line inL + 0.5 inR and the right line no input, so echoes
            // start on the left; spread 0 feeds each line half of its own input.
            lineL[writeIndex] = (spreadSame - 0.5f) * inR[i] + feedback * hR + spreadSame * inL[i];
            lineR[writeIndex] = feedback * hL + spreadCross * inR[i];
        }
        writeIndex = (writeIndex + 1) & mask;
        // While the filtered feedback is silent the wet share is exactly 0.
        float wetL = 0.0f;
        float wetR = 0.0f;
        if (IsSilentSample(hL) && IsSilentSample(hR))
        {
            ++silentCount;
        }
        else
        {
            silentCount = 0;
            wetL = widthSame * hL + widthCross * hR;
            wetR = widthSame * hR + widthCross * hL;
        }
        // The lines have already taken this sample's input, so each output may share the array of
        // its own channel's input.
        outL[i] = wetL * wet + dry * inL[i];
        outR[i] = wetR * wet + dry * inR[i];
    }
}

} // namespace OSVEL
