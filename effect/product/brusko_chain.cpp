// The processing chain: input gain, the resonance peaks and steep filter pairs of the low-pass
// and the high-pass side in series or in parallel, output gain, and the display copy.

#include "effect/product/brusko.h"

#include "effect/dsp/cpu_features.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <xmmintrin.h>

using namespace Tovrik;

namespace
{

void CopyFrames(float* const* source, float* const* destination, int32_t n)
{
    for (int32_t c = 0; c < 2; ++c)
        if (source[c] != destination[c])
            std::memmove(destination[c], source[c], static_cast<size_t>(n) * sizeof(float));
}

void ZeroFrames(float* const* channels, int32_t n)
{
    for (int32_t c = 0; c < 2; ++c)
        std::memset(channels[c], 0, static_cast<size_t>(n) * sizeof(float));
}

void AddFrames(const float* const* source, float* const* destination, int32_t n)
{
    for (int32_t c = 0; c < 2; ++c)
    {
        const float* from = source[c];
        float* to = destination[c];
        int32_t i = 0;
        for (; i + 4 <= n; i += 4)
            _mm_storeu_ps(to + i, _mm_add_ps(_mm_loadu_ps(to + i), _mm_loadu_ps(from + i)));
        for (; i < n; ++i)
            to[i] += from[i];
    }
}

// The largest sample the chain takes from the host (+120 dBFS): far above anything a session
// carries, and far enough below the float range that no gain, resonance or drive of the chain
// can carry it past the range's end.
constexpr float kInputBound = 1e6f;

// One NaN or infinity from the host, or one sample near the end of the float range, would put
// infinities into the filters' recursions and silence the effect until it is reset; NaN and
// infinities come in as silence instead, and finite samples are bounded.
void CopyGuardedFrames(float* const* source, float* const* destination, int32_t n)
{
    const __m128 largest = _mm_set1_ps(FLT_MAX);
    const __m128 top = _mm_set1_ps(kInputBound);
    const __m128 bottom = _mm_set1_ps(-kInputBound);
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
    for (int32_t c = 0; c < 2; ++c)
    {
        const float* from = source[c];
        float* to = destination[c];
        int32_t i = 0;
        for (; i + 4 <= n; i += 4)
        {
            const __m128 x = _mm_loadu_ps(from + i);
            const __m128 finite = _mm_cmple_ps(_mm_and_ps(x, magnitude), largest);
            const __m128 bounded = _mm_min_ps(_mm_max_ps(x, bottom), top);
            _mm_storeu_ps(to + i, _mm_and_ps(finite, bounded));
        }
        for (; i < n; ++i)
            to[i] = std::isfinite(from[i]) ? std::min(std::max(from[i], -kInputBound), kInputBound) : 0.0f;
    }
}

// The cascades' offsets keep their recursions clear of subnormal numbers, but a high-pass
// branch turns that offset into an output that decays towards zero and crosses the float
// range's lower end in silence. Such samples would cost the host's and the next plug-in's
// arithmetic dearly; they go out as zero. So do samples that are not finite, which the bounded
// input should never let happen: the answer is true then, and the chain starts afresh. The
// cleaned block is also copied into display (the editor's copy of the last block).
bool CleanOutput(float* const* channels, float* const* display, int32_t n)
{
    const __m128 smallest = _mm_set1_ps(FLT_MIN);
    const __m128 largest = _mm_set1_ps(FLT_MAX);
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
    bool broken = false;
    for (int32_t c = 0; c < 2; ++c)
    {
        float* samples = channels[c];
        float* copy = display[c];
        __m128 finite = _mm_castsi128_ps(_mm_set1_epi32(-1));
        int32_t i = 0;
        for (; i + 4 <= n; i += 4)
        {
            const __m128 x = _mm_loadu_ps(samples + i);
            const __m128 size = _mm_and_ps(x, magnitude);
            const __m128 sound = _mm_cmple_ps(size, largest);
            finite = _mm_and_ps(finite, sound);
            const __m128 y = _mm_and_ps(x, _mm_and_ps(sound, _mm_cmpge_ps(size, smallest)));
            _mm_storeu_ps(samples + i, y);
            _mm_storeu_ps(copy + i, y);
        }
        broken = broken || _mm_movemask_ps(finite) != 0xF;
        for (; i < n; ++i)
        {
            const float size = std::fabs(samples[i]);
            broken = broken || !(size <= FLT_MAX);
            samples[i] = size >= FLT_MIN && size <= FLT_MAX ? samples[i] : 0.0f;
            copy[i] = samples[i];
        }
    }
    return broken;
}

bool HasChannels(DSP::AudioStereoBus& bus)
{
    return bus.left() != nullptr && bus.right() != nullptr;
}

} // namespace

