#pragma once
// The LFOs' generators beside the wave tables: sample-and-hold noise, linearly interpolated
// random noise (both drawing a new value every period samples from the engine's noise state)
// and a Lorenz attractor. Plain values, stepped by the audio thread.

#include "synth/modules/noise_state.h"

#include <cstdint>

namespace OSVEL
{

// The clock both noise generators share: a new value every period samples, period =
// trunc(sampleRate / 2 / rate), at least 1.
struct LfoNoiseClock
{
    // A counter beyond the new period is brought down to it, so a faster rate acts at once.
    void SetRate(float rate);
    // Uniform in -1 ... 1 from the next noise state.
    static float Draw(NoiseState& noise) { return static_cast<float>(noise.Next()) * 1.1920929e-7f - 1.0f; }

    float sampleRate = 44100.0f;
    int32_t counter = 0;
    int32_t period = 1000;
};

struct LfoSampleHold : LfoNoiseClock
{
    float Next(NoiseState& noise)
    {
        if (--counter < 1)
        {
            held = Draw(noise);
            counter = period;
        }
        return held;
    }
    float held = 0.0f;
};

// Ramps from the current value to each new one over the period, arriving just as the next
// one is drawn.
struct LfoRandomRamp : LfoNoiseClock
{
    float Next(NoiseState& noise)
    {
        if (--counter < 1)
        {
            counter = period;
            slope = (Draw(noise) - current) / static_cast<float>(period);
        }
        current += slope;
        return current;
    }
    float slope = 0.0f;
    float current = 0.0f;
};

// The Lorenz system stepped by explicit Euler; its rate sets the step and is capped at
// sampleRate x 0.011337869 (500 Hz at 44.1 kHz), where the steps stay stable.
struct LorenzGenerator
{
    void Init(float engineRate);
    void SetRate(float rate);
    float Next()
    {
        dx = sigma * (y - x);
        dy = (rho - z) * x - y;
        dz = x * y - beta * z;
        x += h * dx;
        y += h * dy;
        z += h * dz;
        return x;
    }

    float dx = 0.0f, dy = 0.0f, dz = 0.0f;
    float h = 0.0f;
    float rate = 440.0f;
    float x = 1.0f, y = 1.0f, z = 1.0f;
    float sigma = 10.0f, rho = 28.0f, beta = 2.666f;
    float sampleRate = 44100.0f;
    float maximumRate = 500.0f;
};

} // namespace OSVEL
