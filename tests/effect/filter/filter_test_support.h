#pragma once
// Small helpers shared by the filter tests: a designed cascade and its response.

#include "effect/filter/filter_designer.h"
#include "effect/filter/filter_response.h"

#include <cmath>
#include <complex>
#include <functional>
#include <random>
#include <vector>

namespace FilterTest
{

struct Sections
{
    double b0[DSP::FilterDesigner::kMaxSections];
    double b1[DSP::FilterDesigner::kMaxSections];
    double b2[DSP::FilterDesigner::kMaxSections];
    double a1[DSP::FilterDesigner::kMaxSections];
    double a2[DSP::FilterDesigner::kMaxSections];
    int count = 0;
};

inline Sections Design(DSP::FilterDesigner& designer)
{
    Sections s;
    s.count = designer.getSectionCount();
    designer.design(s.b0, s.b1, s.b2, s.a1, s.a2);
    return s;
}

inline double ResponseDb(const Sections& s, double f, double fs)
{
    double dB = 0.0;
    DSP::addMagnitudeResponseDb(s.b0, s.b1, s.b2, s.a1, s.a2, s.count, &f, &dB, 1, fs);
    return dB;
}

// The same in extended precision, straight from the coefficients: in a stopband near 0 Hz
// the double evaluation of (1 - z^-1)^2 cancels and would hide the design's own accuracy.
inline double PreciseResponseDb(const Sections& s, double f, double fs)
{
    using C = std::complex<long double>;
    const long double w = 2.0L * 3.141592653589793238462643383279503L * f / fs;
    const C z1 = std::polar(1.0L, -w);
    const C z2 = z1 * z1;
    C h = 1.0L;
    for (int k = 0; k < s.count; ++k)
    {
        const long double b0 = s.b0[k], b1 = s.b1[k], b2 = s.b2[k], a1 = s.a1[k], a2 = s.a2[k];
        h *= (b0 + b1 * z1 + b2 * z2) / (1.0L + a1 * z1 + a2 * z2);
    }
    return static_cast<double>(20.0L * std::log10(std::abs(h)));
}

// The largest value of f on [lo, hi]: a dense scan, then a golden-section refinement
// around the best sample (the extremum of a smooth response, or an end of the range).
inline double MaximumOn(const std::function<double(double)>& f, double lo, double hi, int samples = 4000)
{
    int best = 0;
    double bestValue = f(lo);
    for (int i = 1; i <= samples; ++i)
    {
        const double v = f(lo + (hi - lo) * i / samples);
        if (v > bestValue)
        {
            bestValue = v;
            best = i;
        }
    }
    double a = lo + (hi - lo) * (best > 0 ? best - 1 : 0) / samples;
    double b = lo + (hi - lo) * (best < samples ? best + 1 : samples) / samples;
    const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
    for (int i = 0; i < 100 && b - a > 1e-12 * (1.0 + std::fabs(a)); ++i)
    {
        const double c = b - ratio * (b - a);
        const double d = a + ratio * (b - a);
        if (f(c) > f(d))
            b = d;
        else
            a = c;
    }
    const double refined = f((a + b) / 2);
    return refined > bestValue ? refined : bestValue;
}

inline double MinimumOn(const std::function<double(double)>& f, double lo, double hi, int samples = 4000)
{
    return -MaximumOn([&f](double x) { return -f(x); }, lo, hi, samples);
}

// n uniform values in [-1, 1), the same for the same seed.
template <typename T> std::vector<T> Noise(int n, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<T> uniform(-1, 1);
    std::vector<T> v(n);
    for (T& x : v)
        x = uniform(random);
    return v;
}

} // namespace FilterTest