void CBrusko::process(DSP::ProcessContext* context)
{
    if (context == nullptr || context->frameCount <= 0 || !HasChannels(context->outputs[0]))
        return;
    const int32_t n = context->frameCount;
    float** output = context->outputs[0].channels();
    handOver().markBlock(n);
    ProductHandOver::Scope claim(handOver(), ProductHandOver::kAudio);
    if (!claim.held())
    {
        // Another thread is configuring the filters (audio has just started): no waiting here.
        ZeroFrames(output, n);
        return;
    }
    applySettings();
    if (busCapacity <= 0)
    {
        ZeroFrames(output, n);
        return;
    }
    followTransport(*context);
    float** input = HasChannels(context->inputs[0]) ? context->inputs[0].channels() : nullptr;
    // A block longer than the buses is run in pieces of their size; the per-block update
    // belongs to the block and runs once.
    for (int32_t done = 0; done < n;)
    {
        const int32_t m = std::min(n - done, busCapacity);
        float* in[2] = {nullptr, nullptr};
        if (input != nullptr)
        {
            in[0] = input[0] + done;
            in[1] = input[1] + done;
        }
        float* out[2] = {output[0] + done, output[1] + done};
        processPiece(input != nullptr ? in : nullptr, out, m, done == 0);
        done += m;
    }
}

void CBrusko::processPiece(float** input, float** output, int32_t n, bool firstPiece)
{
    float** main = mainBus.channels();
    float** parallel = parallelBus.channels();
    // A chain whose state went non-finite anyway starts afresh rather than staying silent.
    if (stateBroken)
    {
        stateBroken = false;
        resetEngine();
    }
    // The input gain works on the copy: the host's input arrays stay as they came.
    if (input != nullptr)
        CopyGuardedFrames(input, main, n);
    else
        ZeroFrames(main, n);
    inputStage.processMetered(main, n);
    detectEnvelopes(main, n);
    advanceLfo(n);
    if (firstPiece)
    {
        perBlockUpdate();
        linkEffectsToCutoff();
    }
    runEffects(main, n, true);

    // Both widths give the same bits; the wider one is faster where the processor has it.
    const DSP::LaneWidth lanes = DSP::CanUseAvx2() ? DSP::LaneWidth::Avx2 : DSP::LaneWidth::Sse2;
    if (filterMode == 0)
    {
        // Serial: a band-pass between the cutoffs when the high-pass lies below the low-pass.
        // The low-pass pair's output goes on into the high-pass pair as a float block would
        // hold it, the sections of both at work together.
        DSP::ResonancePeak::processStereoBlockSeries(lowPassPeak, highPassPeak, n, main, main);
        DSP::FilterCachePair::ProcessSeries(lowPassPair, highPassPair, n, main[0], main[1], output[0],
                                            output[1], lanes);
    }
    else
    {
        // Parallel: each filter sees the input and the two are summed.
        CopyFrames(main, parallel, n);
        DSP::ResonancePeak::processStereoBlocksSideBySide(lowPassPeak, main, highPassPeak, parallel, n);
        lowPassPair.process(n, main[0], output[0], main[1], output[1], lanes);
        highPassPair.process(n, parallel[0], parallel[0], parallel[1], parallel[1], lanes);
        AddFrames(parallel, output, n);
    }
    runEffects(output, n, false);
    outputStage.processMetered(output, n);
    displayFrames = n;
    if (CleanOutput(output, main, n))
        stateBroken = true;
    if (editorObject)
        editorObject->UpdateFromAudioBlock();
}

void CBrusko::perBlockUpdate()
{
    // The envelopes and the LFO move the targets; without them the targets are the cutoffs.
    const float low = modulatedCutoff(kRowLowPassFreq, lowEnvelope.value, kRowLpStrength, kRowLpStrengthLfo);
    const float high =
        modulatedCutoff(kRowHighPassFreq, highEnvelope.value, kRowHpStrength, kRowHpStrengthLfo);
    updateFilterSide(low, settings[kRowLowPassQ], settings[kRowLowPassQWidth], lowCutoffSmoothed,
                     lowResonanceSmoothed, lowPassPair, lowAllPassPair, lowPassPeak, lowCutoffApplied);
    updateFilterSide(high, settings[kRowHighPassQ], settings[kRowHighPassQWidth], highCutoffSmoothed,
                     highResonanceSmoothed, highPassPair, highAllPassPair, highPassPeak, highCutoffApplied);
}

