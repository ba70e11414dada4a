#include "effect/filter/filter_transforms.h"

#include "effect/filter/analog_prototype.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

using namespace DSP;

const double kInf = std::numeric_limits<double>::infinity();
const double kPi = 3.14159265358979323846;

void ExpectExactly(Complex expected, Complex actual)
{
    EXPECT_EQ(expected.re, actual.re);
    EXPECT_EQ(expected.im, actual.im);
}

void ExpectNear(Complex expected, Complex actual, double tolerance)
{
    EXPECT_NEAR(expected.re, actual.re, tolerance);
    EXPECT_NEAR(expected.im, actual.im, tolerance);
}

// The order-2 Butterworth prototype laid out as the designer does: pair, then conjugate.
struct SecondOrderButterworth
{
    Complex poles[2];
    Complex zeros[2] = {Complex(kInf, 0), Complex(kInf, 0)};
    SecondOrderButterworth()
    {
        const double h = std::sqrt(0.5);
        poles[0] = Complex(-h, h);
        poles[1] = Complex(-h, -h);
    }
};

// The two entries are the roots of s^2 + b s + c = 0 (real b, c, b^2 < 4c), in either order.
void ExpectRootsOfQuadratic(double b, double c, const Complex* roots)
{
    const double im = std::sqrt(c - b * b / 4);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_NEAR(-b / 2, roots[i].re, 1e-9 * c);
        EXPECT_NEAR(im, std::fabs(roots[i].im), 1e-9 * c);
    }
    EXPECT_EQ(roots[0].im, -roots[1].im);
}

TEST(FilterTransforms, LowPassScalesAndKeepsZerosAtInfinity)
{
    const SecondOrderButterworth proto;
    Complex poles[2], zeros[2];
    const double omega = 2 * 44100 * std::tan(kPi * 1000 / 44100);
    LowPassTransform(proto.poles, proto.zeros, 2, omega, poles, zeros);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_NEAR(omega, std::hypot(poles[i].re, poles[i].im), 1e-9 * omega);
        EXPECT_NEAR(std::atan2(proto.poles[i].im, proto.poles[i].re), std::atan2(poles[i].im, poles[i].re),
                    1e-15);
        ExpectExactly(Complex(kInf, 0), zeros[i]);
    }
    BilinearTransform(poles, 2, zeros, 2, 44100);
    ExpectExactly(Complex(-1, 0), zeros[0]);
    ExpectExactly(Complex(-1, 0), zeros[1]);
    EXPECT_LT(std::hypot(poles[0].re, poles[0].im), 1.0);
}

TEST(FilterTransforms, HighPassInvertsAndPutsZerosAtTheOrigin)
{
    const SecondOrderButterworth proto;
    Complex poles[2], zeros[2];
    HighPassTransform(proto.poles, proto.zeros, 2, 3.0, poles, zeros);
    ExpectNear(Complex(3.0 * -std::sqrt(0.5), 3.0 * -std::sqrt(0.5)), poles[0], 1e-15);
    ExpectExactly(Complex(0, 0), zeros[0]);
    ExpectExactly(Complex(0, 0), zeros[1]);
    BilinearTransform(poles, 2, zeros, 2, 44100);
    ExpectExactly(Complex(1, 0), zeros[0]);
    ExpectExactly(Complex(1, 0), zeros[1]);

    // A finite zero is inverted like the poles.
    const Complex finitePole[1] = {Complex(-2, 0)};
    const Complex finiteZero[1] = {Complex(0, 4)};
    HighPassTransform(finitePole, finiteZero, 1, 2.0, poles, zeros);
    ExpectNear(Complex(0, -0.5), zeros[0], 1e-16);
}

TEST(FilterTransforms, HighShelfExchangesPolesAndZeros)
{
    AnalogPrototype shelf;
    shelf.setForm(ShelvingForm);
    shelf.setOrder(2);
    shelf.setGain(6.0);
    Complex half[2][AnalogPrototype::kRootCapacity];
    shelf.getRoots(half[0], half[1]);
    const Complex poles[2] = {half[0][0], ComplexConjugate(half[0][0])};
    const Complex zeros[2] = {half[1][0], ComplexConjugate(half[1][0])};

    Complex p1[2], z1[2], p2[2], z2[2];
    HighShelfTransform(poles, zeros, 2, 2.0, p1, z1);
    ExpectExactly(ComplexScale(zeros[0], 2.0), p1[0]);
    ExpectExactly(ComplexScale(poles[1], 2.0), z1[1]);
    HighShelfTransform(poles, zeros, 2, 1.0, p1, z1);
    HighShelfTransform(p1, z1, 2, 1.0, p2, z2);
    for (int i = 0; i < 2; ++i)
    {
        ExpectExactly(poles[i], p2[i]);
        ExpectExactly(zeros[i], z2[i]);
    }
}

