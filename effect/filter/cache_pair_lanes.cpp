#include "effect/filter/cache_pair_lanes.h"

#include "effect/filter/cache_pair_kernels.h"

#include <emmintrin.h>

namespace DSP
{

namespace lanes
{
namespace
{

// Every x86_64 processor has SSE2: one section of both channels per vector.
struct Sse2
{
    using V = __m128d;
    static constexpr int32_t kSections = 1;

    static V Add(V a, V b) { return _mm_add_pd(a, b); }
    static V Sub(V a, V b) { return _mm_sub_pd(a, b); }
    static V Mul(V a, V b) { return _mm_mul_pd(a, b); }
    static V Splat(double v) { return _mm_set1_pd(v); }

    // A field of one section, [left, right].
    static V Gather(const double* first, const double*) { return _mm_loadu_pd(first); }
    static void Scatter(V v, double* first, double*) { _mm_storeu_pd(first, v); }

    static V Join(__m128d x, __m128d) { return x; }
    static __m128d Low(V v) { return v; }
    static __m128d High(V v) { return v; }
    static V Narrow(V v, bool first, bool) { return first ? _mm_cvtps_pd(_mm_cvtpd_ps(v)) : v; }
    static V Offsets(bool first, bool) { return _mm_set1_pd(first ? 1e-19 : -0.0); }
    static V Halves(double first, double) { return _mm_set1_pd(first); }
    static V Active(V s, V n) { return _mm_and_pd(_mm_cmpge_pd(s, _mm_setzero_pd()), _mm_cmplt_pd(s, n)); }
    static V Select(V m, V a, V b) { return _mm_or_pd(_mm_and_pd(m, a), _mm_andnot_pd(m, b)); }
    static V Mask(const int64_t* bits)
    {
        return _mm_castsi128_pd(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bits)));
    }
};

} // namespace
} // namespace lanes

} // namespace DSP

#include "effect/filter/cache_pair_wavefront.h"

namespace DSP
{

static_assert(lanes::kCascadeCapacity == SectionCascade::kCapacity, "the chain holds whole cascades");

void lanes::RunSse2(Chain& chain, int32_t n, const float* inLeft, const float* inRight, float* outLeft,
                    float* outRight)
{
    RunChain<Sse2>(chain, n, inLeft, inRight, outLeft, outRight);
}

// Moves the cascades' fields into a lane chain and back; a friend of SectionCascade and FilterCache.
class CascadeLaneAccess
{
public:
    static SectionCascade& A(FilterCache& cache) { return cache.cascadeA; }
    static SectionCascade& B(FilterCache& cache) { return cache.cascadeB; }
    static const SectionCascade& A(const FilterCache& cache) { return cache.cascadeA; }
    static const SectionCascade& B(const FilterCache& cache) { return cache.cascadeB; }
    static int32_t Count(const SectionCascade& c) { return c.sectionCount; }
    static bool Jump(const SectionCascade& c) { return c.jump; }

    static bool AnyJump(const FilterCache& left, const FilterCache& right)
    {
        return Jump(A(left)) || Jump(B(left)) || Jump(A(right)) || Jump(B(right));
    }

    // The two caches' cascades A and B as sections of a chain, left and right channel: running
    // coefficients, states and whether the glide would move them. True when some section glides.
    static bool Load(FilterCache& left, FilterCache& right, lanes::Section* sections)
    {
        const int32_t count = Count(A(left));
        const bool glidesA = Load(A(left), A(right), count, sections);
        const bool glidesB = Load(B(left), B(right), count, sections + count);
        return glidesA || glidesB;
    }

    // Their targets, which only gliding sections read.
    static void LoadTargets(const FilterCache& left, const FilterCache& right, lanes::Section* sections)
    {
        const int32_t count = Count(A(left));
        LoadTargets(A(left), A(right), count, sections);
        LoadTargets(B(left), B(right), count, sections + count);
    }

