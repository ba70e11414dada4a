#include "effect/filter/complex_functions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <limits>
#include <vector>

namespace
{

using namespace DSP;
using StdComplex = std::complex<double>;

const double kInf = std::numeric_limits<double>::infinity();
const double kPi = 3.14159265358979323846;

struct NamedFunction
{
    const char* name;
    Complex (*ours)(Complex);
    StdComplex (*library)(const StdComplex&);
};

// Relative to the size of the result, with 1 as the smallest scale.
void ExpectClose(StdComplex expected, Complex actual, double tolerance, const char* what)
{
    const double scale = std::max(1.0, std::abs(expected));
    EXPECT_NEAR(expected.real(), actual.re, tolerance * scale) << what;
    EXPECT_NEAR(expected.imag(), actual.im, tolerance * scale) << what;
}

// A grid with no zero parts keeps every point off the branch cuts, which all lie on
// the axes.
std::vector<Complex> GridPoints()
{
    const double values[] = {-1.7, -0.6, -0.1, 0.3, 0.9, 1.4, 2.2};
    std::vector<Complex> points;
    for (double re : values)
        for (double im : values)
            points.push_back(Complex(re, im));
    return points;
}

TEST(ComplexFunctions, AgreeWithTheLibraryAwayFromBranchCuts)
{
    const NamedFunction functions[] = {
        {"exp", ComplexExp, [](const StdComplex& z) { return std::exp(z); }},
        {"log", ComplexLog, [](const StdComplex& z) { return std::log(z); }},
        {"sqrt", ComplexSqrt, [](const StdComplex& z) { return std::sqrt(z); }},
        {"sin", ComplexSin, [](const StdComplex& z) { return std::sin(z); }},
        {"cos", ComplexCos, [](const StdComplex& z) { return std::cos(z); }},
        {"tan", ComplexTan, [](const StdComplex& z) { return std::tan(z); }},
        {"sinh", ComplexSinh, [](const StdComplex& z) { return std::sinh(z); }},
        {"cosh", ComplexCosh, [](const StdComplex& z) { return std::cosh(z); }},
        {"tanh", ComplexTanh, [](const StdComplex& z) { return std::tanh(z); }},
        {"asin", ComplexAsin, [](const StdComplex& z) { return std::asin(z); }},
        {"acos", ComplexAcos, [](const StdComplex& z) { return std::acos(z); }},
        {"atan", ComplexAtan, [](const StdComplex& z) { return std::atan(z); }},
        {"asinh", ComplexAsinh, [](const StdComplex& z) { return std::asinh(z); }},
        {"acosh", ComplexAcosh, [](const StdComplex& z) { return std::acosh(z); }},
        {"atanh", ComplexAtanh, [](const StdComplex& z) { return std::atanh(z); }},
    };
    const std::vector<Complex> points = GridPoints();
    for (const NamedFunction& f : functions)
        for (const Complex& z : points)
            ExpectClose(f.library(StdComplex(z.re, z.im)), f.ours(z), 1e-12, f.name);

    const Complex exponents[] = {Complex(0.5, 0), Complex(2, 0), Complex(-1.3, 0.4), Complex(0.2, -2.1)};
    for (const Complex& w : exponents)
        for (const Complex& z : points)
            ExpectClose(std::pow(StdComplex(z.re, z.im), StdComplex(w.re, w.im)), ComplexPow(z, w), 1e-12,
                        "pow");
}

TEST(ComplexFunctions, ExpLogAndSqrtExamples)
{
    const Complex e = ComplexExp(Complex(0, kPi));
    EXPECT_EQ(-1.0, e.re);
    EXPECT_NEAR(1.2246e-16, e.im, 1e-20);
    const Complex one = ComplexExp(Complex(1, 0));
    EXPECT_DOUBLE_EQ(std::exp(1.0), one.re);
    EXPECT_EQ(0.0, one.im);

    const Complex logZero = ComplexLog(Complex(0, 0));
    EXPECT_EQ(-kInf, logZero.re);
    EXPECT_EQ(0.0, logZero.im);
    EXPECT_EQ(0.0, ComplexLog(Complex(-1, 0)).re);
    EXPECT_DOUBLE_EQ(kPi, ComplexLog(Complex(-1, 0)).im);
    EXPECT_DOUBLE_EQ(-kPi, ComplexLog(Complex(-1, -0.0)).im);

    const Complex root = ComplexSqrt(Complex(-4, 0));
    EXPECT_NEAR(0.0, root.re, 1e-15);
    EXPECT_EQ(2.0, root.im);
    const Complex zeroRoot = ComplexSqrt(Complex(0, 0));
    EXPECT_EQ(0.0, zeroRoot.re);
    EXPECT_EQ(0.0, zeroRoot.im);
}

TEST(ComplexFunctions, SquareRootKeepsTheSignOfAZeroImaginaryPart)
{
    // On the cut the root follows the side the zero's sign names, as the C library's does;
    // conjugate arguments give conjugate roots.
    const Complex above = ComplexSqrt(Complex(-4, 0.0));
    const Complex below = ComplexSqrt(Complex(-4, -0.0));
    EXPECT_EQ(2.0, above.im);
    EXPECT_EQ(-2.0, below.im);
    EXPECT_EQ(std::sqrt(StdComplex(-4, -0.0)).imag(), below.im);
    const Complex q(-3.75, 1e-300);
    const Complex r = ComplexSqrt(q);
    const Complex s = ComplexSqrt(ComplexConjugate(q));
    EXPECT_EQ(r.re, s.re);
    EXPECT_EQ(r.im, -s.im);
}

TEST(ComplexFunctions, InverseFunctionsOnTheRealAxisMatchTheRealOnes)
{
    const struct
    {
        Complex (*f)(Complex);
        double expected;
    } cases[] = {{ComplexAtan, std::atan(0.5)},
                 {ComplexAtanh, std::atanh(0.5)},
                 {ComplexAsin, kPi / 6},
                 {ComplexAcos, kPi / 3}};
    for (const auto& c : cases)
    {
        const Complex r = c.f(Complex(0.5, 0));
        EXPECT_NEAR(c.expected, r.re, 1e-15);
        EXPECT_NEAR(0.0, r.im, 1e-15);
    }
    EXPECT_GT(ComplexAtan(Complex(0.5, 0)).re, 0.0);
}

TEST(ComplexFunctions, PowerOfAZeroBase)
{
    const Complex one = ComplexPow(Complex(0, 0), Complex(0, 0));
    EXPECT_EQ(1.0, one.re);
    EXPECT_EQ(0.0, one.im);
    EXPECT_EQ(kInf, ComplexPow(Complex(0, 0), Complex(-2, 0)).re);
    EXPECT_EQ(0.0, ComplexPow(Complex(0, 0), Complex(-2, 0)).im);
    const Complex zero = ComplexPow(Complex(-0.0, 0), Complex(3, 0));
    EXPECT_EQ(0.0, zero.re);
    EXPECT_EQ(0.0, zero.im);
    const Complex general = ComplexPow(Complex(0, 0), Complex(1, 1));
    EXPECT_FALSE(std::isfinite(general.re) && std::isfinite(general.im));

    const Complex root2 = ComplexPow(Complex(2, 0), Complex(0.5, 0));
    EXPECT_NEAR(std::sqrt(2.0), root2.re, 1e-15);
    EXPECT_NEAR(0.0, root2.im, 1e-15);
    const Complex i = ComplexPow(Complex(-1, 0), Complex(0.5, 0));
    EXPECT_NEAR(0.0, i.re, 1e-15);
    EXPECT_NEAR(1.0, i.im, 1e-15);
}

} // namespace
