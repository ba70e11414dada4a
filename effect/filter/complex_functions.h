#pragma once
// Elementary functions of one complex argument, and the complex power, built from the
// real math functions and the Complex operations by their textbook formulas. The square
// root and the logarithm take the angle from atan2, so the sign of a zero imaginary part
// picks the side of the branch cut: the band transforms depend on that to keep conjugate
// roots conjugate. Infinities and NaN simply propagate.

#include "effect/filter/complex.h"

namespace DSP
{

Complex ComplexExp(Complex z);
Complex ComplexLog(Complex z);
Complex ComplexSqrt(Complex z);
Complex ComplexSin(Complex z);
Complex ComplexCos(Complex z);
Complex ComplexTan(Complex z);
Complex ComplexSinh(Complex z);
Complex ComplexCosh(Complex z);
Complex ComplexTanh(Complex z);
Complex ComplexAsin(Complex z);
Complex ComplexAcos(Complex z);
Complex ComplexAtan(Complex z);
Complex ComplexAsinh(Complex z);
Complex ComplexAcosh(Complex z);
Complex ComplexAtanh(Complex z);
Complex ComplexPow(Complex z, Complex w);

} // namespace DSP
