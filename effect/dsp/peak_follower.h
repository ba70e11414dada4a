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

// Two followers that take the same input, stepped together over a block with their values in
// two lanes of a vector register: the results of their own steps, bit for bit (each lane performs
// the scalar operations). The direction is chosen without a branch (on noise it changes from
// sample to sample, and every wrong guess would cost more than the choice), and neither value
// leaves the register between steps.
class PeakFollowerPairRun
{
public:
    PeakFollowerPairRun(const PeakFollower& first, const PeakFollower& second)
        : value(_mm_setr_ps(first.value, second.value, 0.0f, 0.0f)),
          rise(_mm_setr_ps(first.rise, second.rise, 0.0f, 0.0f)),
          fall(_mm_setr_ps(first.fall, second.fall, 0.0f, 0.0f))
    {
    }

    void step(float input)
    {
        const __m128 x = _mm_set1_ps(input);
        const __m128 above = _mm_cmpgt_ps(x, value);
        const __m128 coefficient = _mm_or_ps(_mm_and_ps(above, rise), _mm_andnot_ps(above, fall));
        const __m128 moved = _mm_add_ps(value, _mm_mul_ps(_mm_sub_ps(x, value), coefficient));
        const __m128 visible = _mm_cmpge_ps(moved, _mm_set1_ps(PeakFollower::kOffsetInvisible));
        if ((_mm_movemask_ps(visible) & 3) == 3)
            value = moved;
        else
            value = _mm_setr_ps(PeakFollower::WithOffset(Lane(moved, 0)),
                                PeakFollower::WithOffset(Lane(moved, 1)), 0.0f, 0.0f);
    }

    float first() const { return Lane(value, 0); }
    float second() const { return Lane(value, 1); }

private:
    static float Lane(__m128 v, int lane)
    {
        alignas(16) float lanes[4];
        _mm_store_ps(lanes, v);
        return lanes[lane];
    }

    __m128 value;
    __m128 rise;
    __m128 fall;
};

} // namespace DSP
