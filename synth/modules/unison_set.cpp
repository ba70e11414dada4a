/*
 * Computes and mixes the detuned voices of one oscillator. The setters prepare the state:
 * SetDetune fills the factors that SetIncrements turns into phase steps, and SetLevel fixes the
 * level that SetGains spreads over the channels. Setup must come before SetIncrements and
 * ApplyWaveform, which read the shared tables. AddTo then picks a loop compiled for the voice's
 * edge rule and crossfade, runs four samples at a time and leaves the remainder to a scalar loop.
 */
#include "synth/modules/unison_set.h"

#include "synth/modules/table_selection.h"

#include <emmintrin.h>

namespace OSVEL
{

namespace
{

// ApplyWaveform derives hardEdge from this list, and SelectTables has its own copy for the same
// flag; the two must agree or the edges change at the next SetIncrements.
bool HasJumps(int32_t waveform)
{
    return waveform == 1 || waveform == 3 || waveform == 4 || waveform == 5 || waveform == 6;
}

// Where a block reads table 0 of a shape with jumps without interpolation: nowhere, at every
// sample (the pulses), after the saw's jump, after either of the tri-saw's.
enum class Edges
{
    kNone,
    kAll,
    kSaw,
    kTriSaw,
};

// UnisonVoice::Next() for n samples, its members held in registers through the block (the
// stores into the outputs could otherwise be taken to change them).
template <Edges kEdges, bool kCrossfade>
uint32_t AddSamples(const UnisonVoice& voice, float* left, float* right, int32_t n, float gainL, float gainR)
{
    const float* main = voice.mainTable;
    const float* second = voice.secondTable;
    const float weight = voice.weight;
    const uint32_t increment = voice.increment;
    uint32_t phase = voice.phase;
    for (int32_t k = 0; k < n; ++k)
    {
        phase += increment;
        // The top 8 bits pick one of 256 samples and the low 24 are the fraction: phase 0x40800000
        // reads halfway between samples 64 and 65. Unsigned overflow closes the cycle.
        const uint32_t i = phase >> 24;
        float v;
        // kEdges is a template argument, so each instance keeps only the comparisons it needs.
        if (kEdges == Edges::kAll || (kEdges == Edges::kSaw && i == UnisonVoice::kEdge1) ||
            (kEdges == Edges::kTriSaw && (i == UnisonVoice::kEdge1 || i == UnisonVoice::kEdge2)))
        {
            v = main[i];
        }
        else
        {
            const float f = static_cast<float>(phase & 0xFFFFFFu) * 5.9604645e-8f; // 2^-24
            const float m = main[i] + f * (main[i + 1] - main[i]);
            if (kCrossfade)
            {
                const float s = second[i] + f * (second[i + 1] - second[i]);
                // Equals main * weight + second * (1 - weight). Next() and the vector loop use the
                // same order of operations; changing it in one place alone would make their
                // rounding differ.
                v = s + (m - s) * weight;
            }
            else
            {
                v = m;
            }
        }
        // The voice is added to what the buffers hold, so the caller must clear them before the
        // first voice.
        left[k] += v * gainL;
        right[k] += v * gainR;
    }
    return phase;
}

// Samples i and i + 1 of a table (which holds one guard sample past its cycle) in the low half
// of a vector, through one 8-byte load.
__m128 LoadPair(const float* table, uint32_t i)
{
    return _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(table + i)));
}

// The pairs of four lanes, each at its own index, as the samples at the indices (at) and the
// samples after them (next).
void LoadPairs(const float* table, const uint32_t (&index)[4], __m128& at, __m128& next)
{
    const __m128 pairs01 = _mm_movelh_ps(LoadPair(table, index[0]), LoadPair(table, index[1]));
    const __m128 pairs23 = _mm_movelh_ps(LoadPair(table, index[2]), LoadPair(table, index[3]));
    // pairs01 holds t[i0], t[i0 + 1], t[i1], t[i1 + 1]. The even lanes of both vectors are the
    // samples at the indices, the odd lanes their successors.
    at = _mm_shuffle_ps(pairs01, pairs23, _MM_SHUFFLE(2, 0, 2, 0));
    next = _mm_shuffle_ps(pairs01, pairs23, _MM_SHUFFLE(3, 1, 3, 1));
}

