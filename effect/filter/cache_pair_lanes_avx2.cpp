// The AVX2 kernel of the cache pairs' lane runs: two sections of both channels per vector.
// This file alone is compiled for AVX2 (see CMakeLists.txt); it is entered only where the
// processor and the system support it. It includes no header of ours with code in it, and its
// templates have internal linkage, so nothing compiled here can stand in for code of another
// file on a processor without AVX2.

#include "effect/filter/cache_pair_kernels.h"

#include <immintrin.h>

namespace DSP
{
namespace lanes
{
namespace
{

struct Avx2
{
    using V = __m256d;
    static constexpr int32_t kSections = 2;

    static V Add(V a, V b) { return _mm256_add_pd(a, b); }
    static V Sub(V a, V b) { return _mm256_sub_pd(a, b); }
    static V Mul(V a, V b) { return _mm256_mul_pd(a, b); }
    static V Splat(double v) { return _mm256_set1_pd(v); }

    // A field of two sections, [left, right] each: the first in the low half.
    static V Gather(const double* first, const double* second)
    {
        return _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(first)), _mm_loadu_pd(second), 1);
    }
    static void Scatter(V v, double* first, double* second)
    {
        _mm_storeu_pd(first, _mm256_castpd256_pd128(v));
        _mm_storeu_pd(second, _mm256_extractf128_pd(v, 1));
    }

    static V Join(__m128d x, __m128d wrapped)
    {
        return _mm256_insertf128_pd(_mm256_castpd128_pd256(x), wrapped, 1);
    }
    static __m128d Low(V v) { return _mm256_castpd256_pd128(v); }
    static __m128d High(V v) { return _mm256_extractf128_pd(v, 1); }
    static V Narrow(V v, bool first, bool second)
    {
        const V rounded = _mm256_cvtps_pd(_mm256_cvtpd_ps(v));
        if (first && second)
            return rounded;
        return first ? _mm256_blend_pd(v, rounded, 0x3) : _mm256_blend_pd(v, rounded, 0xC);
    }
    static V Offsets(bool first, bool second)
    {
        const double a = first ? 1e-19 : -0.0;
        const double b = second ? 1e-19 : -0.0;
        return _mm256_set_pd(b, b, a, a);
    }
    static V Halves(double first, double second) { return _mm256_set_pd(second, second, first, first); }
    static V Active(V s, V n)
    {
        return _mm256_and_pd(_mm256_cmp_pd(s, _mm256_setzero_pd(), _CMP_GE_OQ),
                             _mm256_cmp_pd(s, n, _CMP_LT_OQ));
    }
    static V Select(V m, V a, V b) { return _mm256_blendv_pd(b, a, m); }
    static V Mask(const int64_t* bits)
    {
        return _mm256_castsi256_pd(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(bits)));
    }
};

} // namespace
} // namespace lanes
} // namespace DSP

#include "effect/filter/cache_pair_wavefront.h"

void DSP::lanes::RunAvx2(Chain& chain, int32_t n, const float* inLeft, const float* inRight, float* outLeft,
                         float* outRight)
{
    RunChain<Avx2>(chain, n, inLeft, inRight, outLeft, outRight);
}
