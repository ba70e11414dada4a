#pragma once
// A one-pole follower with separate coefficients for rising and falling input, used inside the
// FX modules. Every step adds 1e-19, which keeps the state out of denormal numbers.

namespace DSP
{

struct PeakFollower
{
    // A coefficient is kept within 0 .. 1, so the follower can never run away from its input;
    // a NaN coefficient leaves the old one.
    void setRise(float coefficient);
    void setFall(float coefficient);
    // Moves toward x by rise (x above the value) or fall (ties included); returns the new value.
    float step(float x);

    float value = 0.0f;
    float rise = 0.5f;
    float fall = 0.5f;
};

} // namespace DSP
