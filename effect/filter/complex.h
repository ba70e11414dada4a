#pragma once
// The complex value type of the filter designer and the response display, with its
// arithmetic and a few array and scalar helpers beside it.
//
// Deliberately not std::complex: the designer stores zeros at infinity as (+inf, 0) and
// relies on a real scale keeping them there ((+inf, 0) * r = (+inf, 0)), and on quotients
// and products being formed exactly by the formulas below (full complex products with
// their IEEE signed zeros), so that conjugate pairs stay exact conjugates through the
// transforms. Everything is double precision and allocates nothing.

#include <cmath>
#include <cstdint>

namespace DSP
{

struct Complex
{
    double re;
    double im;

    Complex() : re(0.0), im(0.0) {}
    Complex(double real) : re(real), im(0.0) {}
    Complex(double real, double imag) : re(real), im(imag) {}
};

inline Complex ComplexAdd(const Complex& a, const Complex& b)
{
    return Complex(a.re + b.re, a.im + b.im);
}

inline Complex ComplexSubtract(const Complex& a, const Complex& b)
{
    return Complex(a.re - b.re, a.im - b.im);
}

inline Complex ComplexMultiply(const Complex& a, const Complex& b)
{
    return Complex(a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re);
}

inline Complex ComplexScale(const Complex& a, double r)
{
    return Complex(a.re * r, a.im * r);
}

// No rescaling against overflow: the designer's values stay well inside the range where
// the direct formula is exact enough, and a zero divisor gives the IEEE results.
inline Complex ComplexDivide(const Complex& a, const Complex& b)
{
    const double k = 1.0 / (b.re * b.re + b.im * b.im);
    return Complex((a.re * b.re + a.im * b.im) * k, (a.im * b.re - a.re * b.im) * k);
}

inline Complex RealDivideComplex(double r, const Complex& b)
{
    const double k = r / (b.re * b.re + b.im * b.im);
    return Complex(b.re * k, -b.im * k);
}

inline Complex ComplexConjugate(const Complex& a)
{
    return Complex(a.re, -a.im);
}

inline Complex ComplexReciprocal(const Complex& a)
{
    const double k = 1.0 / (a.re * a.re + a.im * a.im);
    return Complex(a.re * k, -a.im * k);
}

inline Complex operator+(const Complex& a, const Complex& b)
{
    return ComplexAdd(a, b);
}
inline Complex operator+(const Complex& a, double r)
{
    return Complex(a.re + r, a.im);
}
inline Complex operator+(double r, const Complex& a)
{
    return Complex(a.re + r, a.im);
}
inline Complex operator-(const Complex& a, const Complex& b)
{
    return ComplexSubtract(a, b);
}
inline Complex operator-(const Complex& a, double r)
{
    return Complex(a.re - r, a.im);
}
inline Complex operator-(double r, const Complex& a)
{
    return Complex(r - a.re, -a.im);
}
inline Complex operator-(const Complex& a)
{
    return Complex(-a.re, -a.im);
}
inline Complex operator*(const Complex& a, const Complex& b)
{
    return ComplexMultiply(a, b);
}
inline Complex operator*(const Complex& a, double r)
{
    return ComplexScale(a, r);
}
inline Complex operator*(double r, const Complex& a)
{
    return ComplexScale(a, r);
}
inline Complex operator/(const Complex& a, const Complex& b)
{
    return ComplexDivide(a, b);
}
inline Complex operator/(double r, const Complex& b)
{
    return RealDivideComplex(r, b);
}

inline Complex operator/(const Complex& a, double r)
{
    const double k = 1.0 / r;
    return Complex(a.re * k, a.im * k);
}

inline Complex& operator+=(Complex& a, const Complex& b)
{
    return a = ComplexAdd(a, b);
}
inline Complex& operator-=(Complex& a, const Complex& b)
{
    return a = ComplexSubtract(a, b);
}
inline Complex& operator*=(Complex& a, const Complex& b)
{
    return a = ComplexMultiply(a, b);
}

// A NaN in either part counts as different (the plain IEEE comparisons give that).
inline bool operator!=(const Complex& a, const Complex& b)
{
    return a.re != b.re || a.im != b.im;
}

inline void ComplexSwap(Complex& a, Complex& b)
{
    const Complex t = a;
    a = b;
    b = t;
}

// -0.0 counts as zero, NaN does not.
inline bool ComplexRealIsZero(const Complex& a)
{
    return a.re == 0.0;
}
inline bool ComplexImagIsZero(const Complex& a)
{
    return a.im == 0.0;
}

inline bool ComplexIsInfinite(const Complex& a)
{
    return std::isinf(a.re) || std::isinf(a.im);
}

// hypot, so that very large and very small parts keep their precision.
inline double ComplexMagnitude(const Complex& a)
{
    return std::hypot(a.re, a.im);
}

// atan2 decides every quadrant (and the sign of a zero imaginary part) except for 0 + 0j.
inline double ComplexArgument(const Complex& a)
{
    if (a.re == 0.0 && a.im == 0.0)
        return 0.0;
    return std::atan2(a.im, a.re);
}

// sin(theta) into *sine and cos(theta) into *cosine, from one combined evaluation.
inline void ComplexFromPolar(double theta, double* sine, double* cosine)
{
    ::sincos(theta, sine, cosine);
}

inline void ComplexSetPolar(Complex& a, double magnitude, double theta)
{
    double s, c;
    ComplexFromPolar(theta, &s, &c);
    a = Complex(magnitude * c, magnitude * s);
}

inline void ComplexSetMagnitude(Complex& a, double magnitude)
{
    ComplexSetPolar(a, magnitude, ComplexArgument(a));
}

inline void ComplexSetArgument(Complex& a, double theta)
{
    ComplexSetPolar(a, ComplexMagnitude(a), theta);
}

// Array helpers: n counts elements, and nothing happens for n <= 0.
void ComplexArrayFill(Complex* x, int32_t n, const Complex& value);
void ComplexArraySubtract(const Complex* a, const Complex* b, Complex* out, int32_t n);
void ComplexArrayMultiply(const Complex* a, const Complex* b, Complex* out, int32_t n);
void RealArrayAdd(const double* a, const double* b, double* out, int32_t n);
void RealArrayMultiply(const double* a, const double* b, double* out, int32_t n);
void RealArrayScale(double* x, int32_t n, double factor);
void RealArrayCopy(const double* src, double* dst, int32_t n);
// Below low becomes low, otherwise above high becomes high; NaN stays NaN.
void RealArrayClamp(double* x, int32_t n, double low, double high);
// out (n + 2 entries, zeroed first) := in[0..n-1] times k[0] + k[1] x + k[2] x^2.
void MultiplyByQuadratic(const double* in, int32_t n, const double* k, double* out);

// 20 log10(x), computed as ln(x) times 20 / ln(10).
inline double GainToDecibels(double x)
{
    return std::log(x) * 8.685889638065037;
}

inline double GainToDecibelsWithFloor(double x, double floor)
{
    return 20.0 * std::log10(x < floor ? floor : x);
}

inline bool IsNearZero(double x)
{
    return std::fabs(x) <= 0.001;
}
inline double Hypotenuse(double x, double y)
{
    return std::hypot(x, y);
}
inline double Tangent(double x)
{
    return std::tan(x);
}
inline bool IsOdd(int32_t n)
{
    return n % 2 != 0;
}
inline int32_t LargerOf(int32_t a, int32_t b)
{
    return a > b ? a : b;
}

} // namespace DSP
