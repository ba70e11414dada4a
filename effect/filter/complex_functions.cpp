#include "effect/filter/complex_functions.h"

namespace DSP
{

namespace
{

const Complex kI(0.0, 1.0);
const Complex kMinusI(0.0, -1.0);

bool IsZero(const Complex& z)
{
    return z.re == 0.0 && z.im == 0.0;
}

} // namespace

Complex ComplexExp(Complex z)
{
    const double magnitude = std::exp(z.re);
    double s, c;
    ComplexFromPolar(z.im, &s, &c);
    return ComplexScale(Complex(c, s), magnitude);
}

Complex ComplexLog(Complex z)
{
    return Complex(std::log(std::hypot(z.re, z.im)), ComplexArgument(z));
}

Complex ComplexSqrt(Complex z)
{
    const double magnitude = std::sqrt(std::hypot(z.re, z.im));
    double s, c;
    ComplexFromPolar(ComplexArgument(z) / 2.0, &s, &c);
    return ComplexScale(Complex(c, s), magnitude);
}

Complex ComplexSin(Complex z)
{
    const Complex difference = ComplexExp(ComplexMultiply(kI, z)) - ComplexExp(ComplexMultiply(kMinusI, z));
    return ComplexMultiply(difference, Complex(0.0, -0.5));
}

Complex ComplexCos(Complex z)
{
    const Complex sum = ComplexExp(ComplexMultiply(kI, z)) + ComplexExp(ComplexMultiply(kMinusI, z));
    return ComplexScale(sum, 0.5);
}

Complex ComplexTan(Complex z)
{
    return ComplexDivide(ComplexSin(z), ComplexCos(z));
}

Complex ComplexSinh(Complex z)
{
    return ComplexScale(ComplexExp(z) - ComplexExp(-z), 0.5);
}

Complex ComplexCosh(Complex z)
{
    return ComplexScale(ComplexExp(z) + ComplexExp(-z), 0.5);
}

Complex ComplexTanh(Complex z)
{
    return ComplexDivide(ComplexSinh(z), ComplexCosh(z));
}

Complex ComplexAsin(Complex z)
{
    const Complex root = ComplexSqrt(1.0 - ComplexMultiply(z, z));
    return ComplexMultiply(kMinusI, ComplexLog(ComplexMultiply(kI, z) + root));
}

Complex ComplexAcos(Complex z)
{
    const Complex root = ComplexSqrt(1.0 - ComplexMultiply(z, z));
    return ComplexMultiply(kMinusI, ComplexLog(z + ComplexMultiply(kI, root)));
}

Complex ComplexAtan(Complex z)
{
    return ComplexMultiply(Complex(0.0, 0.5), ComplexLog(ComplexDivide(kI + z, kI - z)));
}

Complex ComplexAsinh(Complex z)
{
    return ComplexLog(z + ComplexSqrt(ComplexMultiply(z, z) + 1.0));
}

Complex ComplexAcosh(Complex z)
{
    return ComplexLog(z + ComplexMultiply(ComplexSqrt(z + 1.0), ComplexSqrt(z - 1.0)));
}

Complex ComplexAtanh(Complex z)
{
    return ComplexScale(ComplexLog(ComplexDivide(1.0 + z, 1.0 - z)), 0.5);
}

Complex ComplexPow(Complex z, Complex w)
{
    if (IsZero(z))
    {
        if (IsZero(w))
            return Complex(1.0, 0.0);
        if (w.re < 0.0 && w.im == 0.0)
            return Complex(HUGE_VAL, 0.0);
        if (w.re > 0.0 && w.im == 0.0)
            return Complex(0.0, 0.0);
    }
    return ComplexExp(ComplexMultiply(w, ComplexLog(z)));
}

} // namespace DSP
