#include "effect/filter/filter_response.h"

#include "effect/filter/complex_functions.h"
#include "tests/effect/filter/filter_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using namespace DSP;

const double kPi = 3.14159265358979323846;

struct Cascade
{
    double b0[2], b1[2], b2[2], a1[2], a2[2];
    int32_t count;
};

const Cascade kUnity = {{1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, 1};
const Cascade kSilent = {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, 1};
// Two different sections, so that cascade order and products matter.
const Cascade kTwo = {{0.3, 0.8}, {0.2, -0.1}, {0.1, 0.05}, {-0.5, 0.2}, {0.25, 0.1}, 2};

void AddDb(const Cascade& c, const double* f, double* dB, int n, double fs = 44100.0)
{
    addMagnitudeResponseDb(c.b0, c.b1, c.b2, c.a1, c.a2, c.count, f, dB, n, fs);
}

TEST(FilterResponse, UnitySectionAddsZeroDecibels)
{
    const double f[3] = {0, 1000, 22050};
    double dB[3] = {0, -3, 5};
    AddDb(kUnity, f, dB, 3);
    EXPECT_EQ(0.0, dB[0]);
    EXPECT_EQ(-3.0, dB[1]);
    EXPECT_EQ(5.0, dB[2]);
}

TEST(FilterResponse, DecibelsAccumulateAndAreLimitedBelow)
{
    const double f[2] = {100, 5000};
    double dB[2] = {0, 0};
    AddDb(kTwo, f, dB, 2);
    const double once[2] = {dB[0], dB[1]};
    AddDb(kTwo, f, dB, 2);
    EXPECT_NEAR(2 * once[0], dB[0], 1e-12);
    EXPECT_NEAR(2 * once[1], dB[1], 1e-12);

    AddDb(kSilent, f, dB, 2);
    EXPECT_EQ(-200.0, dB[0]);
    EXPECT_EQ(-200.0, dB[1]);

    // -150 plus a cascade at -100 dB ends at -200, not -250.
    const double g = std::pow(10.0, -100.0 / 20.0);
    const Cascade quiet = {{g, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, 1};
    double low[1] = {-150.0};
    AddDb(quiet, f, low, 1);
    EXPECT_EQ(-200.0, low[0]);
    // Values are not limited from above.
    const Cascade loud = {{1e5, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, 1};
    double high[1] = {0.0};
    AddDb(loud, f, high, 1);
    EXPECT_NEAR(100.0, high[0], 1e-9);
}

TEST(FilterResponse, ButterworthLowPassAtDcAndCutoff)
{
    DSP::FilterDesigner d;
    const FilterTest::Sections s = FilterTest::Design(d);
    EXPECT_NEAR(0.0, FilterTest::ResponseDb(s, 0.0, 44100.0), 1e-12);
    EXPECT_NEAR(-3.0103, FilterTest::ResponseDb(s, 1000.0, 44100.0), 5e-5);
}

TEST(FilterResponse, ComplexResponseModes)
{
    const double w[2] = {0.3, 2.0};
    Complex out[2] = {Complex(2, 1), Complex(-1, 4)};
    complexResponse(3, 2, kTwo.b0, kTwo.b1, kTwo.b2, kTwo.a1, kTwo.a2, 2, w, out);
    EXPECT_EQ(2.0, out[0].re);
    EXPECT_EQ(4.0, out[1].im);

    complexResponse(0, 2, kTwo.b0, kTwo.b1, kTwo.b2, kTwo.a1, kTwo.a2, 0, w, out);
    EXPECT_EQ(1.0, out[0].re);
    EXPECT_EQ(0.0, out[0].im);

    // Mode 0 gives H, mode 1 multiplies by it, mode 2 adds it.
    complexResponse(0, 2, kTwo.b0, kTwo.b1, kTwo.b2, kTwo.a1, kTwo.a2, 2, w, out);
    Complex h[2];
    for (int i = 0; i < 2; ++i)
    {
        cascadeResponseAt(h[i], 2, kTwo.b0, kTwo.b1, kTwo.b2, kTwo.a1, kTwo.a2, ComplexExp(Complex(0, w[i])));
        EXPECT_NEAR(h[i].re, out[i].re, 1e-15);
        EXPECT_NEAR(h[i].im, out[i].im, 1e-15);
    }
    complexResponse(1, 2, kTwo.b0, kTwo.b1, kTwo.b2, kTwo.a1, kTwo.a2, 2, w, out);
    const Complex squared = ComplexMultiply(h[1], h[1]);
    EXPECT_NEAR(squared.re, out[1].re, 1e-14);
    EXPECT_NEAR(squared.im, out[1].im, 1e-14);
    complexResponse(2, 2, kTwo.b0, kTwo.b1, kTwo.b2, kTwo.a1, kTwo.a2, 2, w, out);
    EXPECT_NEAR(squared.re + h[1].re, out[1].re, 1e-14);
    EXPECT_NEAR(squared.im + h[1].im, out[1].im, 1e-14);
}

TEST(FilterResponse, SectionResponseMatchesTheClosedMagnitude)
{
    for (double w : {0.0, 0.4, 1.5, 3.0, kPi})
    {
        const Complex z = ComplexExp(Complex(0, w));
        const double viaComplex = ComplexMagnitude(sectionResponseAt(0.3, 0.2, 0.1, -0.5, 0.25, z));
        EXPECT_NEAR(viaComplex, sectionMagnitudeAt(0.3, 0.2, 0.1, -0.5, 0.25, w), 1e-14) << w;
        EXPECT_NEAR(viaComplex, sectionMagnitudeAtWithFloor(w, 0.3, 0.2, 0.1, -0.5, 0.25), 1e-14) << w;
    }
    // The offset on the real part keeps a silent section's response from being exactly 0.
    EXPECT_EQ(1e-19, sectionResponseAt(0, 0, 0, 0, 0, Complex(1, 0)).re);
}

TEST(FilterResponse, MagnitudeResponseForms)
{
    const double w[2] = {0.3, 2.0};
    double linear[2];
    magnitudeResponse(kTwo.b0, kTwo.b1, kTwo.b2, kTwo.a1, kTwo.a2, 2, w, linear, 2, false, false);
    double product[2] = {linear[0], linear[1]};
    magnitudeResponse(kTwo.b0, kTwo.b1, kTwo.b2, kTwo.a1, kTwo.a2, 2, w, product, 2, false, true);
    EXPECT_NEAR(linear[0] * linear[0], product[0], 1e-15);

    double dB[2];
    magnitudeResponse(kTwo.b0, kTwo.b1, kTwo.b2, kTwo.a1, kTwo.a2, 2, w, dB, 2, true, false);
    EXPECT_NEAR(20.0 * std::log10(linear[1]), dB[1], 1e-12);
    magnitudeResponse(kTwo.b0, kTwo.b1, kTwo.b2, kTwo.a1, kTwo.a2, 2, w, dB, 2, true, true);
    EXPECT_NEAR(40.0 * std::log10(linear[1]), dB[1], 1e-12);

    double silent[1] = {0.0};
    magnitudeResponse(kSilent.b0, kSilent.b1, kSilent.b2, kSilent.a1, kSilent.a2, 1, w, silent, 1, true,
                      false);
    EXPECT_EQ(-200.0, silent[0]);

    double sections[2];
    sectionMagnitudes(0.3, 0.2, 0.1, -0.5, 0.25, w, sections, 2, false);
    EXPECT_NEAR(sectionMagnitudeAt(0.3, 0.2, 0.1, -0.5, 0.25, 0.3), sections[0], 1e-15);
    double floored[1];
    sectionMagnitudes(0, 0, 0, 0, 0, w, floored, 1, true);
    EXPECT_EQ(-200.0, floored[0]);
}

TEST(FilterResponse, MagnitudesPhasesAndDecibels)
{
    const Complex in[3] = {Complex(3, 4), Complex(0, 0), Complex(-1, 0)};
    double m[3], p[3];
    magnitudesOf(in, m, 3);
    phasesOf(in, p, 3);
    EXPECT_EQ(5.0, m[0]);
    EXPECT_EQ(0.0, p[1]);
    EXPECT_DOUBLE_EQ(kPi, p[2]);

    double values[3] = {1.0, 0.0, 0.1};
    toDecibels(values, 3, 1e-5);
    EXPECT_EQ(0.0, values[0]);
    EXPECT_NEAR(-100.0, values[1], 1e-12);
    EXPECT_NEAR(-20.0, values[2], 1e-12);

    const double f[3] = {22050.0, 22050.5, 30000.0};
    double dB[3] = {1, 2, 3};
    muteAboveNyquist(dB, f, 3, 44100.0);
    EXPECT_EQ(1.0, dB[0]);
    EXPECT_EQ(-100.0, dB[1]);
    EXPECT_EQ(-100.0, dB[2]);
}

} // namespace
