#pragma once
// The envelopes' segment curve: 129 points, entry j = (e^((128 - j)/64) - 1) / (e^2 - 1), from 1.0
// at 0 to 0.0 at 128, falling steeply first and flattening towards the end. The attack plays it as
// 1 - L(pos), decay and release as L(pos). Built once per process by the first call (while a graph
// is built) and never rewritten, so every thread reads it without a lock.

#include <cstdint>

namespace OSVEL
{

constexpr int32_t kEnvelopeCurvePoints = 128;

// kEnvelopeCurvePoints + 1 entries.
const float* EnvelopeCurveTable();

// The curve at position 0 <= pos < 128, interpolated linearly between its points.
inline float ReadEnvelopeCurve(const float* curve, float pos)
{
    const int32_t i = static_cast<int32_t>(pos);
    return curve[i] + (curve[i + 1] - curve[i]) * (pos - static_cast<float>(i));
}

} // namespace OSVEL
