#pragma once
// Stereo test signals and block runners shared by the FX module tests.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace fxtest
{

struct Stereo
{
    Stereo() = default;
    Stereo(size_t n, float l, float r) : left(n, l), right(n, r) {}
    explicit Stereo(size_t n, float v = 0.0f) : left(n, v), right(n, v) {}
    size_t size() const { return left.size(); }
    void append(const Stereo& other)
    {
        left.insert(left.end(), other.left.begin(), other.left.end());
        right.insert(right.end(), other.right.begin(), other.right.end());
    }
    std::vector<float> left, right;
};

enum class Signal
{
    Silence,
    Noise,  // full-scale uniform noise, independent channels
    DcStep, // 0 for a quarter of the frames, then 1.0
    Square, // 0 dBFS square wave at 441 Hz (at 44.1 kHz)
};

inline const char* SignalName(Signal s)
{
    switch (s)
    {
    case Signal::Silence:
        return "silence";
    case Signal::Noise:
        return "noise";
    case Signal::DcStep:
        return "dc step";
    case Signal::Square:
        return "square";
    }
    return "";
}

inline Stereo MakeSignal(Signal kind, size_t n, uint32_t seed = 7)
{
    Stereo s(n);
    std::mt19937 engine(seed);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    for (size_t i = 0; i < n; ++i)
    {
        float l = 0.0f, r = 0.0f;
        switch (kind)
        {
        case Signal::Silence:
            break;
        case Signal::Noise:
            l = uniform(engine);
            r = uniform(engine);
            break;
        case Signal::DcStep:
            l = r = i >= n / 4 ? 1.0f : 0.0f;
            break;
        case Signal::Square:
            l = r = (i / 50) % 2 == 0 ? 1.0f : -1.0f;
            break;
        }
        s.left[i] = l;
        s.right[i] = r;
    }
    return s;
}

// Runs process(left, right, frames) over the signal in blocks of the given length.
inline void RunBlocks(Stereo& s, int32_t block, const std::function<void(float*, float*, int32_t)>& process)
{
    const int32_t n = static_cast<int32_t>(s.size());
    for (int32_t done = 0; done < n; done += block)
        process(s.left.data() + done, s.right.data() + done, std::min(block, n - done));
}

// Empty when every sample is finite and not subnormal; otherwise where the first is not.
inline std::string FirstBadSample(const Stereo& s)
{
    for (size_t i = 0; i < s.size(); ++i)
        for (float v : {s.left[i], s.right[i]})
        {
            const int c = std::fpclassify(v);
            if (c == FP_NAN || c == FP_INFINITE || c == FP_SUBNORMAL)
                return "frame " + std::to_string(i) + " value " + std::to_string(v);
        }
    return "";
}

inline float PeakOf(const std::vector<float>& v, size_t from = 0, size_t to = SIZE_MAX)
{
    float peak = 0.0f;
    for (size_t i = from; i < std::min(to, v.size()); ++i)
        peak = std::max(peak, std::fabs(v[i]));
    return peak;
}

inline double Decibels(double x)
{
    return 20.0 * std::log10(x);
}

} // namespace fxtest
