/*
 * Renders a stereo chorus with feedback: each input sample is up-sampled to two, written to a ring
 * per channel and read back at delays swung by LFOs. Update picks the run state from the inputs'
 * silence, the switch and the mode, and Render dispatches on it. RenderTaps does the work for one
 * or two taps per channel, calling ParameterStep on every eighth sample for gains, delay and
 * depth. The feedback samples, filters, rings and countdown persist between calls, so a block may
 * be cut anywhere by events.
 */
#include "synth/modules/mod_chorus.h"

#include "synth/modules/effect_math.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace OSVEL
{

static_assert(HalfBandStage::kA0 == 0.236471027f && HalfBandStage::kA1 == 0.714542150f,
              "the chorus up-samples with the half-band coefficients");

namespace
{

float ClampTo(float x, float high)
{
    // A NaN fails the first comparison and comes out as 0, so it cannot enter the feedback loop
    // through this gain.
    return x >= 0.0f ? (x < high ? x : high) : 0.0f;
}

} // namespace

bool CModChorus::GetPortInfo(int32_t port, PortInfo* info)
{
    // The row order is the port numbering: Update compares an index with kMode and reads
    // ports[kFreq], so a moved row must move its constant as well.
    const PortInfo table[] = {
        {&inputL, kPortInput, kPortSignal, "InputL", 0},
        {&inputR, kPortInput, kPortSignal, "InputR", 0},
        {&delayInput, kPortInput, kPortSignal, "Delay", 0},
        {&amp, kPortInput, kPortSignal, "Amp", 0},
        {&freq, kPortInput, kPortSignal, "Freq", 0},
        {&feedback, kPortInput, kPortSignal, "Feedback", 0},
        {&stereo, kPortInput, kPortSignal, "Stereo", 0},
        {&dryWet, kPortInput, kPortSignal, "DryWet", 0},
        {&onOff, kPortInput, kPortInt, "OnOff", 0},
        {&outputL, kPortOutput, kPortSignal, "OutputL", 0},
        {&outputR, kPortOutput, kPortSignal, "OutputR", 0},
        {&mode, kPortInput, kPortInt, "Mode", 0},
    };
    return DescribePort(table, port, info);
}

void CModChorus::AllocateDelayLines()
{
    delayLineL.reset();
    delayLineR.reset();
    delayLinesAllocated = false;
    // The longest tap (1.5 x 40 ms + 39.5 ms) at twice the rate, with room to spare.
    const int32_t needed = static_cast<int32_t>(sampleRate * 0.20400001f + 0.5f);
    // The length is rounded up to a power of two so that a mask can wrap indices. At 44100 Hz,
    // 8996 samples are needed, which gives 14 bits, a length of 16384 and a fractionShift of 9.
    int32_t bits = 8;
    while ((1 << bits) < needed)
        ++bits;
    delayLength = 1 << bits;
    mask = delayLength - 1;
    fractionShift = 23 - bits;
    inverseLength = 1.0f / static_cast<float>(delayLength);
    delayLineL.reset(new float[static_cast<size_t>(delayLength)]());
    delayLineR.reset(new float[static_cast<size_t>(delayLength)]());
    writeIndex = 0;
    delayLinesAllocated = true;
}

void CModChorus::Init()
{
    // The engine's noise starts afresh with every chorus built, the last of the build's reseeds,
    // so that two instances and two runs draw different start phases and noise.
    engine->m_NoiseState.Seed();
    AllocateDelayLines();
    upsampler.reset(new ChorusUpsampler);
    highpassL = OnePoleHighpass();
    highpassL.SetRate(sampleRate);
    highpassL.SetCutoff(10.0f);
    highpassR = highpassL;
    for (auto& lfo : lfos)
        lfo.reset(new ChorusLfo(sampleRate));
    // At zero the first rendered sample runs ParameterStep before any tap is read, which replaces
    // the starting gains, depth and delay set below.
    parameterCountdown = 0;
    drain = 0;
    lfoPhasesSet = false;
    // No rate equals it, so the first rate is always taken: a rate input of exactly 0 (13.75 Hz)
    // would otherwise leave the LFOs standing.
    lastFreq = std::numeric_limits<float>::quiet_NaN();
    randomPhaseScale = 1.0f / 16777216.0f;
    randomPhaseOffset = 0.0f;
    dryGain = 0.0f;
    crossGain = 0.0f;
    feedbackSampleL = feedbackSampleR = 0.0f;
    // One unit is 10 ms of the doubled rate: 882 ring samples at 44100 Hz.
    ringSamplesPerUnit = sampleRate * 0.02f;
    directGain = 1.0f;
    depth = 50.0f;
    delay = 200.0f;
}

void CModChorus::SetLfoRates(float f)
{
    lastFreq = f;
    // The rate is exponential: each 0.1 more of f doubles it, and f = 0.5 gives 440 Hz before the
    // conversion to a phase increment.
    const uint32_t k =
        static_cast<uint32_t>(std::pow(2.0f, 10.0f * f - 5.0f) * 440.0f * lfos[0]->incrementPerHz);
    for (auto& lfo : lfos)
        lfo->SetRate(k);
}

void CModChorus::RandomiseLfoPhases()
{
    const float base =
        (static_cast<float>(engine->m_NoiseState.Next()) * randomPhaseScale + randomPhaseOffset) * 360.0f;
    // One random base moves all four LFOs together, so their spacing stays fixed. A base of 300
    // degrees gives 300, 30, 75 and 345.
    const float offsets[kLfoCount] = {0.0f, 90.0f, 135.0f, 45.0f};
    for (int32_t k = 0; k < kLfoCount; ++k)
    {
        float degrees = base + offsets[k];
        if (k > 0 && degrees >= 360.0f)
            degrees -= 360.0f;
        lfos[k]->phase = lfos[k]->PhaseOfDegrees(degrees);
    }
}

void CModChorus::Update(CModPort* changed)
{
    SendOutputsRunningIfNot();
    if (InputsSilent())
    {
        // Switched on, the rings may still hold sound, so the tail is rendered; switched off, the
        // module drains and its stored signal is cleared.
        if (onOff != 0)
        {
            runState = kRunTail;
            Activate();
        }
        else if (EnterDraining())
        {
            // Draining has just been entered, so the reset is told not to enter it again.
            ResetChorus(false);
        }
        return;
    }
    if (onOff == 0)
    {
        TakeBypassState();
        return;
    }
    // Phases are redrawn on a mode change or on the first start after a drain; redrawing at every
    // parameter event would make the taps jump.
    if (changed->index == kMode || !lfoPhasesSet)
        RandomiseLfoPhases();
    lfoPhasesSet = true;
    // The delivery loop has set position to the event's time, so this is the rate at the very
    // sample of the change.
    const float f = freq[position];
    if (f != lastFreq)
        SetLfoRates(f);
    freqRunning = ports[kFreq]->activity == kActivityRunning;
    // Faster LFOs get less depth: f = 0.1 leaves a factor of 0.7, and from one third upwards
    // ParameterStep clamps the depth to 0.
    depthRateFactor = 1.0f - 3.0f * f;
    if (mode == 0 || mode == 1)
    {
        runState = mode == 0 ? kRunOneTap : kRunTwoTaps;
        Activate();
    }
}

float CModChorus::Tap(const float* ring, float t) const
{
    // t / length + 1 puts the whole part of t into the top bits of the mantissa.
    const float biased = t * inverseLength + 1.0f;
    uint32_t bits;
    std::memcpy(&bits, &biased, sizeof bits);
    const int32_t whole = static_cast<int32_t>((bits & 0x7FFFFFu) >> fractionShift);
    const float fraction = t - static_cast<float>(whole);
    const float newer = ring[(writeIndex - whole) & mask];
    const float older = ring[(writeIndex - whole - 1) & mask];
    return newer + fraction * (older - newer);
}

template <bool kTwoTaps> void CModChorus::ParameterStep(int32_t at, int32_t* freqAt, float* fb)
{
    constexpr float kFeedbackMax = kTwoTaps ? 0.99999f : 0.98f;
    constexpr float kWetScale = kTwoTaps ? 1.5f : 1.0f;
    constexpr float kFeedbackCut = kTwoTaps ? 0.5f : 0.8f;
    constexpr int32_t kLfosInUse = kTwoTaps ? 4 : 2;
    if (freqRunning)
    {
        const float f = freq[*freqAt];
        if (f != lastFreq)
            SetLfoRates(f);
        // Must precede the depth calculation below, which uses this factor.
        depthRateFactor = 1.0f - 3.0f * f;
        *freqAt += 8;
    }
    for (int32_t k = 0; k < kLfosInUse; ++k)
        lfos[k]->Step();
    const float d = ClampUnit(dryWet[at]);
    dryGain = CrossfadePower(1.0f - d);
    const float wet = CrossfadePower(d) * kWetScale;
    *fb = ClampTo(feedback[at], kFeedbackMax);
    const float s = ClampUnit(stereo[at]);
    // More feedback lowers the wet gain to offset the build-up. With one tap, feedback 0.5 and wet
    // 1, g is 0.3; stereo 0 then gives 0.3 to both gains, stereo 1 gives 0 crossed and 0.6 direct.
    const float g = (1.0f - *fb * kFeedbackCut) * wet * 0.5f;
    crossGain = (1.0f - s) * g;
    directGain = (1.0f + s) * g;
    // Delay and depth in units of 10 ms first: the depth never reaches past the write position.
    delay = delayInput[at];
    const float a = amp[at];
    depth = a * a * a * a * depthRateFactor;
    if (depth < 0.0f)
        depth = 0.0f;
    else
        depth = std::min(depth, delay - 0.05f);
    depth *= ringSamplesPerUnit;
    delay *= ringSamplesPerUnit;
}

template <bool kTwoTaps> void CModChorus::RenderTaps(int32_t start, int32_t n)
{
    constexpr float kFeedbackMax = kTwoTaps ? 0.99999f : 0.98f;
    constexpr int32_t kLfosInUse = kTwoTaps ? 4 : 2;
    // Two taps add up to twice the wet level: what is fed back is halved.
    constexpr float kFeedbackShare = kTwoTaps ? 0.5f : 1.0f;
    float* const ringL = delayLineL.get();
    float* const ringR = delayLineR.get();
    // The countdown may be part-way through when a segment starts, so the samples before the next
    // ParameterStep need a feedback value of their own.
    float fb = ClampTo(feedback[start], kFeedbackMax);
    // Counted from the segment start, not from i: with a countdown of 3, the step at start + 3
    // reads index start. The values lag by up to seven samples but are never read ahead of i.
    int32_t parameterAt = start;
    int32_t freqAt = start;
    for (int32_t i = start; i < start + n; ++i)
    {
        // The tiny constant keeps the decaying loop out of denormal numbers, which slow many
        // processors down.
        const float xL = fb * feedbackSampleL + inputL[i] + 1e-18f;
        const float xR = fb * feedbackSampleR + inputR[i] + 1e-18f;
        Lanes4 first, second;
        upsampler->Up(Lanes4::Of(xL, xR, 0.0f, 0.0f), &first, &second);
        ringL[writeIndex] = first.Lane(0);
        // writeIndex starts at 0 and moves by 2, so it stays even and the index after it never
        // passes the end of the ring.
        ringL[writeIndex + 1] = second.Lane(0);
        ringR[writeIndex] = first.Lane(1);
        ringR[writeIndex + 1] = second.Lane(1);
        if (parameterCountdown == 0)
        {
            parameterCountdown = 7;
            ParameterStep<kTwoTaps>(parameterAt, &freqAt, &fb);
            parameterAt += 8;
        }
        else
        {
            --parameterCountdown;
        }
        for (int32_t k = 0; k < kLfosInUse; ++k)
            lfos[k]->Ramp();
        float wetL = Tap(ringL, lfos[0]->value * depth + delay);
        float wetR = Tap(ringR, lfos[1]->value * depth + delay);
        if (kTwoTaps)
        {
            wetL += Tap(ringL, lfos[2]->value * depth + 1.5f * delay);
            wetR += Tap(ringR, lfos[3]->value * depth + 1.5f * delay);
        }
        // The high-pass sits inside the loop, so a constant offset cannot build up through the
        // feedback.
        feedbackSampleL = highpassL.Step(wetL) * kFeedbackShare;
        feedbackSampleR = highpassR.Step(wetR) * kFeedbackShare;
        outputL[i] = dryGain * inputL[i] + feedbackSampleR * crossGain + feedbackSampleL * directGain;
        outputR[i] = dryGain * inputR[i] + feedbackSampleL * crossGain + feedbackSampleR * directGain;
        writeIndex = (writeIndex + 2) & mask;
    }
}

void CModChorus::RenderOneTap(int32_t start, int32_t n)
{
    RenderTaps<false>(start, n);
}

void CModChorus::RenderTwoTaps(int32_t start, int32_t n)
{
    RenderTaps<true>(start, n);
}

void CModChorus::RenderChorusTail(int32_t start, int32_t n)
{
    if (mode == 0)
        RenderOneTap(start, n);
    else if (mode == 1)
        RenderTwoTaps(start, n);
    // While a stretch still sounds, the state stays as it is and the next call renders more of the
    // tail.
    if (!OutputsSilentOver(start, n))
        return;
    EndTail(start, n);
}

void CModChorus::DrainChorus(int32_t start, int32_t n)
{
    if (Drain(start, n))
    {
        // The next start with live inputs then draws fresh LFO phases.
        lfoPhasesSet = false;
        ResumeIfLive(n);
    }
}

void CModChorus::ResetChorus(bool enterDraining)
{
    // Whatever still holds signal is cleared together; a leftover ring, filter or feedback value
    // would sound at the next start. writeIndex may stay, as the rings are zero throughout.
    std::fill(delayLineL.get(), delayLineL.get() + delayLength, 0.0f);
    std::fill(delayLineR.get(), delayLineR.get() + delayLength, 0.0f);
    feedbackSampleL = feedbackSampleR = 0.0f;
    highpassL.Clear();
    highpassR.Clear();
    upsampler->Preset(Lanes4::Zero());
    if (enterDraining)
        EnterDraining();
}

void CModChorus::Render(int32_t n)
{
    switch (runState)
    {
    case kRunDraining:
        DrainChorus(position, n);
        break;
    case kRunBypass:
        PassThrough(position, n);
        break;
    case kRunTail:
        RenderChorusTail(position, n);
        break;
    case kRunOneTap:
        RenderOneTap(position, n);
        break;
    case kRunTwoTaps:
        RenderTwoTaps(position, n);
        break;
    default:
        break;
    }
}

} // namespace OSVEL