// The same four samples at a time in vector lanes: each lane makes the scalar operations of its
// sample (it reads its own samples, the pair it interpolates in one load; a jump's sample is
// taken as it is), so the samples and the sums are those of the scalar loop. The rest of the
// block goes through that loop.
template <Edges kEdges, bool kCrossfade>
uint32_t AddInLanes(const UnisonVoice& voice, float* left, float* right, int32_t n, float gainL, float gainR)
{
    const float* main = voice.mainTable;
    const float* second = voice.secondTable;
    const uint32_t inc = voice.increment;
    // Each lane moves on by four samples at once; the product wraps modulo 2^32 just as the phase
    // does.
    const __m128i step = _mm_set1_epi32(static_cast<int32_t>(inc * 4u));
    const __m128i fractionMask = _mm_set1_epi32(0xFFFFFF);
    const __m128i edge1 = _mm_set1_epi32(static_cast<int32_t>(UnisonVoice::kEdge1));
    const __m128i edge2 = _mm_set1_epi32(static_cast<int32_t>(UnisonVoice::kEdge2));
    const __m128 toFraction = _mm_set1_ps(5.9604645e-8f); // 2^-24
    const __m128 weight = _mm_set1_ps(voice.weight);
    const __m128 gL = _mm_set1_ps(gainL);
    const __m128 gR = _mm_set1_ps(gainR);
    const auto lane = [&voice, inc](uint32_t k) { return static_cast<int32_t>(voice.phase + k * inc); };
    // The lanes start one to four steps on, because the scalar loop also advances the phase before
    // it reads.
    __m128i phases = _mm_setr_epi32(lane(1), lane(2), lane(3), lane(4));
    // Rounds down to a multiple of four: n = 10 runs 8 samples here and leaves 2.
    const int32_t whole = n & ~3;
    alignas(16) uint32_t index[4];
    for (int32_t k = 0; k < whole; k += 4)
    {
        // A logical shift, so phases in the upper half of the cycle give 128 .. 255 and not
        // negative indices.
        const __m128i i = _mm_srli_epi32(phases, 24);
        _mm_store_si128(reinterpret_cast<__m128i*>(index), i);
        __m128 a, v;
        if (kEdges == Edges::kAll)
        {
            // Without interpolation the neighbouring samples are not needed, so each lane loads
            // one value.
            a = _mm_setr_ps(main[index[0]], main[index[1]], main[index[2]], main[index[3]]);
            v = a;
        }
        else
        {
            __m128 b;
            LoadPairs(main, index, a, b);
            // The masked value is below 2^24, so the signed conversion is exact and matches the
            // scalar unsigned one.
            const __m128 f = _mm_mul_ps(_mm_cvtepi32_ps(_mm_and_si128(phases, fractionMask)), toFraction);
            v = _mm_add_ps(a, _mm_mul_ps(f, _mm_sub_ps(b, a)));
            if (kCrossfade)
            {
                __m128 c, d;
                LoadPairs(second, index, c, d);
                const __m128 s = _mm_add_ps(c, _mm_mul_ps(f, _mm_sub_ps(d, c)));
                // Up to here v is the main table's sample; s is the second table's at the same
                // fraction.
                v = _mm_add_ps(s, _mm_mul_ps(_mm_sub_ps(v, s), weight));
            }
            if (kEdges == Edges::kSaw || kEdges == Edges::kTriSaw)
            {
                __m128i jump = _mm_cmpeq_epi32(i, edge1);
                if (kEdges == Edges::kTriSaw)
                    jump = _mm_or_si128(jump, _mm_cmpeq_epi32(i, edge2));
                const __m128 at = _mm_castsi128_ps(jump);
                // Selects by mask: lanes at a jump have all bits set and take the raw sample a,
                // the others keep the interpolated v.
                v = _mm_or_ps(_mm_and_ps(at, a), _mm_andnot_ps(at, v));
            }
        }
        // Unaligned loads and stores, since left and right may start at any float.
        _mm_storeu_ps(left + k, _mm_add_ps(_mm_loadu_ps(left + k), _mm_mul_ps(v, gL)));
        _mm_storeu_ps(right + k, _mm_add_ps(_mm_loadu_ps(right + k), _mm_mul_ps(v, gR)));
        phases = _mm_add_epi32(phases, step);
    }
    UnisonVoice rest = voice;
    // The phase of the last sample done, which is what the scalar loop expects. It returns this
    // value unchanged when nothing is left, and does the whole block when n is below 4.
    rest.phase = voice.phase + static_cast<uint32_t>(whole) * inc;
    return AddSamples<kEdges, kCrossfade>(rest, left + whole, right + whole, n - whole, gainL, gainR);
}

