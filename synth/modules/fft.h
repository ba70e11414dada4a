#pragma once
// Single-precision real FFT of a power-of-two length, used only while the band-limited tables are
// built (never on the audio thread).
//
// Spectrum layout of N samples (N >= 2), X[k] = sum x[n] e^(-2 pi i k n / N):
//   [0] Re X[0], [k] Re X[k] (1 <= k < N/2), [N/2] Re X[N/2], [N/2 + k] -Im X[k] (1 <= k < N/2).
// The imaginary parts are stored negated, so the layout holds the parts of sum x[n] e^(+2 pi i k n / N).
// For N = 1 the single value is x[0]. Neither direction scales: Inverse(Forward(x)) = N x.
//
// The first three butterfly stages run as two merged passes, the later ones read a cosine table,
// and a bit-reversal table replaces the reordering pass; the bits of the results depend on that
// order of operations, which the tables built from it rely on.
//
// A length that is not a power of two from 1 to 2^30 makes an empty object whose transforms do
// nothing. One object serves one thread: its scratch buffer makes concurrent transforms unsafe.

#include <cstdint>
#include <vector>

namespace OSVEL
{

class Fft
{
public:
    explicit Fft(double length);

    // `in` holds N samples and is only read; `out` (a different array) gets the spectrum layout.
    void Forward(float* out, const float* in);
    // `in` holds a spectrum layout and keeps its contents, so one spectrum may be transformed back
    // several times; `out` (a different array) gets N times the signal.
    void Inverse(const float* in, float* out);

    // N, or 0 for an empty object.
    int32_t length() const { return length_; }
    int32_t bitCount() const { return bitCount_; }

private:
    // Handles an empty object and the lengths 1 and 2; false for the others.
    bool TransformedAsTrivial(float* out, const float* in) const;
    void ForwardPasses(float* out, const float* in);
    void InversePasses(const float* in, float* out);

    std::vector<int32_t> bitReverse_;
    // One sub-table per pass p = 3 .. bitCount - 1: cos(i pi / 2L), i < L = 2^(p-1), from index L - 4.
    std::vector<float> cosineTable_;
    float sqrt2Half_ = 0.0f;
    int32_t length_ = 0;
    int32_t bitCount_ = 0;
    std::vector<float> scratch_;
};

} // namespace OSVEL
