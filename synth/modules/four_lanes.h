#pragma once
// Four single-precision lanes processed together: the effects that run left and right (or two
// passes of two channels) through one chain keep them side by side. Every operation is the plain
// IEEE single-precision operation lane by lane, so a lane gives exactly what the scalar code
// would.

#include <cstdint>
#include <xmmintrin.h>

namespace OSVEL
{

struct Lanes4
{
    __m128 v;

    static Lanes4 Fill(float x) { return {_mm_set1_ps(x)}; }
    static Lanes4 Zero() { return {_mm_setzero_ps()}; }
    // Lane 0 first.
    static Lanes4 Of(float l0, float l1, float l2, float l3) { return {_mm_setr_ps(l0, l1, l2, l3)}; }

    float Lane(int32_t i) const
    {
        alignas(16) float lanes[4];
        _mm_store_ps(lanes, v);
        return lanes[i];
    }
    void Store(float* lanes) const { _mm_storeu_ps(lanes, v); }
    static Lanes4 Load(const float* lanes) { return {_mm_loadu_ps(lanes)}; }
    // Lanes 0 and 1 trade places, and so do lanes 2 and 3.
    Lanes4 SwapPairs() const { return {_mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 3, 0, 1))}; }
};

inline Lanes4 operator+(Lanes4 a, Lanes4 b)
{
    return {_mm_add_ps(a.v, b.v)};
}
inline Lanes4 operator-(Lanes4 a, Lanes4 b)
{
    return {_mm_sub_ps(a.v, b.v)};
}
inline Lanes4 operator*(Lanes4 a, Lanes4 b)
{
    return {_mm_mul_ps(a.v, b.v)};
}
inline Lanes4 operator/(Lanes4 a, Lanes4 b)
{
    return {_mm_div_ps(a.v, b.v)};
}
inline Lanes4 Min(Lanes4 a, Lanes4 b)
{
    return {_mm_min_ps(a.v, b.v)};
}
inline Lanes4 Max(Lanes4 a, Lanes4 b)
{
    return {_mm_max_ps(a.v, b.v)};
}
inline Lanes4 Abs(Lanes4 a)
{
    return {_mm_andnot_ps(_mm_set1_ps(-0.0f), a.v)};
}

} // namespace OSVEL
