#include "effect/filter/resonance_peak.h"

#include <cstring>
#include <emmintrin.h>

namespace DSP
{

namespace
{

const double kTiny = 1e-23;

// The two channels share SSE2 instructions: left in the low lane, right in the high one. Each
// lane performs the IEEE double operations of the scalar recursion in its order (no fused
// multiply-adds), so the channels get exactly what one-channel code would give them.
struct Lanes
{
    __m128d b0, b1, b2, a1, a2;
    __m128d x1, x2, y1, y2;

    Lanes(const BiquadCoefficients& c, const ResonancePeak::State& l, const ResonancePeak::State& r)
        : b0(_mm_set1_pd(c.b0)), b1(_mm_set1_pd(c.b1)), b2(_mm_set1_pd(c.b2)), a1(_mm_set1_pd(c.a1)),
          a2(_mm_set1_pd(c.a2)), x1(_mm_set_pd(r.x1, l.x1)), x2(_mm_set_pd(r.x2, l.x2)),
          y1(_mm_set_pd(r.y1, l.y1)), y2(_mm_set_pd(r.y2, l.y2))
    {
    }

    __m128d step(__m128d x)
    {
        const __m128d feed =
            _mm_add_pd(_mm_add_pd(_mm_mul_pd(b0, x), _mm_mul_pd(b1, x1)), _mm_mul_pd(b2, x2));
        const __m128d y = _mm_sub_pd(_mm_sub_pd(_mm_add_pd(feed, _mm_set1_pd(kTiny)), _mm_mul_pd(a2, y2)),
                                     _mm_mul_pd(a1, y1));
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

    void store(ResonancePeak::State& l, ResonancePeak::State& r) const
    {
        Split(x1, l.x1, r.x1);
        Split(x2, l.x2, r.x2);
        Split(y1, l.y1, r.y1);
        Split(y2, l.y2, r.y2);
    }

    static void Split(__m128d v, double& low, double& high)
    {
        low = _mm_cvtsd_f64(v);
        high = _mm_cvtsd_f64(_mm_unpackhi_pd(v, v));
    }
};

__m128d Widen(float left, float right)
{
    return _mm_set_pd(static_cast<double>(right), static_cast<double>(left));
}

// y narrowed to float, as a bus stores it: the low lane into left, the high one into right.
void Narrow(__m128d y, float& left, float& right)
{
    const __m128 f = _mm_cvtpd_ps(y);
    left = _mm_cvtss_f32(f);
    right = _mm_cvtss_f32(_mm_shuffle_ps(f, f, 1));
}

void CopyChannel(const float* from, float* to, int32_t n)
{
    if (from != to)
        std::memmove(to, from, static_cast<size_t>(n) * sizeof(float));
}

} // namespace

void ResonancePeak::init(float rate)
{
    sampleRate = rate;
    frequency = 500.0f;
    q = 5.0f;
    gainDb = 0.0f;
    useBandwidth = true;
    update();
    clearState();
}

void ResonancePeak::setFrequency(float f)
{
    frequency = ClampToHalfRate(f, sampleRate);
    update();
}

void ResonancePeak::update()
{
    // Unlike the single-precision biquads, the raw coefficients keep every bit.
    CookbookCoefficients(BiquadFilter::PeakingType, frequency, q, gainDb, useBandwidth, sampleRate, false,
                         &coefficients);
}

void ResonancePeak::clearState()
{
    left = State();
    right = State();
}

void ResonancePeak::pass(int32_t n, const float* inLeft, const float* inRight)
{
    if (n <= 0)
        return;
    const auto follow = [n](State& s, const float* in)
    {
        const double last = in[n - 1];
        const double before = n >= 2 ? static_cast<double>(in[n - 2]) : s.x1;
        s.x2 = before;
        s.y2 = n >= 2 ? before : s.y1;
        s.x1 = last;
        s.y1 = last;
    };
    follow(left, inLeft);
    follow(right, inRight);
}

void ResonancePeak::run(int32_t n, const float* inLeft, const float* inRight, float* outLeft, float* outRight)
{
    Lanes lanes(coefficients, left, right);
    for (int32_t i = 0; i < n; ++i)
        Narrow(lanes.step(Widen(inLeft[i], inRight[i])), outLeft[i], outRight[i]);
    lanes.store(left, right);
}

void ResonancePeak::processStereoBlock(int32_t n, float* const* source, float* const* destination)
{
    if (n <= 0)
        return;
    if (coefficients.unity)
    {
        pass(n, source[0], source[1]);
        CopyChannel(source[0], destination[0], n);
        CopyChannel(source[1], destination[1], n);
        return;
    }
    run(n, source[0], source[1], destination[0], destination[1]);
}

// The two peaks' recursions in one loop, so that they overlap in time.
template <typename Frame>
void ResonancePeak::RunBoth(ResonancePeak& a, ResonancePeak& b, int32_t n, Frame frame)
{
    Lanes la(a.coefficients, a.left, a.right);
    Lanes lb(b.coefficients, b.left, b.right);
    for (int32_t i = 0; i < n; ++i)
        frame(i, la, lb);
    la.store(a.left, a.right);
    lb.store(b.left, b.right);
}

void ResonancePeak::processStereoBlockSeries(ResonancePeak& first, ResonancePeak& second, int32_t n,
                                             float* const* source, float* const* destination)
{
    if (n <= 0)
        return;
    if (first.coefficients.unity || second.coefficients.unity)
    {
        first.processStereoBlock(n, source, destination);
        second.processStereoBlock(n, destination, destination);
        return;
    }
    const float* inLeft = source[0];
    const float* inRight = source[1];
    float* outLeft = destination[0];
    float* outRight = destination[1];
    RunBoth(first, second, n,
            [&](int32_t i, Lanes& a, Lanes& b)
            {
                float l, r;
                Narrow(a.step(Widen(inLeft[i], inRight[i])), l, r);
                Narrow(b.step(Widen(l, r)), outLeft[i], outRight[i]);
            });
}

void ResonancePeak::processStereoBlocksSideBySide(ResonancePeak& a, float* const* channelsA, ResonancePeak& b,
                                                  float* const* channelsB, int32_t n)
{
    if (n <= 0)
        return;
    if (a.coefficients.unity || b.coefficients.unity)
    {
        a.processStereoBlock(n, channelsA, channelsA);
        b.processStereoBlock(n, channelsB, channelsB);
        return;
    }
    float* aL = channelsA[0];
    float* aR = channelsA[1];
    float* bL = channelsB[0];
    float* bR = channelsB[1];
    RunBoth(a, b, n,
            [&](int32_t i, Lanes& la, Lanes& lb)
            {
                Narrow(la.step(Widen(aL[i], aR[i])), aL[i], aR[i]);
                Narrow(lb.step(Widen(bL[i], bR[i])), bL[i], bR[i]);
            });
}

} // namespace DSP
