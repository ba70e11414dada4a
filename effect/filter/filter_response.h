#pragma once
// Frequency response of a cascade of second-order sections given as five coefficient
// arrays and a section count S; section k is
// (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2). Frequencies are in Hz (with a sample
// rate) or angles w in radians per sample, z = e^(jw). All output arrays are the caller's,
// n entries each. These serve the filter curve displays and the band tools; nothing here
// changes a filter, allocates or keeps state.

#include "effect/filter/complex.h"

#include <cstdint>

namespace DSP
{

// dB[i] += 20 log10 |H| at f[i] Hz; afterwards every dB[i] below -200 becomes -200.
void addMagnitudeResponseDb(const double* b0, const double* b1, const double* b2, const double* a1,
                            const double* a2, int32_t sections, const double* frequencies, double* dB,
                            int32_t n, double sampleRate);

// |H| (or 20 log10 |H| when inDb) into out, or accumulated into it (dB added, linear
// multiplied); dB values are limited to at least -200 afterwards.
void magnitudeResponse(const double* b0, const double* b1, const double* b2, const double* a1,
                       const double* a2, int32_t sections, const double* angles, double* out, int32_t n,
                       bool inDb, bool accumulate);

// mode 0: out := H; mode 1: out *= H; mode 2: out += H; any other mode does nothing.
void complexResponse(int32_t mode, int32_t n, const double* b0, const double* b1, const double* b2,
                     const double* a1, const double* a2, int32_t sections, const double* angles,
                     Complex* out);
void multiplyComplexResponse(Complex* out, const double* b0, const double* b1, const double* b2,
                             const double* a1, const double* a2, int32_t sections, const double* angles,
                             int32_t n);
void addComplexResponse(Complex* out, const double* b0, const double* b1, const double* b2, const double* a1,
                        const double* a2, int32_t sections, const double* angles, int32_t n);

void cascadeResponseAt(Complex& out, int32_t sections, const double* b0, const double* b1, const double* b2,
                       const double* a1, const double* a2, const Complex& z);
// The section's response at z, plus 1e-19 on the real part.
Complex sectionResponseAt(double b0, double b1, double b2, double a1, double a2, const Complex& z);
// |H(e^jw)| of one section from the closed form.
double sectionMagnitudeAt(double b0, double b1, double b2, double a1, double a2, double w);
// The same with cos 2w taken as 2 cos^2 w - 1, plus 1e-19.
double sectionMagnitudeAtWithFloor(double w, double b0, double b1, double b2, double a1, double a2);
// With inDb the magnitudes are floored at 1e-10 (-200 dB) before the logarithm.
void sectionMagnitudes(double b0, double b1, double b2, double a1, double a2, const double* angles,
                       double* out, int32_t n, bool inDb);

void magnitudesOf(const Complex* in, double* out, int32_t n);
void phasesOf(const Complex* in, double* out, int32_t n);
void toDecibels(double* values, int32_t n, double floor);
// dB[i] := -100 wherever f[i] lies above half the sample rate.
void muteAboveNyquist(double* dB, const double* frequencies, int32_t n, double sampleRate);

} // namespace DSP
