#include "effect/filter/complex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

using namespace DSP;

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kPi = 3.14159265358979323846;

void ExpectComplex(Complex expected, Complex actual, double tolerance)
{
    EXPECT_NEAR(expected.re, actual.re, tolerance);
    EXPECT_NEAR(expected.im, actual.im, tolerance);
}

TEST(Complex, ConstructionAndArithmeticExamples)
{
    const Complex zero;
    EXPECT_EQ(0.0, zero.re);
    EXPECT_EQ(0.0, zero.im);
    EXPECT_EQ(0.0, Complex(2.5).im);

    ExpectComplex(Complex(2.2, -0.4), ComplexDivide(Complex(3, 4), Complex(1, 2)), 1e-15);
    ExpectComplex(Complex(0, -0.5), RealDivideComplex(1.0, Complex(0, 2)), 0.0);
    ExpectComplex(Complex(2, 0), ComplexMultiply(Complex(1, 1), Complex(1, -1)), 0.0);
    ExpectComplex(Complex(0.2, -0.4), ComplexReciprocal(Complex(1, 2)), 1e-16);
    ExpectComplex(Complex(1.5, 2), Complex(3, 4) / 2.0, 0.0);

    const Complex a(1, 2);
    ExpectComplex(Complex(4, 2), a + 3.0, 0.0);
    ExpectComplex(Complex(4, 2), 3.0 + a, 0.0);
    ExpectComplex(Complex(-2, 2), a - 3.0, 0.0);
    ExpectComplex(Complex(2, -2), 3.0 - a, 0.0);
    ExpectComplex(Complex(-1, -2), -a, 0.0);
    ExpectComplex(Complex(1, -2), ComplexConjugate(a), 0.0);

    Complex b(1, 1);
    b += Complex(1, 0);
    b *= Complex(0, 1);
    b -= Complex(1, 1);
    ExpectComplex(Complex(-2, 1), b, 0.0);
}

TEST(Complex, RealScaleKeepsZerosAtInfinity)
{
    // A full complex product with (r, 0) would turn the zero imaginary part into NaN.
    const Complex scaled = ComplexScale(Complex(kInf, 0.0), 2.5);
    EXPECT_EQ(kInf, scaled.re);
    EXPECT_EQ(0.0, scaled.im);
    const Complex product = Complex(kInf, 0.0) * 2.5;
    EXPECT_EQ(0.0, product.im);
}

TEST(Complex, ArgumentMagnitudeAndPolarForms)
{
    EXPECT_EQ(0.0, ComplexArgument(Complex(0, 0)));
    EXPECT_EQ(0.0, ComplexArgument(Complex(-0.0, -0.0)));
    EXPECT_DOUBLE_EQ(kPi, ComplexArgument(Complex(-1, 0)));
    EXPECT_DOUBLE_EQ(-kPi / 2, ComplexArgument(Complex(0, -1)));
    EXPECT_EQ(5.0, ComplexMagnitude(Complex(3, 4)));
    EXPECT_TRUE(std::isfinite(ComplexMagnitude(Complex(1e200, 1e200))));

    Complex z;
    ComplexSetMagnitude(z, 2.0);
    ExpectComplex(Complex(2, 0), z, 0.0);
    Complex w;
    ComplexSetArgument(w, 1.0);
    ExpectComplex(Complex(0, 0), w, 0.0);
    Complex v(0, 3);
    ComplexSetMagnitude(v, 2.0);
    ExpectComplex(Complex(0, 2), v, 1e-15);
    ComplexSetPolar(v, 2.0, kPi / 3);
    ExpectComplex(Complex(1.0, std::sqrt(3.0)), v, 1e-15);

    double s = 0, c = 0;
    ComplexFromPolar(0.5, &s, &c);
    EXPECT_EQ(std::sin(0.5), s);
    EXPECT_EQ(std::cos(0.5), c);
}

TEST(Complex, ComparisonsAndTests)
{
    EXPECT_FALSE(Complex(1, 2) != Complex(1, 2));
    EXPECT_TRUE(Complex(1, 2) != Complex(1, 3));
    EXPECT_TRUE(Complex(kNaN, 0) != Complex(kNaN, 0));

    EXPECT_TRUE(ComplexIsInfinite(Complex(kInf, 0)));
    EXPECT_TRUE(ComplexIsInfinite(Complex(0, -kInf)));
    EXPECT_FALSE(ComplexIsInfinite(Complex(kNaN, 0)));

    EXPECT_TRUE(ComplexRealIsZero(Complex(-0.0, 1)));
    EXPECT_FALSE(ComplexRealIsZero(Complex(kNaN, 0)));
    EXPECT_TRUE(ComplexImagIsZero(Complex(1, -0.0)));

    Complex a(1, 2), b(3, 4);
    ComplexSwap(a, b);
    ExpectComplex(Complex(3, 4), a, 0.0);
    ExpectComplex(Complex(1, 2), b, 0.0);
}