TEST(FilterTransforms, BandTransformsOfAFirstOrderPrototype)
{
    const Complex pole[1] = {Complex(-1, 0)};
    const Complex zero[1] = {Complex(kInf, 0)};
    const double lo = 3000, hi = 7000;
    const double centre = std::sqrt(lo * hi);
    const double bandwidth = hi - lo;

    Complex poles[2], zeros[2];
    BandPassTransform(pole, zero, 1, lo, hi, poles, zeros);
    ExpectRootsOfQuadratic(bandwidth, centre * centre, poles);
    ExpectExactly(Complex(kInf, 0), zeros[0]);
    ExpectExactly(Complex(0, 0), zeros[1]);
    BilinearTransform(poles, 2, zeros, 2, 44100);
    ExpectExactly(Complex(-1, 0), zeros[0]);
    ExpectExactly(Complex(1, 0), zeros[1]);

    BandStopTransform(pole, zero, 1, lo, hi, poles, zeros);
    ExpectRootsOfQuadratic(bandwidth, centre * centre, poles);
    ExpectExactly(Complex(0, centre), zeros[0]);
    ExpectExactly(Complex(0, -centre), zeros[1]);
    BilinearTransform(poles, 2, zeros, 2, 44100);
    const double w0 = 2 * std::atan(centre / (2 * 44100));
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_NEAR(1.0, std::hypot(zeros[i].re, zeros[i].im), 1e-15);
        EXPECT_NEAR(w0, std::fabs(std::atan2(zeros[i].im, zeros[i].re)), 1e-15);
    }
}

// Every adjacent pair (2i, 2i + 1) of a band transform's output is a conjugate pair, apart
// from the two entries of an odd order's real root.
void ExpectAdjacentConjugates(const Complex* roots, int32_t count)
{
    for (int32_t i = 0; i + 1 < count; i += 2)
    {
        EXPECT_EQ(roots[i].re, roots[i + 1].re) << i;
        EXPECT_EQ(roots[i].im, -roots[i + 1].im) << i;
    }
}

TEST(FilterTransforms, BandPassOfOrderThreeReordersOnlyTheFirstBlock)
{
    const double h = std::sqrt(3.0) / 2;
    const Complex poles[3] = {Complex(-0.5, h), Complex(-0.5, -h), Complex(-1, 0)};
    const Complex zeros[3] = {Complex(kInf, 0), Complex(kInf, 0), Complex(kInf, 0)};
    Complex outPoles[6], outZeros[6];
    BandPassTransform(poles, zeros, 3, 2000, 5000, outPoles, outZeros);

    // Without the exchange entry 1 would be the second root of pole 0, which is not the
    // conjugate of entry 0.
    ExpectAdjacentConjugates(outPoles, 4);
    ExpectExactly(Complex(kInf, 0), outZeros[0]);
    ExpectExactly(Complex(kInf, 0), outZeros[1]);
    ExpectExactly(Complex(0, 0), outZeros[2]);
    ExpectExactly(Complex(0, 0), outZeros[3]);

    // Entries 4 and 5 come from the real root and stay: the roots of s^2 + B s + c0^2.
    const double b = 3000, c = 2000.0 * 5000.0;
    ExpectRootsOfQuadratic(b, c, outPoles + 4);
    ExpectExactly(Complex(kInf, 0), outZeros[4]);
    ExpectExactly(Complex(0, 0), outZeros[5]);
}

TEST(FilterTransforms, BandStopReordersFiniteZerosLikePoles)
{
    for (int32_t order : {2, 3, 4, 5})
    {
        AnalogPrototype proto;
        proto.setKind(ChebyshevII);
        proto.setOrder(order);
        Complex half[2][AnalogPrototype::kRootCapacity];
        proto.getRoots(half[0], half[1]);
        Complex poles[5], zeros[5];
        for (int32_t i = 0; i < order / 2; ++i)
        {
            poles[2 * i] = half[0][i];
            poles[2 * i + 1] = ComplexConjugate(half[0][i]);
            zeros[2 * i] = half[1][i];
            zeros[2 * i + 1] = ComplexConjugate(half[1][i]);
        }
        if (order % 2)
        {
            poles[order - 1] = half[0][order / 2];
            zeros[order - 1] = half[1][order / 2];
        }

        const double lo = 4000, hi = 9000;
        Complex outPoles[10], outZeros[10];
        BandStopTransform(poles, zeros, order, lo, hi, outPoles, outZeros);
        const int32_t blocks = (order / 2) * 4;
        ExpectAdjacentConjugates(outPoles, blocks);
        ExpectAdjacentConjugates(outZeros, blocks);
        if (order % 2)
        {
            // The odd order's zero at infinity: the notch pair, unmoved, at the end.
            const double centre = std::sqrt(lo * hi);
            ExpectExactly(Complex(0, centre), outZeros[2 * order - 2]);
            ExpectExactly(Complex(0, -centre), outZeros[2 * order - 1]);
        }
    }
}

TEST(FilterTransforms, BilinearMapsTheLeftHalfPlaneIntoTheUnitCircle)
{
    Complex poles[3] = {Complex(-1000, 5000), Complex(-1, 0), Complex(0, 20000)};
    Complex zeros[1] = {Complex(0, -kInf)};
    BilinearTransform(poles, 3, zeros, 1, 48000);
    EXPECT_LT(std::hypot(poles[0].re, poles[0].im), 1.0);
    EXPECT_LT(std::hypot(poles[1].re, poles[1].im), 1.0);
    EXPECT_NEAR(1.0, std::hypot(poles[2].re, poles[2].im), 1e-15);
    ExpectExactly(Complex(-1, 0), zeros[0]);
}

} // namespace
