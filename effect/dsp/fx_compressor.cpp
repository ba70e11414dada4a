#include "effect/dsp/fx_compressor.h"

#include "effect/dsp/aligned_memory.h"
#include "effect/dsp/array_scans.h"
#include "effect/dsp/float_block.h"
#include "effect/dsp/fx_functions.h"
#include "effect/dsp/numeric_helpers.h"

#include <algorithm>
#include <cmath>

namespace DSP
{

namespace
{

const float kLookAheadMs = 2.0f;
const int32_t kConstructionBlock = 4096;
const float kSilence = 1e-18f;

// s + (setting - s) x 0.005 + 1e-19, in double, stored as float.
float Glide(float s, float setting)
{
    const double ds = static_cast<double>(s);
    return static_cast<float>(ds + (static_cast<double>(setting) - ds) * 0.005 + 1e-19);
}

// The makeup of the gain at full scale, g0 = threshold ^ (1 - exponent). The glided threshold
// is never 0 once a frame has run; before that there is no makeup to derive from it.
float MakeupFactor(float fullScaleGain)
{
    if (!(fullScaleGain > 0.0f))
        return 0.8f;
    float m = (1.0f / fullScaleGain + 0.7f) * 0.5882353f * 0.75f * 0.125f;
    if (m < 1.0f)
        m = 1.0f;
    return static_cast<float>(static_cast<double>(m) * 0.8);
}

} // namespace

CFXCompressor::CFXCompressor()
{
    attackMs = 5.0f;
    releaseMs = 50.0f;
    recomputeCoefficients();

    lookAhead.setDelayMs(kLookAheadMs);
    fitWindow();
    reset();

    releaseFollower.value = 0.0f;
    releaseFollower.setRise(1.0f);
    releaseFollower.setFall(ReachCoefficient(50.0f, 44100.0f));

    setMaxBlockSize(kConstructionBlock);
    setParameter(ThresholdParameter, 1.0f);
    setParameter(AttackParameter, 1.0f);
    setParameter(ReleaseParameter, 100.0f);
    setParameter(RatioParameter, 10000.0f);
}

CFXCompressor::~CFXCompressor()
{
    AlignedFloatFree(window);
    AlignedFloatFree(scratch);
    AlignedFloatFree(gainRecord);
    AlignedFloatFree(levelRecord);
}

void CFXCompressor::setSampleRate(float hz)
{
    if (!IsUsableRate(hz))
        return;
    sampleRate = hz;
    recomputeCoefficients();
    lookAhead.setSampleRate(hz);
    fitWindow();
}

void CFXCompressor::reset()
{
    lookAhead.reset();
    meterGain = 1.0f;
}

void CFXCompressor::setMaxBlockSize(int32_t n)
{
    if (n <= 0)
    {
        ReplaceAlignedFloats(&scratch, 0);
        ReplaceAlignedFloats(&gainRecord, 0);
        ReplaceAlignedFloats(&levelRecord, 0);
        blockCapacity = 0;
    }
    else
    {
        float* newScratch = AlignedFloatAlloc(n);
        float* newGain = AlignedFloatAlloc(n);
        float* newLevel = AlignedFloatAlloc(n);
        if (newScratch != nullptr && newGain != nullptr && newLevel != nullptr)
        {
            std::swap(scratch, newScratch);
            std::swap(gainRecord, newGain);
            std::swap(levelRecord, newLevel);
            blockCapacity = n;
        }
        AlignedFloatFree(newScratch);
        AlignedFloatFree(newGain);
        AlignedFloatFree(newLevel);
    }
    windowPeak = 0.0f;
}

void CFXCompressor::setParameter(int32_t index, float value)
{
    if (std::isnan(value))
        return;
    switch (index)
    {
    case ThresholdParameter:
        threshold = std::max(value, kMinimumThreshold);
        recomputeMakeup();
        break;
    case RatioParameter:
        // Below 1 the curve would expand instead of compress, and 0 has no exponent.
        exponent = 1.0f / std::max(value, 1.0f);
        recomputeMakeup();
        break;
    case AttackParameter:
        attackMs = std::max(value, 0.0f);
        recomputeCoefficients();
        break;
    case ReleaseParameter:
        releaseMs = std::max(value, 0.0f);
        recomputeCoefficients();
        break;
    case OutputGainParameter:
        if (std::isfinite(value))
            outputGain = value;
        break;
    case SpareParameter:
        spareSetting = value;
        break;
    case BypassParameter:
        bypass = value >= 0.5f;
        if (bypass)
            meterGain = 1.0f;
        break;
    default:
        break;
    }
}

int32_t CFXCompressor::lookAheadSamples()
{
    return lookAhead.getDelaySamples();
}

void CFXCompressor::recomputeMakeup()
{
    makeup = MakeupFactor(std::pow(smoothedThreshold, 1.0f - smoothedExponent));
}

void CFXCompressor::clearGainRecord()
{
    ClearFloats(gainRecord, blockCapacity);
}

void CFXCompressor::recomputeCoefficients()
{
    attackCoefficient = HalfLifeAttackCoefficient(attackMs, sampleRate);
    releaseMultiplier = HalfLifeReleaseMultiplier(releaseMs, sampleRate);
}

void CFXCompressor::fitWindow()
{
    const int32_t length = lookAheadSamples() + 1;
    if (window != nullptr && length == windowLength)
        return;
    // One float more than is used, as the window has always been laid out.
    float* fresh = AlignedFloatAlloc(length + 1);
    if (fresh == nullptr)
        return;
    AlignedFloatFree(window);
    window = fresh;
    windowLength = length;
    windowPos = 0;
    windowPeak = 0.0f;
    windowMaxSquare = 0.0f;
}

void CFXCompressor::setWindowPeak(float peak)
{
    if (peak > 100.0f)
        peak = 100.0f;
    if (!(peak >= 1e-19f))
        peak = 0.0f;
    windowPeak = peak;
}

void CFXCompressor::detect(const float* left, const float* right, float* out, int32_t n)
{
    if (window == nullptr)
    {
        ClearFloats(out, n);
        return;
    }
    if (ArrayPeakMagnitude(left, n) < kSilence && ArrayPeakMagnitude(right, n) < kSilence &&
        ArrayMaximum(window, windowLength) < kSilence)
    {
        ClearFloats(out, n);
        return;
    }
    for (int32_t i = 0; i < n; ++i)
    {
        const float old = window[windowPos];
        const float l = static_cast<float>(static_cast<double>(left[i]) + 1e-19);
        const float r = static_cast<float>(static_cast<double>(right[i]) + 1e-19);
        const float ls = l * l;
        const float rs = r * r;
        const float s = ls > rs ? ls : rs;
        window[windowPos] = s;
        if (++windowPos >= windowLength)
            windowPos = 0;
        if (windowPeak == 0.0f || old == windowMaxSquare)
        {
            windowMaxSquare = ArrayMaximum(window, windowLength);
            setWindowPeak(std::sqrt(windowMaxSquare));
        }
        out[i] = windowPeak;
        if (s > windowMaxSquare)
        {
            windowMaxSquare = s;
            setWindowPeak(std::sqrt(s));
        }
    }
}

void CFXCompressor::process(float* left, float* right, int32_t n)
{
    const bool programRelease = releaseMs <= 1.0f;
    float* pieceScratch = blockCapacity > 0 ? scratch : ownScratch;
    const int32_t pieceFrames = blockCapacity > 0 ? blockCapacity : kOwnScratchFrames;
    for (int32_t done = 0; done < n;)
    {
        const int32_t frames = std::min(n - done, pieceFrames);
        processPiece(left + done, right + done, frames, pieceScratch, programRelease);
        done += frames;
    }
}

void CFXCompressor::processPiece(float* left, float* right, int32_t n, float* pieceScratch,
                                 bool programRelease)
{
    const bool records = blockCapacity > 0;
    // The detector runs in bypass too, so the window holds the frames in the delay when
    // compression comes back.
    detect(left, right, pieceScratch, n);
    float* channels[2] = {left, right};
    lookAhead.processInPlace(channels, n);
    if (bypass)
    {
        if (records)
        {
            ClearFloats(gainRecord, n);
            ClearFloats(levelRecord, n);
        }
        return;
    }

    for (int32_t i = 0; i < n; ++i)
    {
        const float p = pieceScratch[i];
        envelope = EnvelopeStep(envelope, p, attackCoefficient, releaseMultiplier);

        smoothedExponent = Glide(smoothedExponent, exponent);
        smoothedThreshold = Glide(smoothedThreshold, threshold);
        smoothedOutputGain = Glide(smoothedOutputGain, outputGain);

        const float fullScaleGain = std::pow(smoothedThreshold, 1.0f - smoothedExponent);
        makeup = MakeupFactor(fullScaleGain);
        const float g = CurveGain(envelope, smoothedThreshold, smoothedExponent, fullScaleGain);
        if (programRelease)
        {
            // 1.1 ms without reduction up to 201.1 ms at 48 dB.
            releaseMultiplier = ProgramReleaseMultiplier(releaseFollower, releaseMultiplier, g, 48.0f, 200.0f,
                                                         5.0f, sampleRate);
        }

        const float factor = g * makeup * smoothedOutputGain;
        left[i] *= factor;
        right[i] *= factor;

        meterGain = g;
        if (records)
        {
            gainRecord[i] = g;
            levelRecord[i] = p;
        }
    }
}

} // namespace DSP
