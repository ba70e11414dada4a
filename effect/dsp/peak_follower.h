#pragma once
// A one-pole follower with separate coefficients for rising and falling input, used inside the
// FX modules. Every step adds 1e-19, which keeps the state out of denormal numbers.

#include <xmmintrin.h>

namespace DSP
{

struct PeakFollower
{
    static constexpr float kOffsetInvisible = 0x1p-38f;

    // A coefficient is kept within 0 .. 1, so the follower can never run away from its input;
    // a NaN coefficient leaves the old one.
    void setRise(float coefficient);
    void setFall(float coefficient);
    // Moves toward x by rise (x above the value) or fall (ties included); returns the new value.
    float step(float x)
    {
        const float moved = x > value ? value + (x - value) * rise : value + (x - value) * fall;
        value = WithOffset(moved);
        return value;
    }

    // moved + 1e-19, the sum in double rounded back to float. From 2^-38 on, half a float step
    // is more than 1e-19, so the rounding gives back exactly moved: that detour, which would
    // lengthen every step's wait on the one before, is taken only below.
    static float WithOffset(float moved)
    {
        return moved >= kOffsetInvisible ? moved : static_cast<float>(static_cast<double>(moved) + 1e-19);
    }

    float value = 0.0f;
    float rise = 0.5f;
    float fall = 0.5f;
};

// A follower's steps over a block with its value held in a vector register: the results of
// step, bit for bit. The direction is chosen without a branch (on noise it changes from sample
// to sample, and every wrong guess would cost more than the choice) and without the moves
// between register files that a scalar value costs on every step.
class PeakFollowerRun
{
public:
    explicit PeakFollowerRun(const PeakFollower& follower)
        : value(_mm_set1_ps(follower.value)), rise(_mm_set1_ps(follower.rise)),
          fall(_mm_set1_ps(follower.fall))
    {
    }

    // x: the input in every lane.
    void step(__m128 x)
    {
        const __m128 above = _mm_cmpgt_ps(x, value);
        const __m128 coefficient = _mm_or_ps(_mm_and_ps(above, rise), _mm_andnot_ps(above, fall));
        const __m128 moved = _mm_add_ss(value, _mm_mul_ss(_mm_sub_ss(x, value), coefficient));
        if (_mm_cvtss_f32(moved) >= PeakFollower::kOffsetInvisible)
            value = moved;
        else
            value = _mm_set1_ps(PeakFollower::WithOffset(_mm_cvtss_f32(moved)));
    }

    float get() const { return _mm_cvtss_f32(value); }

private:
    __m128 value;
    __m128 rise;
    __m128 fall;
};

} // namespace DSP
