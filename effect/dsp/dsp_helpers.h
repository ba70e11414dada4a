#pragma once
// Small conversions beside the DSP library: decibels to gain, tempo to rate, the factors
// of the tempo-locked note divisions, a linear-interpolation resampler for float tables,
// and the creation of an empty file. No state; any thread.

#include <cstdint>

namespace DSP
{

// DecibelsToGain (numeric_helpers.h), writing the gain through a pointer.
void DecibelsToGain(float dB, float* gain);

// x / (beats * 60 / tempo), formed as (60 / tempo) * beats first: with x = 1 the frequency
// in Hz of one cycle of that many beats.
double TempoRate(double x, double beats, double tempo);

// Dotted and triplet note factors, in single precision.
inline float ThreeHalves(float x)
{
    return x * 1.5f;
}
inline float TwoThirds(float x)
{
    return x * 0.6666667f;
}

// Stretches or squeezes sourceCount values onto destinationCount by linear interpolation,
// the position stepping by sourceCount / destinationCount; past the last source value the
// last one holds. No source gives silence; no destination count writes nothing.
void ResampleLinear(const float* source, int32_t sourceCount, float* destination, int32_t destinationCount);

constexpr int32_t kEmptyFilePathSize = 512;

// Copies a path shorter than kEmptyFilePathSize bytes into buffer (kEmptyFilePathSize bytes)
// and creates that file empty, truncating it if it exists. A longer or null path changes
// nothing. True when the file now exists and is empty.
bool CreateEmptyFile(const char* path, char* buffer);

} // namespace DSP