// Turns the voice's crossfade flag into a template argument. A call that names only the edge rule
// lands here; one that names both arguments reaches the scalar loop.
template <Edges kEdges>
uint32_t AddSamples(const UnisonVoice& voice, float* left, float* right, int32_t n, float gainL, float gainR)
{
    return voice.crossfade ? AddInLanes<kEdges, true>(voice, left, right, n, gainL, gainR)
                           : AddInLanes<kEdges, false>(voice, left, right, n, gainL, gainR);
}

} // namespace

// Without hardEdge every waveform is interpolated throughout. The voice is passed as const, so its
// phase moves only through the returned value stored here; dropping that would restart each block
// at the same point.
void UnisonVoice::AddTo(float* left, float* right, int32_t n, float gainL, float gainR)
{
    Edges edges = Edges::kNone;
    if (hardEdge)
    {
        if (waveform == 3 || waveform == 4 || waveform == 5)
            edges = Edges::kAll;
        else if (waveform == 1)
            edges = Edges::kSaw;
        else if (waveform == 6)
            edges = Edges::kTriSaw;
    }
    switch (edges)
    {
    case Edges::kNone:
        phase = AddSamples<Edges::kNone>(*this, left, right, n, gainL, gainR);
        break;
    case Edges::kAll:
        phase = AddSamples<Edges::kAll>(*this, left, right, n, gainL, gainR);
        break;
    case Edges::kSaw:
        phase = AddSamples<Edges::kSaw>(*this, left, right, n, gainL, gainR);
        break;
    case Edges::kTriSaw:
        phase = AddSamples<Edges::kTriSaw>(*this, left, right, n, gainL, gainR);
        break;
    }
}

// Keeps only pointers, so both tables must outlive the set. The phase steps are not recomputed
// here; a SetIncrements call must follow.
void UnisonSet::Setup(int32_t rate, const WaveTableSet* tables, const PitchTable* pitch)
{
    waves = tables;
    pitchTable = pitch;
    pitchOffset = PitchOffset(static_cast<float>(rate));
    incrementScale = IncrementScale(rate);
    lastPitch = 0.0f;
}