    static void Store(const lanes::Section* sections, FilterCache& left, FilterCache& right)
    {
        const int32_t count = Count(A(left));
        Store(sections, count, A(left), A(right));
        Store(sections + count, count, B(left), B(right));
    }

private:
    static bool Load(SectionCascade& l, SectionCascade& r, int32_t count, lanes::Section* sections)
    {
        const double* const leftRun[lanes::kCoefficients] = {l.runA1, l.runA2, l.runB0, l.runB1, l.runB2};
        const double* const rightRun[lanes::kCoefficients] = {r.runA1, r.runA2, r.runB0, r.runB1, r.runB2};
        const double* const leftTarget[lanes::kCoefficients] = {l.a1, l.a2, l.b0, l.b1, l.b2};
        const double* const rightTarget[lanes::kCoefficients] = {r.a1, r.a2, r.b0, r.b1, r.b2};
        // Cascades found settled before, and not changed since, need no test.
        const bool known = l.settled && r.settled;
        const __m128d glide = _mm_set1_pd(0.004);
        const __m128d tiny = _mm_set1_pd(1e-19);
        bool leftSettled = true, rightSettled = true;
        for (int32_t k = 0; k < count; ++k)
        {
            lanes::Section& s = sections[k];
            // Both channels at once: the plain glide step, and whether it leaves every bit as it is.
            __m128i same = _mm_set1_epi32(-1);
            for (int32_t c = 0; c < lanes::kCoefficients; ++c)
            {
                const __m128d run = _mm_set_pd(rightRun[c][k], leftRun[c][k]);
                _mm_storeu_pd(s.run[c], run);
                if (known)
                    continue;
                const __m128d target = _mm_set_pd(rightTarget[c][k], leftTarget[c][k]);
                const __m128d after =
                    _mm_add_pd(run, _mm_add_pd(_mm_mul_pd(_mm_sub_pd(target, run), glide), tiny));
                same = _mm_and_si128(same, _mm_cmpeq_epi32(_mm_castpd_si128(after), _mm_castpd_si128(run)));
            }
            const int32_t bits = _mm_movemask_epi8(same);
            leftSettled = leftSettled && (bits & 0x00FF) == 0x00FF;
            rightSettled = rightSettled && (bits & 0xFF00) == 0xFF00;
            s.still = bits == 0xFFFF;
            _mm_storeu_pd(s.w1, _mm_set_pd(r.s1[k], l.s1[k]));
            _mm_storeu_pd(s.w2, _mm_set_pd(r.s2[k], l.s2[k]));
        }
        // A settled cascade stays so through the run: its running coefficients do not move.
        l.settled = leftSettled;
        r.settled = rightSettled;
        return !(leftSettled && rightSettled);
    }

    static void LoadTargets(const SectionCascade& l, const SectionCascade& r, int32_t count,
                            lanes::Section* sections)
    {
        const double* const leftTarget[lanes::kCoefficients] = {l.a1, l.a2, l.b0, l.b1, l.b2};
        const double* const rightTarget[lanes::kCoefficients] = {r.a1, r.a2, r.b0, r.b1, r.b2};
        for (int32_t k = 0; k < count; ++k)
            for (int32_t c = 0; c < lanes::kCoefficients; ++c)
                _mm_storeu_pd(sections[k].target[c], _mm_set_pd(rightTarget[c][k], leftTarget[c][k]));
    }

