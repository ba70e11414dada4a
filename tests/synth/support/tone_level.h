#pragma once
// Levels of sine tones in rendered audio, for the filter and engine tests: the amplitude of
// one frequency found by correlating with a sine and a cosine over whole cycles.

#include <cmath>
#include <cstddef>
#include <vector>

namespace synthtest
{

// Sample k of a sine of amplitude a and frequency f at rate.
inline float Sine(double a, double f, double rate, int64_t k)
{
    return static_cast<float>(a * std::sin(2.0 * std::acos(-1.0) * f * static_cast<double>(k) / rate));
}

// The amplitude of frequency f in y[from ...], over the most whole cycles that fit.
inline double ToneAmplitude(const std::vector<float>& y, double f, double rate, size_t from)
{
    const double cycle = rate / f;
    const auto cycles = static_cast<size_t>(static_cast<double>(y.size() - from) / cycle);
    const auto n = static_cast<size_t>(static_cast<double>(cycles) * cycle);
    double s = 0.0, c = 0.0;
    const double w = 2.0 * std::acos(-1.0) * f / rate;
    for (size_t k = from; k < from + n; ++k)
    {
        s += y[k] * std::sin(w * static_cast<double>(k));
        c += y[k] * std::cos(w * static_cast<double>(k));
    }
    return 2.0 * std::sqrt(s * s + c * c) / static_cast<double>(n);
}

inline double Decibels(double ratio)
{
    return 20.0 * std::log10(ratio);
}

} // namespace synthtest
