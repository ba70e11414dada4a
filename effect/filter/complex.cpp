/*
 * Element-by-element loops over the caller's arrays, plus one polynomial product; no state is kept
 * between calls, and a count of zero or less writes nothing.
 */
#include "effect/filter/complex.h"

namespace DSP
{

void ComplexArrayFill(Complex* x, int32_t n, const Complex& value)
{
    for (int32_t i = 0; i < n; ++i)
        x[i] = value;
}

void ComplexArraySubtract(const Complex* a, const Complex* b, Complex* out, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        out[i] = ComplexSubtract(a[i], b[i]);
}

void ComplexArrayMultiply(const Complex* a, const Complex* b, Complex* out, int32_t n)
{
    // Each product is complete before it is stored, so out may be a or b itself.
    for (int32_t i = 0; i < n; ++i)
        out[i] = ComplexMultiply(a[i], b[i]);
}

void RealArrayAdd(const double* a, const double* b, double* out, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        out[i] = a[i] + b[i];
}

void RealArrayMultiply(const double* a, const double* b, double* out, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        out[i] = a[i] * b[i];
}

void RealArrayScale(double* x, int32_t n, double factor)
{
    for (int32_t i = 0; i < n; ++i)
        x[i] *= factor;
}

void RealArrayCopy(const double* src, double* dst, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        dst[i] = src[i];
}

void RealArrayClamp(double* x, int32_t n, double low, double high)
{
    for (int32_t i = 0; i < n; ++i)
    {
        if (x[i] < low)
            x[i] = low;
        else if (x[i] > high)
            x[i] = high;
    }
}

void MultiplyByQuadratic(const double* in, int32_t n, const double* k, double* out)
{
    // Without this return, n = 0 would still clear two entries of out.
    if (n <= 0)
        return;
    // The sums below build up in out, so it must not overlap in or k: clearing it would wipe them
    // before they are read.
    for (int32_t i = 0; i < n + 2; ++i)
        out[i] = 0.0;
    // With in = {1, 2} and k = {1, 3, 1}, out becomes {1, 5, 7, 2}; the 5 is 1 * 3 + 2 * 1.
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < 3; ++j)
            out[i + j] += in[i] * k[j];
}

} // namespace DSP
