#pragma once
// A linear glide of one value over a fixed number of samples, as the portamento module moves
// a voice's pitch and velocity. A ramp of length L reaches its target after L steps and rests
// there from step L + 1 on, when it also stops counting as active.

#include <cstdint>

namespace OSVEL
{

struct ValueRamp
{
    // Starts a glide at v towards the target it has.
    void StartFrom(float v)
    {
        start = v;
        active = true;
        current = start;
        remaining = WholeSteps(length);
        step = (target - start) / length;
    }
    // Glides from where it is now to v.
    void GlideTo(float v)
    {
        target = v;
        active = true;
        step = (v - current) / length;
        remaining = WholeSteps(length);
    }
    // A new length: a running glide keeps its target and goes on at the new speed.
    void SetLength(float l)
    {
        length = l;
        active = true;
        remaining = WholeSteps(l);
        step = (target - current) / l;
    }
    // The value of the next sample.
    float Step()
    {
        const int32_t r = remaining;
        if (r < 1)
        {
            active = false;
            step = 0.0f;
            current = target;
        }
        else
        {
            remaining = r - 1;
        }
        current += step;
        return current;
    }

    // The whole part of a length; lengths beyond any glide (or not a number) saturate.
    static int32_t WholeSteps(float l)
    {
        if (!(l < 2.0e9f))
            return l > 0.0f ? 2000000000 : 0;
        return l >= 1.0f ? static_cast<int32_t>(l) : 0;
    }

    float current = 0.0f;
    float length = 10.0f;
    float start = 0.0f;
    float target = 0.0f;
    float step = 0.0f;
    int32_t remaining = 10;
    bool active = true;
};

} // namespace OSVEL
