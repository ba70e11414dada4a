// The modulation and effects section: envelope followers and LFO moving the cutoffs, drive,
// rate reduction and ring modulator around the filters. Each stage stays out of the signal
// while it is neutral, so that at the defaults the chain gives exactly the filters' result.

#include "effect/product/brusko.h"

#include "effect/dsp/numeric_helpers.h"

#include <algorithm>
#include <cmath>

using namespace Tovrik;

namespace
{

// How far the modulation sources move a cutoff at full strength.
constexpr float kEnvelopeOctaves = 5.0f;
constexpr float kLfoOctaves = 3.0f;
// The band the envelope listens to, in octaves, and the measure point that means all of it.
constexpr float kMeasureBandwidth = 1.0f;
constexpr float kWholeBand = 100.0f;
// A tempo override from this many beats per minute; below it the host's tempo counts.
constexpr float kLowestOwnTempo = 30.0f;

bool On(float switchValue)
{
    return switchValue >= 0.5f;
}

// As the pre/post value text reads: "pre Filter" at 0 only.
bool PostFilter(float prePostValue)
{
    return prePostValue != 0.0f;
}

// The follower step for a time constant of ms milliseconds.
float FollowerCoefficient(float ms, float rate)
{
    const double samples = static_cast<double>(ms) * 0.001 * static_cast<double>(rate);
    return samples > 0.0 ? static_cast<float>(1.0 - std::exp(-1.0 / samples)) : 1.0f;
}

int32_t WholeStep(float value)
{
    return static_cast<int32_t>(std::floor(static_cast<double>(value) + 0.1));
}

} // namespace

void CBrusko::configureModulation()
{
    const float* v = settings;
    lowEnvelope.setRise(FollowerCoefficient(v[kRowLpAttack], engineRate));
    lowEnvelope.setFall(FollowerCoefficient(v[kRowLpRelease], engineRate));
    highEnvelope.setRise(FollowerCoefficient(v[kRowHpAttack], engineRate));
    highEnvelope.setFall(FollowerCoefficient(v[kRowHpRelease], engineRate));
    envelopeBoost = DSP::DecibelsToGain(v[kRowEnvBoost]);
    measureBand = v[kRowMeasurePoint] > kWholeBand;
    if (measureBand &&
        (measureFilter.frequency != v[kRowMeasurePoint] || measureFilter.q != kMeasureBandwidth))
    {
        measureFilter.q = kMeasureBandwidth;
        measureFilter.setFrequency(v[kRowMeasurePoint]);
    }

    // The shape step as its value text shows it.
    lfo.setWaveform(static_cast<int32_t>(v[kRowLfoShape]));
    lfo.setShift(v[kRowLfoShift]);
    if (On(v[kRowLfoSync]))
    {
        // The note division its value text shows for the rate knob's position.
        const float position = PlainToNormalized(manager->GetParameter(kRowLfoRate), v[kRowLfoRate]);
        const int32_t division = static_cast<int32_t>(std::floor(position * 23.0f + 0.5f)) + 1;
        if (division != lfo.syncDivision)
        {
            lfo.syncDivision = division;
            lfo.recalculateRate();
        }
        const float ownTempo = v[kRowLfoBpm];
        lfo.setTempo(ownTempo >= kLowestOwnTempo ? static_cast<double>(WholeStep(ownTempo)) : hostTempo);
    }
    else
    {
        lfo.syncDivision = 0;
        lfo.setRate(v[kRowLfoRate]);
        lfo.recalculateRate();
    }

    distortion.setDrive(v[kRowDistLevel]);
    ringMod.setParameter(DSP::FX::CFXRingMod::MixParameter, v[kRowRingModStrength]);
}

void CBrusko::followTransport(const DSP::ProcessContext& context)
{
    const bool synced = On(settings[kRowLfoSync]);
    if (context.tempo > 0.0f && static_cast<double>(context.tempo) != hostTempo)
    {
        hostTempo = context.tempo;
        if (synced && settings[kRowLfoBpm] < kLowestOwnTempo)
            lfo.setTempo(hostTempo);
    }
    // A tempo-locked LFO restarts on the bars when the host starts playing.
    const bool starting = context.playing && (!transportPlaying || context.transportChanged);
    transportPlaying = context.playing;
    songPosition = context.samplePosition;
    if (synced && starting)
        lfo.setSongPosition(0, context.samplePosition);
}