void UnisonSet::SetDetune()
{
    const int32_t n = voiceCount;
    // The cube gives fine control at small settings. Two voices at full detune have d = 0.0595 and
    // factors 0.944 and 1.059; at half detune d is an eighth of that.
    const float d = lastDetune * lastDetune * lastDetune * 0.059463095f * static_cast<float>(n) * 0.5f;
    const auto up = [d](float fraction) { return 1.0f + d * fraction; };
    const auto down = [d](float fraction) { return 1.0f / (1.0f + d * fraction); };
    float* f = detune;
    switch (n)
    {
    case 1:
        f[0] = 1.0f;
        break;
    case 2:
        f[0] = down(1.0f), f[1] = up(1.0f);
        break;
    case 3:
        f[0] = down(1.0f), f[1] = 1.0f, f[2] = up(1.0f);
        break;
    case 4:
        // The fractions are evenly spaced, 2 / (n - 1) apart. From four voices on, each half of
        // the array mixes raised and lowered voices, so SetGains, which pans by half, does not put
        // all the sharp ones on one side.
        f[0] = down(1.0f), f[1] = up(0.33333334f), f[2] = up(1.0f), f[3] = down(0.33333334f);
        break;
    case 5:
        f[0] = down(1.0f), f[1] = up(0.5f), f[2] = 1.0f, f[3] = up(1.0f), f[4] = down(0.5f);
        break;
    case 6:
        f[0] = down(1.0f), f[1] = up(0.2f), f[2] = up(0.6f), f[3] = down(0.6f), f[4] = down(0.2f),
        f[5] = up(1.0f);
        break;
    case 7:
        f[0] = down(1.0f), f[1] = up(0.6666667f), f[2] = down(0.33333334f), f[3] = 1.0f,
        f[4] = up(0.33333334f), f[5] = down(0.6666667f), f[6] = up(1.0f);
        break;
    case 8:
        f[0] = down(1.0f), f[1] = up(0.71428573f), f[2] = down(0.14285715f), f[3] = up(0.42857143f),
        f[4] = down(0.42857143f), f[5] = up(0.14285715f), f[6] = down(0.71428573f), f[7] = up(1.0f);
        break;
    // Any other count leaves the factors as they were.
    default:
        break;
    }
}

void UnisonSet::SetGains()
{
    const int32_t n = voiceCount;
    const float s = lastStereo;
    const float L = level;
    // outer + inner is the level at any stereo setting. With two voices (level 0.75) and s = 0.5
    // they are 0.5625 and 0.1875. Call this again after SetLevel, or the old level stays in the
    // gains.
    const float outer = (0.5f + s * 0.5f) * L;
    const float inner = (0.5f - s * 0.5f) * L;
    for (int32_t i = 0; i < n / 2; ++i)
    {
        gainL[i] = outer;
        gainR[i] = inner;
        gainL[n - 1 - i] = inner;
        gainR[n - 1 - i] = outer;
    }
    // An odd count leaves the middle voice out of the loop above; it goes equally to both
    // channels.
    if (n % 2 == 1)
        gainL[n / 2] = gainR[n / 2] = 0.5f * L;
}

void UnisonSet::SetIncrements()
{
    // One lookup serves the whole set, with voice 0's waveform, so all voices read the same tables
    // and differ only in phase step. The detune factors must be current.
    const TableChoice choice = SelectTables(*waves, *pitchTable, pitchOffset, lastPitch, voices[0].waveform);
    for (int32_t i = 0; i < voiceCount; ++i)
    {
        UnisonVoice& v = voices[i];
        v.mainTable = choice.mainTable;
        v.secondTable = choice.secondTable;
        v.weight = choice.weight;
        v.crossfade = choice.crossfade;
        v.hardEdge = choice.hardEdge;
        v.increment = VoiceIncrement(choice, lastPitch, detune[i], incrementScale);
    }
    voices[0].tableIndex = choice.tableIndex;
}

void UnisonSet::SetLevel(bool inverted)
{
    // One voice gives 1.25, two 0.75, eight 0.375. A count of zero gives 0 instead of a division
    // by zero.
    const float gain = voiceCount > 0 ? 1.0f / static_cast<float>(voiceCount) + 0.25f : 0.0f;
    level = inverted ? -gain : gain;
}

void UnisonSet::ApplyWaveform(int32_t w)
{
    for (int32_t i = 0; i < voiceCount; ++i)
    {
        UnisonVoice& v = voices[i];
        if (w >= 0 && w < 7)
        {
            v.waveform = w;
            if (w == 0)
            {
                // The sine reads table 0 alone, as in SelectTables, so an earlier waveform's
                // crossfade must not carry over.
                v.tableIndex = 0;
                v.crossfade = false;
            }
        }
        v.hardEdge = v.tableIndex == 0 && HasJumps(v.waveform);
        v.mainTable = waves->Table(v.waveform, v.tableIndex);
    }
}

} // namespace OSVEL