TEST(Complex, DivisionByZeroGivesIeeeResults)
{
    const Complex q = ComplexDivide(Complex(1, 0), Complex(0, 0));
    EXPECT_TRUE(std::isinf(q.re) || std::isnan(q.re));
    EXPECT_EQ(kInf, (Complex(1, 0) / 0.0).re);
}

TEST(Complex, ArrayOperations)
{
    Complex c[3];
    ComplexArrayFill(c, 3, Complex(1, -1));
    ExpectComplex(Complex(1, -1), c[2], 0.0);
    ComplexArrayFill(c, 0, Complex(9, 9));
    ExpectComplex(Complex(1, -1), c[0], 0.0);

    const Complex a[2] = {Complex(1, 2), Complex(3, 4)};
    const Complex b[2] = {Complex(0, 1), Complex(1, 1)};
    Complex out[2];
    ComplexArraySubtract(a, b, out, 2);
    ExpectComplex(Complex(2, 3), out[1], 0.0);
    ComplexArrayMultiply(a, b, out, 2);
    ExpectComplex(Complex(-2, 1), out[0], 0.0);

    const double x[3] = {1, 2, 3};
    const double y[3] = {4, 5, 6};
    double r[3];
    RealArrayAdd(x, y, r, 3);
    EXPECT_EQ(9.0, r[2]);
    RealArrayMultiply(x, y, r, 3);
    EXPECT_EQ(10.0, r[1]);
    RealArrayScale(r, 3, 0.5);
    EXPECT_EQ(9.0, r[2]);
    RealArrayCopy(x, r, 2);
    EXPECT_EQ(2.0, r[1]);
    EXPECT_EQ(9.0, r[2]);
    RealArrayCopy(y, r, -1);
    EXPECT_EQ(1.0, r[0]);

    double clampMe[4] = {-0.5, 1.5, kNaN, 0.25};
    RealArrayClamp(clampMe, 4, 0.0, 1.0);
    EXPECT_EQ(0.0, clampMe[0]);
    EXPECT_EQ(1.0, clampMe[1]);
    EXPECT_TRUE(std::isnan(clampMe[2]));
    EXPECT_EQ(0.25, clampMe[3]);
}

TEST(Complex, MultiplyByQuadraticIsPolynomialProduct)
{
    // (1 + 2x) (3 - x + 4x^2) = 3 + 5x + 2x^2 + 8x^3
    const double in[2] = {1, 2};
    const double k[3] = {3, -1, 4};
    double out[4] = {7, 7, 7, 7};
    MultiplyByQuadratic(in, 2, k, out);
    EXPECT_EQ(3.0, out[0]);
    EXPECT_EQ(5.0, out[1]);
    EXPECT_EQ(2.0, out[2]);
    EXPECT_EQ(8.0, out[3]);
}

TEST(Complex, ScalarHelpers)
{
    EXPECT_NEAR(-6.020599913279624, GainToDecibels(0.5), 1e-13);
    EXPECT_NEAR(20.0, GainToDecibels(10.0), 1e-13);
    EXPECT_EQ(-200.0, GainToDecibelsWithFloor(0.0, 1e-10));
    EXPECT_NEAR(-6.020599913279624, GainToDecibelsWithFloor(0.5, 1e-10), 1e-13);

    EXPECT_TRUE(IsNearZero(0.001));
    EXPECT_TRUE(IsNearZero(-0.001));
    EXPECT_FALSE(IsNearZero(std::nextafter(0.001, 1.0)));
    EXPECT_FALSE(IsNearZero(-std::nextafter(0.001, 1.0)));
    EXPECT_FALSE(IsNearZero(kNaN));

    EXPECT_EQ(5.0, Hypotenuse(3, 4));
    EXPECT_EQ(std::tan(0.3), Tangent(0.3));
    EXPECT_TRUE(IsOdd(3));
    EXPECT_TRUE(IsOdd(-3));
    EXPECT_FALSE(IsOdd(-4));
    EXPECT_EQ(7, LargerOf(-2, 7));
}

} // namespace