    static void Store(const lanes::Section* sections, int32_t count, SectionCascade& l, SectionCascade& r)
    {
        SectionCascade* const channels[2] = {&l, &r};
        for (int32_t ch = 0; ch < 2; ++ch)
        {
            SectionCascade& c = *channels[ch];
            for (int32_t k = 0; k < count; ++k)
            {
                const lanes::Section& s = sections[k];
                // A settled section's glide changes nothing, so its running coefficients stay.
                if (!s.still)
                {
                    c.runA1[k] = s.run[lanes::kA1][ch];
                    c.runA2[k] = s.run[lanes::kA2][ch];
                    c.runB0[k] = s.run[lanes::kB0][ch];
                    c.runB1[k] = s.run[lanes::kB1][ch];
                    c.runB2[k] = s.run[lanes::kB2][ch];
                }
                c.s1[k] = s.w1[ch];
                c.s2[k] = s.w2[ch];
            }
            c.jump = false;
        }
    }
};

namespace
{

// The two caches of one channel pair in a chain.
struct Channels
{
    FilterCache* left;
    FilterCache* right;
};

bool CanShare(const Channels& c)
{
    return CachePairLanes::CanRun(*c.left, *c.right);
}

bool AnyJump(const Channels& c)
{
    return CascadeLaneAccess::AnyJump(*c.left, *c.right);
}

int32_t CascadeSections(const Channels& c)
{
    return c.left->getCascadeA().getSectionCount();
}

// The first sample through each pair the plain way, one pair after the other.
void RunFirstPlain(const Channels* pairs, int32_t count, const float* inLeft, const float* inRight,
                   float* outLeft, float* outRight)
{
    for (int32_t p = 0; p < count; ++p)
    {
        pairs[p].left->processFloat(1, p == 0 ? inLeft : outLeft, outLeft);
        pairs[p].right->processFloat(1, p == 0 ? inRight : outRight, outRight);
    }
}

// The pairs (one or two, all able to share the lanes, no jump pending) through one kernel run.
void RunFused(const Channels* pairs, int32_t count, int32_t n, const float* inLeft, const float* inRight,
              float* outLeft, float* outRight, LaneWidth width)
{
    lanes::Chain chain;
    chain.pairs = count;
    int32_t used = 0;
    bool glides = false;
    for (int32_t p = 0; p < count; ++p)
    {
        chain.cascadeSections[p] = CascadeSections(pairs[p]);
        glides = CascadeLaneAccess::Load(*pairs[p].left, *pairs[p].right, chain.sections + used) || glides;
        used += 2 * chain.cascadeSections[p];
    }
    // A vector that glides glides all its sections, settled ones too (which changes nothing of
    // theirs): all of them need their targets then.
    used = 0;
    for (int32_t p = 0; glides && p < count; ++p)
    {
        CascadeLaneAccess::LoadTargets(*pairs[p].left, *pairs[p].right, chain.sections + used);
        used += 2 * chain.cascadeSections[p];
    }
    if (width == LaneWidth::Avx2)
        lanes::RunAvx2(chain, n, inLeft, inRight, outLeft, outRight);
    else
        lanes::RunSse2(chain, n, inLeft, inRight, outLeft, outRight);
    used = 0;
    for (int32_t p = 0; p < count; ++p)
    {
        CascadeLaneAccess::Store(chain.sections + used, *pairs[p].left, *pairs[p].right);
        used += 2 * chain.cascadeSections[p];
    }
}

// n frames through the pairs in order (all able to share the lanes).
void RunPairs(const Channels* pairs, int32_t count, int32_t n, const float* inLeft, const float* inRight,
              float* outLeft, float* outRight, LaneWidth width)
{
    if (n <= 0)
        return;
    // A jump puts the running coefficients onto the targets on the first sample: that sample
    // takes the plain run, which clears the jumps.
    bool jump = false;
    for (int32_t p = 0; p < count; ++p)
        jump = jump || AnyJump(pairs[p]);
    if (jump)
    {
        RunFirstPlain(pairs, count, inLeft, inRight, outLeft, outRight);
        ++inLeft;
        ++inRight;
        ++outLeft;
        ++outRight;
        if (--n == 0)
            return;
    }
    int32_t sections = 0;
    for (int32_t p = 0; p < count; ++p)
        sections += 2 * CascadeSections(pairs[p]);
    if (sections <= lanes::kMaxFusedSections)
    {
        RunFused(pairs, count, n, inLeft, inRight, outLeft, outRight, width);
        return;
    }
    // Long enough to keep the vectors busy pair by pair.
    for (int32_t p = 0; p < count; ++p)
    {
        RunFused(pairs + p, 1, n, inLeft, inRight, outLeft, outRight, width);
        inLeft = outLeft;
        inRight = outRight;
    }
}

} // namespace

bool CachePairLanes::CanRun(const FilterCache& left, const FilterCache& right)
{
    const int32_t count = CascadeLaneAccess::Count(CascadeLaneAccess::A(left));
    return count >= 1 && count <= SectionCascade::kCapacity &&
           count == CascadeLaneAccess::Count(CascadeLaneAccess::B(left)) &&
           count == CascadeLaneAccess::Count(CascadeLaneAccess::A(right)) &&
           count == CascadeLaneAccess::Count(CascadeLaneAccess::B(right));
}

void CachePairLanes::Run(FilterCache& left, FilterCache& right, int32_t n, const float* inLeft,
                         float* outLeft, const float* inRight, float* outRight, LaneWidth width)
{
    const Channels pair = {&left, &right};
    RunPairs(&pair, 1, n, inLeft, inRight, outLeft, outRight, width);
}

void CachePairLanes::RunSeries(FilterCachePair& first, FilterCachePair& second, int32_t n,
                               const float* inLeft, const float* inRight, float* outLeft, float* outRight,
                               LaneWidth width)
{
    const Channels pairs[2] = {{&first.left, &first.right}, {&second.left, &second.right}};
    if (CanShare(pairs[0]) && CanShare(pairs[1]))
    {
        RunPairs(pairs, 2, n, inLeft, inRight, outLeft, outRight, width);
        return;
    }
    // Each pair the way it can run.
    first.process(n, inLeft, outLeft, inRight, outRight, width);
    second.process(n, outLeft, outLeft, outRight, outRight, width);
}

} // namespace DSP
