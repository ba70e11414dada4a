#pragma once
// In-place single-precision FFT routines for power-of-two lengths.
//
// Sign and scaling: every forward transform computes X(k) = (1/n) sum x(t) e^(-j 2 pi t k / n),
// every inverse x(t) = sum X(k) e^(+j 2 pi t k / n), so a forward/inverse pair needs no extra scaling.
// n is the number of real samples of the real routines, N the number of complex points of the
// complex ones; complex data are interleaved (re, im) pairs.
//
// Real spectrum layouts for n samples:
//   split:  x[0] = Re X(0), x[k] = Re X(k) (k = 1 .. n/2), x[n - k] = Im X(k) (k = 1 .. n/2 - 1)
//   packed: pair 0 = (Re X(0), Re X(n/2)), pair k = (Re X(k), Im X(k)) (k = 1 .. n/2 - 1)
//
// Twiddle factors are computed on the fly from single-precision angles; where a routine steps its
// angle by repeated addition it does so on purpose, and the last bits of its results depend on it.
//
// Every routine refuses a length that is not a power of two or below its minimum (and a null
// array) by returning false with the array untouched. The real routines need n >= 4, except
// RealFft, which takes n >= 2; the complex routines take N >= 1. The re-laying routines also
// return false, before touching the array, when their temporary array cannot be allocated.
//
// No shared state: any thread may run any routine on its own array. Only the re-laying routines
// (the *Packed ones) allocate, so only the others belong on the audio thread.

namespace DSP
{

// Real transforms, split layout.
bool RealFft(float* x, int n);
bool RealFftSplitRadix(float* x, int n);
// Unscaled inverse of the split layout: exactly undoes RealFft.
bool RealIfftSplitRadix(float* x, int n);

// Real transforms, packed layout.
bool RealFftPacked(float* x, int n);
bool RealFftSplitRadixPacked(float* x, int n);
// Pair 0 as in the packed layout; pair i (1 .. n/2 - 1) holds bin FactorOrderIndex(i, n/2).
bool RealFftFactored(float* x, int n);
bool RealFftFactoredPacked(float* x, int n);
// Through an n/2-point complex transform; RealIfftViaComplex exactly undoes it.
bool RealFftViaComplex(float* x, int n);
bool RealIfftViaComplex(float* x, int n);

// Complex transforms of N pairs, natural order: forward scaled 1/N, inverse unscaled.
bool ComplexFft(float* x, int N);
bool ComplexIfft(float* x, int N);

// Swaps pairs i and j where j is i with its log2(N) bits reversed.
bool BitReverseComplex(int N, float* x);
// i with its low log2(n) bits reversed; -1 unless n is a power of two and 0 <= i < n.
int BitReverseIndex(int i, int n);
// The bin held by pair i (1 .. N - 1) of RealFftFactored for N = n/2; -1 for any other i or an N
// that is not a power of two of at least 2.
int FactorOrderIndex(int i, int N);

// Unscaled radix-2 passes over N pairs: decimation in frequency takes natural order and leaves
// bit-reversed order (forward sign); decimation in time takes bit-reversed order and leaves natural
// order (inverse sign).
bool DifPasses(float* x, int N);
bool DitPasses(float* x, int N);

// Turns the M-point complex transform of 2M real samples taken as pairs into their packed spectrum
// (unscaled); RealSplitPre is its inverse, with a factor 1/2.
bool RealSplitPost(float* x, int M);
bool RealSplitPre(float* x, int M);

} // namespace DSP
