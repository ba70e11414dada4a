#include "effect/filter/cache_pair_lanes.h"

#include <emmintrin.h>

namespace DSP
{

namespace
{

// The plain run's constants (section_cascade.cpp).
const double kGlide = 0.004;
const double kTiny = 1e-19;

struct LaneSection
{
    // Running coefficients, targets and the two states, left in the low lane.
    __m128d b0, b1, b2, a1, a2;
    __m128d tb0, tb1, tb2, ta1, ta2;
    __m128d w1, w2;
    bool still;
};

__m128d Pair(double left, double right)
{
    return _mm_set_pd(right, left);
}

double Low(__m128d v)
{
    return _mm_cvtsd_f64(v);
}

double High(__m128d v)
{
    return _mm_cvtsd_f64(_mm_unpackhi_pd(v, v));
}

// running + ((target - running) * glide + tiny), as the plain glide.
inline __m128d Glide(__m128d running, __m128d target, __m128d glide, __m128d tiny)
{
    return _mm_add_pd(running, _mm_add_pd(_mm_mul_pd(_mm_sub_pd(target, running), glide), tiny));
}

// True when the glide leaves the coefficient's bits as they are in both lanes.
bool IsStill(__m128d running, __m128d target, __m128d glide, __m128d tiny)
{
    const __m128i before = _mm_castpd_si128(running);
    const __m128i after = _mm_castpd_si128(Glide(running, target, glide, tiny));
    return _mm_movemask_epi8(_mm_cmpeq_epi32(before, after)) == 0xFFFF;
}

// The lanes of one cascade: state, running coefficients and targets of sections 0..count-1.
class LaneCascade
{
public:
    static constexpr int32_t kSections = SectionCascade::kCapacity;

    LaneSection sections[kSections];
    int32_t count = 0;
};

} // namespace

// Packs and unpacks the cascades' fields; a friend of SectionCascade and FilterCache.
class CascadeLaneAccess
{
public:
    static SectionCascade& A(FilterCache& cache) { return cache.cascadeA; }
    static SectionCascade& B(FilterCache& cache) { return cache.cascadeB; }
    static const SectionCascade& A(const FilterCache& cache) { return cache.cascadeA; }
    static const SectionCascade& B(const FilterCache& cache) { return cache.cascadeB; }
    static int32_t Count(const SectionCascade& c) { return c.sectionCount; }
    static bool Jump(const SectionCascade& c) { return c.jump; }

    static void Load(const SectionCascade& l, const SectionCascade& r, LaneCascade& lanes)
    {
        const __m128d glide = _mm_set1_pd(kGlide);
        const __m128d tiny = _mm_set1_pd(kTiny);
        lanes.count = l.sectionCount;
        for (int32_t k = 0; k < lanes.count; ++k)
        {
            LaneSection& s = lanes.sections[k];
            s.b0 = Pair(l.runB0[k], r.runB0[k]);
            s.b1 = Pair(l.runB1[k], r.runB1[k]);
            s.b2 = Pair(l.runB2[k], r.runB2[k]);
            s.a1 = Pair(l.runA1[k], r.runA1[k]);
            s.a2 = Pair(l.runA2[k], r.runA2[k]);
            s.tb0 = Pair(l.b0[k], r.b0[k]);
            s.tb1 = Pair(l.b1[k], r.b1[k]);
            s.tb2 = Pair(l.b2[k], r.b2[k]);
            s.ta1 = Pair(l.a1[k], r.a1[k]);
            s.ta2 = Pair(l.a2[k], r.a2[k]);
            s.w1 = Pair(l.s1[k], r.s1[k]);
            s.w2 = Pair(l.s2[k], r.s2[k]);
            s.still = IsStill(s.b0, s.tb0, glide, tiny) && IsStill(s.b1, s.tb1, glide, tiny) &&
                      IsStill(s.b2, s.tb2, glide, tiny) && IsStill(s.a1, s.ta1, glide, tiny) &&
                      IsStill(s.a2, s.ta2, glide, tiny);
        }
    }

