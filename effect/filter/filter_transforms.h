#pragma once
// The two steps between an analog prototype and digital sections: a frequency transform
// of the prototype's roots in the s-plane to the wanted response type at pre-warped edge
// frequencies (rad/s), then the bilinear transform to the z-plane.
//
// Input lists hold N roots with each conjugate pair adjacent and, for odd N, the real root
// last; a zero at infinity is (+inf, 0) (a part equal to +/-inf counts as infinite).
// Every output array is the caller's, distinct from the inputs, with room for the entries
// written: N for the one-edge transforms, 2N for the band transforms. Pure functions.

#include "effect/filter/complex.h"

#include <cstdint>

namespace DSP
{

void LowPassTransform(const Complex* poles, const Complex* zeros, int32_t n, double omega, Complex* outPoles,
                      Complex* outZeros);
void HighPassTransform(const Complex* poles, const Complex* zeros, int32_t n, double omega, Complex* outPoles,
                       Complex* outZeros);
// Poles and zeros exchange places.
void HighShelfTransform(const Complex* poles, const Complex* zeros, int32_t n, double omega,
                        Complex* outPoles, Complex* outZeros);
void BandPassTransform(const Complex* poles, const Complex* zeros, int32_t n, double omegaLow,
                       double omegaHigh, Complex* outPoles, Complex* outZeros);
void BandStopTransform(const Complex* poles, const Complex* zeros, int32_t n, double omegaLow,
                       double omegaHigh, Complex* outPoles, Complex* outZeros);
// In place; zeros at infinity land at z = -1.
void BilinearTransform(Complex* poles, int32_t poleCount, Complex* zeros, int32_t zeroCount,
                       double sampleRate);

} // namespace DSP
