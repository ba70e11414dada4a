#include "effect/filter/cache_pair_lanes.h"

#include <emmintrin.h>

namespace DSP
{

namespace
{

// The plain run's constants (section_cascade.cpp).
const double kGlide = 0.004;
const double kTiny = 1e-19;

// The five coefficients of a section, in the order the plain glide moves them.
enum Coefficient : int32_t
{
    kA1,
    kA2,
    kB0,
    kB1,
    kB2,
    kCoefficients
};

struct LaneSection
{
    // Running coefficients, targets and the two states, left in the low lane.
    __m128d run[kCoefficients];
    __m128d target[kCoefficients];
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
        const double* const leftRun[kCoefficients] = {l.runA1, l.runA2, l.runB0, l.runB1, l.runB2};
        const double* const rightRun[kCoefficients] = {r.runA1, r.runA2, r.runB0, r.runB1, r.runB2};
        const double* const leftTarget[kCoefficients] = {l.a1, l.a2, l.b0, l.b1, l.b2};
        const double* const rightTarget[kCoefficients] = {r.a1, r.a2, r.b0, r.b1, r.b2};
        lanes.count = l.sectionCount;
        for (int32_t k = 0; k < lanes.count; ++k)
        {
            LaneSection& s = lanes.sections[k];
            s.still = true;
            for (int32_t c = 0; c < kCoefficients; ++c)
            {
                s.run[c] = Pair(leftRun[c][k], rightRun[c][k]);
                s.target[c] = Pair(leftTarget[c][k], rightTarget[c][k]);
                s.still = s.still && IsStill(s.run[c], s.target[c], glide, tiny);
            }
            s.w1 = Pair(l.s1[k], r.s1[k]);
            s.w2 = Pair(l.s2[k], r.s2[k]);
        }
    }

    static void Store(const LaneCascade& lanes, SectionCascade& l, SectionCascade& r)
    {
        double* const leftRun[kCoefficients] = {l.runA1, l.runA2, l.runB0, l.runB1, l.runB2};
        double* const rightRun[kCoefficients] = {r.runA1, r.runA2, r.runB0, r.runB1, r.runB2};
        for (int32_t k = 0; k < lanes.count; ++k)
        {
            const LaneSection& s = lanes.sections[k];
            for (int32_t c = 0; c < kCoefficients; ++c)
            {
                leftRun[c][k] = Low(s.run[c]);
                rightRun[c][k] = High(s.run[c]);
            }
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
template <int32_t Count>
inline __m128d RunCascade(LaneSection* sections, __m128d x, __m128d glide, __m128d tiny)
{
    __m128d v = _mm_add_pd(x, tiny);
    for (int32_t k = 0; k < Count; ++k)
    {
        LaneSection& s = sections[k];
        if (!s.still)
        {
            // Written out: a loop here would run as one, five times per section and sample.
            s.run[kA1] = Glide(s.run[kA1], s.target[kA1], glide, tiny);
            s.run[kA2] = Glide(s.run[kA2], s.target[kA2], glide, tiny);
            s.run[kB0] = Glide(s.run[kB0], s.target[kB0], glide, tiny);
            s.run[kB1] = Glide(s.run[kB1], s.target[kB1], glide, tiny);
            s.run[kB2] = Glide(s.run[kB2], s.target[kB2], glide, tiny);
        }
        // w = v - a1 w1 - a2 w2, y = b0 w + b1 w1 + b2 w2.
        const __m128d w =
            _mm_sub_pd(_mm_sub_pd(v, _mm_mul_pd(s.run[kA1], s.w1)), _mm_mul_pd(s.run[kA2], s.w2));
        const __m128d y = _mm_add_pd(_mm_add_pd(_mm_mul_pd(s.run[kB0], w), _mm_mul_pd(s.run[kB1], s.w1)),
                                     _mm_mul_pd(s.run[kB2], s.w2));
        s.w2 = s.w1;
        s.w1 = w;
        v = y;
    }
    return v;
}

template <int32_t Count>
void RunLanes(LaneCascade& a, LaneCascade& b, int32_t n, const float* inLeft, float* outLeft,
              const float* inRight, float* outRight)
{
    const __m128d glide = _mm_set1_pd(kGlide);
    const __m128d tiny = _mm_set1_pd(kTiny);
    for (int32_t i = 0; i < n; ++i)
    {
        const __m128d x = Pair(static_cast<double>(inLeft[i]), static_cast<double>(inRight[i]));
        const __m128d y =
            RunCascade<Count>(b.sections, RunCascade<Count>(a.sections, x, glide, tiny), glide, tiny);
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

void CachePairLanes::Run(FilterCache& left, FilterCache& right, int32_t n, const float* inLeft,
                         float* outLeft, const float* inRight, float* outRight)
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