void CBrusko::detectEnvelopes(float* const* channels, int32_t n)
{
    const float* left = channels[0];
    const float* right = channels[1];
    // Local copies, so that the recursions stay in registers and overlap.
    DSP::PeakFollowerPairRun followers(lowEnvelope, highEnvelope);
    const float boost = envelopeBoost;
    if (measureBand)
    {
        DSP::BiquadFilter band = measureFilter;
        for (int32_t i = 0; i < n; ++i)
            followers.step(std::fabs(band.processSample((left[i] + right[i]) * 0.5f)) * boost);
        measureFilter.left = band.left;
    }
    else
    {
        for (int32_t i = 0; i < n; ++i)
            followers.step(std::fabs((left[i] + right[i]) * 0.5f) * boost);
    }
    lowEnvelope.value = followers.first();
    highEnvelope.value = followers.second();
}

void CBrusko::advanceLfo(int32_t n)
{
    const bool needed = settings[kRowLpStrengthLfo] != 0.0f || settings[kRowHpStrengthLfo] != 0.0f;
    if (!needed)
    {
        lfoRunning = false;
        lfoValue = 0.0f;
        return;
    }
    // Coming back in while the host plays: find the bars again.
    if (!lfoRunning && transportPlaying && On(settings[kRowLfoSync]))
        lfo.setSongPosition(0, songPosition);
    lfoRunning = true;
    float value = lfoValue;
    for (int32_t i = 0; i < n; ++i)
        value = lfo.tick();
    // The generators' single-precision saw falls; turned over, the ramp rises.
    lfoValue = -value;
}

float CBrusko::modulatedCutoff(int32_t cutoffRow, float envelope, int32_t envelopeRow, int32_t lfoRow) const
{
    const float c = settings[cutoffRow];
    const float envelopeStrength = settings[envelopeRow];
    const float lfoStrength = settings[lfoRow];
    if (envelopeStrength == 0.0f && lfoStrength == 0.0f)
        return c;
    const float octaves =
        envelopeStrength * std::min(envelope, 1.0f) * kEnvelopeOctaves + lfoStrength * lfoValue * kLfoOctaves;
    const CParameter* parameter = manager->GetParameter(cutoffRow);
    const float moved = c * std::exp2(octaves);
    return ClampToRange(parameter, moved);
}

void CBrusko::linkEffectsToCutoff()
{
    const float* v = settings;
    // The hold rate follows the low-pass cutoff's knob position: closing the filter lowers it.
    float rate = v[kRowRateReduceLevel];
    if (On(v[kRowRateLpLink]))
    {
        float position = PlainToNormalized(manager->GetParameter(kRowLowPassFreq), lowCutoffSmoothed);
        position = std::clamp(position, 0.0f, 1.0f);
        if (On(v[kRowRateFlip]))
            position = 1.0f - position;
        rate = rate * (1.0f + v[kRowRateLinkAmount] * (position - 1.0f));
    }
    rateReduction.rate = std::clamp(rate, 0.0f, 1.0f);

    float carrier = v[kRowRingModFreq];
    if (On(v[kRowRingModLinkFreq]))
        carrier = carrier + v[kRowRingModLinkAmount] * (lowCutoffSmoothed - carrier);
    if (carrier != ringMod.getCarrierFrequency())
        ringMod.setParameter(DSP::FX::CFXRingMod::FrequencyParameter, carrier);
    ringModFrequency.store(ringMod.getCarrierFrequency(), std::memory_order_relaxed);
}

void CBrusko::runEffects(float* const* channels, int32_t n, bool preFilter)
{
    float** pair = const_cast<float**>(channels);
    if (!preFilter)
    {
        // Running while its mix is set or still fading out.
        if (ringMod.getMixTarget() != 0.0f || std::fabs(ringMod.getMixCurrent()) > 1e-6f)
            ringMod.processBlockStereoInPlace(pair, n);
    }
    if (settings[kRowDistLevel] > 0.0f && PostFilter(settings[kRowDistPrePost]) != preFilter)
        distortion.processStereo(pair, n);
    if (PostFilter(settings[kRowRatePrePost]) != preFilter)
    {
        if (rateReduction.rate < 1.0f)
        {
            // Starting again, the stage takes its first sample at once rather than putting out
            // the one it held when it last ran (or silence after a reset).
            if (!rateReductionRunning)
                rateReduction.holdPhase = 1.0f;
            rateReduction.processStereo(pair, n);
            rateReductionRunning = true;
        }
        else
            rateReductionRunning = false;
    }
}