    static void Store(const LaneCascade& lanes, SectionCascade& l, SectionCascade& r)
    {
        for (int32_t k = 0; k < lanes.count; ++k)
        {
            const LaneSection& s = lanes.sections[k];
            l.runB0[k] = Low(s.b0);
            r.runB0[k] = High(s.b0);
            l.runB1[k] = Low(s.b1);
            r.runB1[k] = High(s.b1);
            l.runB2[k] = Low(s.b2);
            r.runB2[k] = High(s.b2);
            l.runA1[k] = Low(s.a1);
            r.runA1[k] = High(s.a1);
            l.runA2[k] = Low(s.a2);
            r.runA2[k] = High(s.a2);
            l.s1[k] = Low(s.w1);
            r.s1[k] = High(s.w1);
            l.s2[k] = Low(s.w2);
            r.s2[k] = High(s.w2);
        }
        l.jump = false;
        r.jump = false;
    }
};

namespace
{

// One sample through one cascade, both lanes: the plain runGliding, operation for operation.
template <int32_t Count> inline __m128d RunCascade(LaneSection* sections, __m128d x, __m128d glide, __m128d tiny)
{
    __m128d v = _mm_add_pd(x, tiny);
    for (int32_t k = 0; k < Count; ++k)
    {
        LaneSection& s = sections[k];
        if (!s.still)
        {
            s.a1 = Glide(s.a1, s.ta1, glide, tiny);
            s.a2 = Glide(s.a2, s.ta2, glide, tiny);
            s.b0 = Glide(s.b0, s.tb0, glide, tiny);
            s.b1 = Glide(s.b1, s.tb1, glide, tiny);
            s.b2 = Glide(s.b2, s.tb2, glide, tiny);
        }
        // w = v - a1 w1 - a2 w2, y = b0 w + b1 w1 + b2 w2.
        const __m128d w = _mm_sub_pd(_mm_sub_pd(v, _mm_mul_pd(s.a1, s.w1)), _mm_mul_pd(s.a2, s.w2));
        const __m128d y =
            _mm_add_pd(_mm_add_pd(_mm_mul_pd(s.b0, w), _mm_mul_pd(s.b1, s.w1)), _mm_mul_pd(s.b2, s.w2));
        s.w2 = s.w1;
        s.w1 = w;
        v = y;
    }
    return v;
}

template <int32_t Count>
void RunLanes(LaneCascade& a, LaneCascade& b, int32_t n, const float* inLeft, float* outLeft, const float* inRight,
              float* outRight)
{
    const __m128d glide = _mm_set1_pd(kGlide);
    const __m128d tiny = _mm_set1_pd(kTiny);
    for (int32_t i = 0; i < n; ++i)
    {
        const __m128d x = Pair(static_cast<double>(inLeft[i]), static_cast<double>(inRight[i]));
        const __m128d y = RunCascade<Count>(b.sections, RunCascade<Count>(a.sections, x, glide, tiny), glide, tiny);
        const __m128 out = _mm_cvtpd_ps(y);
        outLeft[i] = _mm_cvtss_f32(out);
        outRight[i] = _mm_cvtss_f32(_mm_shuffle_ps(out, out, 1));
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

void CachePairLanes::Run(FilterCache& left, FilterCache& right, int32_t n, const float* inLeft, float* outLeft,
                         const float* inRight, float* outRight)
{
    if (n <= 0)
        return;
    SectionCascade& aLeft = CascadeLaneAccess::A(left);
    SectionCascade& bLeft = CascadeLaneAccess::B(left);
    SectionCascade& aRight = CascadeLaneAccess::A(right);
    SectionCascade& bRight = CascadeLaneAccess::B(right);
    // A jump puts the running coefficients onto the targets on the first sample: that sample
    // takes the plain run, which clears the jumps.
    if (CascadeLaneAccess::Jump(aLeft) || CascadeLaneAccess::Jump(bLeft) || CascadeLaneAccess::Jump(aRight) ||
        CascadeLaneAccess::Jump(bRight))
    {
        left.processFloat(1, inLeft, outLeft);
        right.processFloat(1, inRight, outRight);
        ++inLeft;
        ++outLeft;
        ++inRight;
        ++outRight;
        if (--n == 0)
            return;
    }

    LaneCascade a, b;
    CascadeLaneAccess::Load(aLeft, aRight, a);
    CascadeLaneAccess::Load(bLeft, bRight, b);
    switch (a.count)
    {
    case 1:
        RunLanes<1>(a, b, n, inLeft, outLeft, inRight, outRight);
        break;
    case 2:
        RunLanes<2>(a, b, n, inLeft, outLeft, inRight, outRight);
        break;
    case 3:
        RunLanes<3>(a, b, n, inLeft, outLeft, inRight, outRight);
        break;
    default:
        RunLanes<4>(a, b, n, inLeft, outLeft, inRight, outRight);
        break;
    }
    CascadeLaneAccess::Store(a, aLeft, aRight);
    CascadeLaneAccess::Store(b, bLeft, bRight);
}

} // namespace DSP