void CBrusko::updateFilterSide(float cutoff, float resonance, float width, float& smoothed,
                               float& resonanceSmoothed, DSP::FilterCachePair& pair,
                               DSP::FilterCachePair& allPass, DSP::ResonancePeak& peak,
                               std::atomic<float>& applied)
{
    const float c = cutoff;
    applied.store(c, std::memory_order_relaxed);

    // The cutoff glides: half the distance per block and at most a factor 8.05, or for the
    // steep slopes a tenth and at most a factor 1.0405, so that the caches' coefficient glide
    // can follow without the steep filters ringing.
    bool moved = false;
    float s = smoothed;
    if (std::fabs(c - s) > 1.0f)
    {
        float k = 0.505f;
        float r = 8.05f;
        if (pair.left.getOrder() * 12 > 24)
        {
            k = 0.105f;
            r = 1.0405f;
        }
        const float old = s;
        s = old + (c - old) * k;
        const float base = old < 10.0f ? 10.0f : old;
        if (s > base)
            s = std::min(s, base * r);
        else
            s = std::max(s, base * (1.0f / r));
        smoothed = s;

        const double f = DSP::FilterCache::ClampFrequency(s);
        pair.setFrequency(f);
        allPass.setFrequency(f);
        peak.setFrequency(s > 18000.0f ? 18000.0f : s);
        moved = true;
    }

    resonanceSmoothed = resonanceSmoothed + (resonance - resonanceSmoothed) * 0.105f;

    // The peak's height and width follow the target cutoff: lower below 100 Hz, and towards
    // 22050 Hz lower and narrower.
    float shaped = c;
    float scale = 1.0f;
    float top = 24.0f;
    float widthFactor = 1.0f;
    if (shaped < 40.0f)
    {
        shaped = 40.0f;
        scale = (shaped - 5.0f) * 0.01f;
    }
    else if (shaped > 22050.0f)
        shaped = 22050.0f;
    else if (shaped < 100.0f)
        scale = (shaped - 5.0f) * 0.01f;
    if (shaped > 15000.0f)
    {
        const float t = 1.0f - (shaped - 15000.0f) * 0.000141843979f;
        widthFactor = t * 0.6f + 0.4f;
        top = 24.0f - (1.0f - t) * 5.0f;
    }
    const float gainDb = resonanceSmoothed * top * scale;
    const float q = widthFactor * width;
    // The coefficients depend on nothing else: the same settings give the same coefficients.
    if (moved || peak.gainDb != gainDb || peak.q != q)
    {
        peak.gainDb = gainDb;
        peak.q = q;
        peak.update();
    }
}

void CBrusko::resetEngine()
{
    mainBus.clear();
    parallelBus.clear();
    distortion.reset();
    rateReduction.reset();
    rateReductionRunning = false;
    inputStage.snapGain();
    outputStage.snapGain();
    lowEnvelope.value = 0.0f;
    highEnvelope.value = 0.0f;
    measureFilter.clearState();

    highCutoffSmoothed = settings[kRowHighPassFreq];
    lowResonanceSmoothed = settings[kRowLowPassQ];
    highResonanceSmoothed = settings[kRowHighPassQ];
    lowCutoffSmoothed = settings[kRowLowPassFreq];

    lowPassPair.setFrequency(DSP::FilterCache::ClampFrequency(lowCutoffSmoothed));
    highPassPair.setFrequency(DSP::FilterCache::ClampFrequency(highCutoffSmoothed));
    highPassPeak.setFrequency(highCutoffSmoothed);
    lowPassPeak.setFrequency(lowCutoffSmoothed);
    lowAllPassPair.setFrequency(DSP::FilterCache::ClampFrequency(lowCutoffSmoothed));
    lowAllPassPair.clearState();
    highAllPassPair.setFrequency(DSP::FilterCache::ClampFrequency(highCutoffSmoothed));
    highAllPassPair.clearState();

    perBlockUpdate();

    // The next sample takes the new designs at once, without a glide.
    lowPassPair.clearState();
    lowPassPair.snap();
    highPassPair.clearState();
    highPassPair.snap();
    lowPassPeak.clearState();
    highPassPeak.clearState();
    ringMod.reset();
}
