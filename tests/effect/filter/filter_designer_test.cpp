#include "effect/filter/filter_designer.h"

#include "effect/filter/complex_functions.h"
#include "effect/filter/filter_response.h"
#include "tests/effect/filter/filter_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

using namespace DSP;
using FilterTest::Design;
using FilterTest::MaximumOn;
using FilterTest::MinimumOn;
using FilterTest::PreciseResponseDb;
using FilterTest::ResponseDb;
using FilterTest::Sections;

const double kPi = 3.14159265358979323846;
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kHalfPowerDb = -3.0102999566398121; // 10 log10(1/2)

FilterDesigner MakeDesigner(int32_t type, int32_t order, double frequency, double fs = 44100.0,
                            int32_t kind = Butterworth)
{
    FilterDesigner d;
    d.setSampleRate(fs);
    d.setType(type);
    d.setOrder(order);
    d.setFrequency(frequency);
    d.getPrototype().setKind(kind);
    return d;
}

void ExpectSameSections(const Sections& a, const Sections& b, double tolerance)
{
    ASSERT_EQ(a.count, b.count);
    for (int k = 0; k < a.count; ++k)
    {
        EXPECT_NEAR(a.b0[k], b.b0[k], tolerance) << k;
        EXPECT_NEAR(a.b1[k], b.b1[k], tolerance) << k;
        EXPECT_NEAR(a.b2[k], b.b2[k], tolerance) << k;
        EXPECT_NEAR(a.a1[k], b.a1[k], tolerance) << k;
        EXPECT_NEAR(a.a2[k], b.a2[k], tolerance) << k;
    }
}

bool AllFinite(const Sections& s)
{
    for (int k = 0; k < s.count; ++k)
        for (double c : {s.b0[k], s.b1[k], s.b2[k], s.a1[k], s.a2[k]})
            if (!std::isfinite(c))
                return false;
    return true;
}

TEST(FilterDesigner, Defaults)
{
    FilterDesigner d;
    EXPECT_EQ(44100.0, d.getSampleRate());
    EXPECT_EQ(1000.0, d.getFrequency());
    EXPECT_EQ(1.0, d.getBandwidth());
    EXPECT_EQ(707.1067811865474, d.getLowerEdge());
    EXPECT_EQ(1414.2135623730949, d.getUpperEdge());
    EXPECT_EQ(-12.041199826559248, d.getGain());
    EXPECT_EQ(LowPass, d.getType());
    EXPECT_EQ(2, d.getOrder());
    EXPECT_EQ(Butterworth, d.getPrototype().getKind());
    d.setFrequency(1000.0);
    EXPECT_NEAR(707.1067811865474, d.getLowerEdge(), 1e-12);
    EXPECT_NEAR(1414.2135623730949, d.getUpperEdge(), 1e-12);
}

TEST(FilterDesigner, SecondOrderLowPassAt1000Hz)
{
    FilterDesigner d;
    const Sections s = Design(d);
    ASSERT_EQ(1, s.count);
    EXPECT_NEAR(0.004603998, s.b0[0], 5e-10);
    EXPECT_NEAR(0.009207997, s.b1[0], 5e-10);
    EXPECT_NEAR(0.004603998, s.b2[0], 5e-10);
    EXPECT_NEAR(-1.799096409, s.a1[0], 5e-10);
    EXPECT_NEAR(0.817512403, s.a2[0], 5e-10);
    EXPECT_EQ(s.b0[0], s.b2[0]);
    EXPECT_EQ(2.0 * s.b0[0], s.b1[0]);
    EXPECT_NEAR(1.0 + s.a1[0] + s.a2[0], s.b0[0] + s.b1[0] + s.b2[0], 1e-17);
    // Poles inside the unit circle: |a2| < 1 and |a1| < 1 + a2.
    EXPECT_LT(std::fabs(s.a2[0]), 1.0);
    EXPECT_LT(std::fabs(s.a1[0]), 1.0 + s.a2[0]);
}

// |H|^2 = 1 / (1 + (tan(pi f / fs) / tan(pi fc / fs))^(2N)) for the low-pass, the ratio
// inverted for the high-pass.
double ButterworthDb(bool highPass, int order, double f, double fc, double fs)
{
    double ratio = std::tan(kPi * f / fs) / std::tan(kPi * fc / fs);
    if (highPass)
        ratio = 1.0 / ratio;
    return -10.0 * std::log10(1.0 + std::pow(ratio, 2.0 * order));
}

TEST(FilterDesigner, ButterworthMatchesTheClosedForm)
{
    // 1e-9 dB over the band from 10 Hz to 0.45 fs (down to -190 dB), evaluated in extended
    // precision from the designed coefficients. The display's double-precision response
    // function agrees at the cutoff within 1e-8 dB (its own rounding near z = 1 at 30 Hz).
    const double tolerance = 1e-9;
    for (double fs : {44100.0, 96000.0})
        for (int32_t type : {LowPass, HighPass})
            for (int order = 1; order <= 8; ++order)
                for (double fc : {30.0, 100.0, 1000.0, 5000.0, 15000.0})
                {
                    FilterDesigner d = MakeDesigner(type, order, fc, fs);
                    const Sections s = Design(d);
                    EXPECT_NEAR(kHalfPowerDb, PreciseResponseDb(s, fc, fs), tolerance)
                        << "order " << order << " fc " << fc << " fs " << fs << " type " << type;
                    EXPECT_NEAR(kHalfPowerDb, ResponseDb(s, fc, fs), 1e-8);
                    for (double f = 10.0; f < 0.45 * fs; f *= 1.07)
                    {
                        const double expected = ButterworthDb(type == HighPass, order, f, fc, fs);
                        if (expected < -190.0)
                            continue;
                        ASSERT_NEAR(expected, PreciseResponseDb(s, f, fs), tolerance)
                            << "order " << order << " fc " << fc << " f " << f << " fs " << fs << " type "
                            << type;
                    }
                }
}

TEST(FilterDesigner, FirstOrderBilinearPole)
{
    for (double fc : {20.0, 1000.0, 10000.0, 21000.0})
    {
        FilterDesigner d = MakeDesigner(LowPass, 1, fc);
        const Sections s = Design(d);
        ASSERT_EQ(1, s.count);
        const double t = std::tan(kPi * fc / 44100.0);
        EXPECT_NEAR(-(1.0 - t) / (1.0 + t), s.a1[0], 1e-15) << fc;
        EXPECT_EQ(0.0, s.a2[0]);
        EXPECT_EQ(0.0, s.b2[0]);
        EXPECT_EQ(s.b0[0], s.b1[0]);
    }
}

TEST(FilterDesigner, HighPassIsNormalisedAtNyquist)
{
    for (int order = 1; order <= 8; ++order)
    {
        FilterDesigner d = MakeDesigner(HighPass, order, 2000.0);
        const Sections s = Design(d);
        for (int k = 0; k < s.count; ++k)
            EXPECT_NEAR(std::fabs(1.0 - s.a1[k] + s.a2[k]), std::fabs(s.b0[k] - s.b1[k] + s.b2[k]), 1e-15);
    }
}

TEST(FilterDesigner, OddOrderEndsWithAFirstOrderSection)
{
    FilterDesigner d = MakeDesigner(LowPass, 3, 1000.0);
    EXPECT_EQ(3, d.getEffectiveOrder());
    const Sections s = Design(d);
    ASSERT_EQ(2, s.count);
    EXPECT_EQ(0.0, s.b2[1]);
    EXPECT_EQ(0.0, s.a2[1]);
    EXPECT_NE(0.0, s.a2[0]);
}

TEST(FilterDesigner, ChebyshevIPassbandRipple)
{
    const double fs = 44100.0, fc = 1000.0;
    for (double ripple : {0.5, 1.0, 3.0})
        for (int order = 1; order <= 8; ++order)
        {
            FilterDesigner d = MakeDesigner(LowPass, order, fc, fs, ChebyshevI);
            d.setRipple(ripple);
            const Sections s = Design(d);
            auto response = [&s, fs](double f) { return ResponseDb(s, f, fs); };
            const double top = MaximumOn(response, 0.0, fc);
            const double bottom = MinimumOn(response, 0.0, fc);
            EXPECT_NEAR(0.0, top, 1e-9) << "order " << order << " ripple " << ripple;
            EXPECT_NEAR(-ripple, bottom, 1e-9) << "order " << order << " ripple " << ripple;
            EXPECT_NEAR(-ripple, response(fc), 1e-9);
            EXPECT_LT(MaximumOn(response, fc * 1.001, 0.49 * fs), -ripple);
        }
}

TEST(FilterDesigner, ChebyshevIIStopband)
{
    const double fs = 44100.0, fc = 1000.0;
    for (double attenuation : {40.0, 60.0, 80.0})
        for (int order = 2; order <= 8; ++order)
        {
            FilterDesigner d = MakeDesigner(LowPass, order, fc, fs, ChebyshevII);
            d.setStopbandAttenuation(attenuation);
            const Sections s = Design(d);
            auto response = [&s, fs](double f) { return ResponseDb(s, f, fs); };
            EXPECT_NEAR(kHalfPowerDb, response(fc), 1e-9) << order;
            EXPECT_NEAR(0.0, response(0.0), 1e-12);
            // The stopband starts where the response first reaches -As.
            double edge = fc;
            while (response(edge) > -attenuation)
                edge *= 1.0001;
            const double top = MaximumOn(response, edge, 0.5 * fs, 20000);
            EXPECT_NEAR(-attenuation, top, 1e-6) << "order " << order << " As " << attenuation;
        }
}

TEST(FilterDesigner, BandStopZerosLieOnTheUnitCircle)
{
    for (int32_t kind : {Butterworth, ChebyshevI, ChebyshevII})
        for (int order = 1; order <= 8; ++order)
            for (double centre : {200.0, 3000.0, 15000.0})
            {
                FilterDesigner d = MakeDesigner(BandStop, order, centre, 44100.0, kind);
                const Sections s = Design(d);
                ASSERT_EQ(order, s.count);
                for (int k = 0; k < s.count; ++k)
                    EXPECT_NEAR(1.0, std::fabs(s.b2[k] / s.b0[k]), 1e-12)
                        << "kind " << kind << " order " << order << " centre " << centre << " section " << k;
            }
}

TEST(FilterDesigner, BandPassSectionsPeakAtTheCentre)
{
    FilterDesigner d = MakeDesigner(BandPass, 2, 1000.0);
    EXPECT_EQ(4, d.getEffectiveOrder());
    const Sections s = Design(d);
    ASSERT_EQ(2, s.count);
    const double w0 = 2.0 * std::atan(std::sqrt(std::tan(kPi * d.getLowerEdge() / 44100.0) *
                                                std::tan(kPi * d.getUpperEdge() / 44100.0)));
    const Complex z0 = ComplexExp(Complex(0.0, w0));
    for (int k = 0; k < 2; ++k)
        EXPECT_NEAR(1.0, ComplexMagnitude(sectionResponseAt(s.b0[k], s.b1[k], s.b2[k], s.a1[k], s.a2[k], z0)),
                    1e-14);
    // Butterworth band edges at -3 dB.
    EXPECT_NEAR(kHalfPowerDb, ResponseDb(s, d.getLowerEdge(), 44100.0), 1e-9);
    EXPECT_NEAR(kHalfPowerDb, ResponseDb(s, d.getUpperEdge(), 44100.0), 1e-9);
}

TEST(FilterDesigner, FrequenciesAboveNyquistAreClamped)
{
    const double fs = 44100.0;
    FilterDesigner high = MakeDesigner(LowPass, 4, 30000.0, fs);
    FilterDesigner atLimit = MakeDesigner(LowPass, 4, 22027.95, fs);
    ExpectSameSections(Design(atLimit), Design(high), 0.0);
    EXPECT_EQ(30000.0, high.getFrequency());

    struct
    {
        double lower, upper, designedLower, designedUpper;
    } edges[] = {{25000, 30000, 22005.92205, 22027.95}, {20000, 30000, 20000, 22027.95}};
    for (const auto& e : edges)
    {
        FilterDesigner asked = MakeDesigner(BandPass, 2, 1000.0, fs);
        asked.setLowerEdge(e.lower);
        asked.setUpperEdge(e.upper);
        FilterDesigner designed = MakeDesigner(BandPass, 2, 1000.0, fs);
        designed.setLowerEdge(e.designedLower);
        designed.setUpperEdge(e.designedUpper);
        const Sections a = Design(asked);
        EXPECT_TRUE(AllFinite(a));
        ExpectSameSections(Design(designed), a, 1e-9);
        EXPECT_EQ(e.lower, asked.getLowerEdge());
    }
}

TEST(FilterDesigner, FlatShelvesBypass)
{
    for (int32_t type : {LowShelf, HighShelf, Peaking, None})
    {
        FilterDesigner d = MakeDesigner(type, 3, 1000.0);
        d.setGain(type == None ? 12.0 : 0.0005);
        Sections s;
        for (int k = 0; k < FilterDesigner::kMaxSections; ++k)
            s.b0[k] = s.b1[k] = s.b2[k] = s.a1[k] = s.a2[k] = 7.0;
        s.count = d.getSectionCount();
        d.design(s.b0, s.b1, s.b2, s.a1, s.a2);
        for (int k = 0; k < s.count; ++k)
        {
            EXPECT_EQ(1.0, s.b0[k]) << type;
            EXPECT_EQ(0.0, s.b1[k]);
            EXPECT_EQ(0.0, s.b2[k]);
            EXPECT_EQ(0.0, s.a1[k]);
            EXPECT_EQ(0.0, s.a2[k]);
        }
        EXPECT_EQ(7.0, s.b0[s.count]);
    }
}

TEST(FilterDesigner, PeakingGainAtTheCentre)
{
    for (int order = 1; order <= 4; ++order)
    {
        FilterDesigner d = MakeDesigner(Peaking, order, 2000.0);
        d.setGain(6.0);
        const Sections s = Design(d);
        const double w0 = 2.0 * std::atan(std::sqrt(std::tan(kPi * d.getLowerEdge() / 44100.0) *
                                                    std::tan(kPi * d.getUpperEdge() / 44100.0)));
        EXPECT_NEAR(0.0, ResponseDb(s, 0.0, 44100.0), 1e-12) << order;
        EXPECT_NEAR(0.0, ResponseDb(s, 22050.0, 44100.0), 1e-9) << order;
        EXPECT_NEAR(6.0, ResponseDb(s, w0 * 44100.0 / (2.0 * kPi), 44100.0), 1e-9) << order;
    }
}

TEST(FilterDesigner, ShelvesReachTheirGains)
{
    // Every family puts the mean gain G / 2 at the corner. The near end (DC of the low shelf,
    // Nyquist of the high shelf) reaches G, except an even Chebyshev I, which ends at the
    // bottom of its ripple, u G; the far end is at 0 dB, except an even Chebyshev II, which
    // ends at the top of its ripple, l G (fractions 0.95 / 0.05). The high shelf mirrors the
    // low shelf also for the Chebyshev families, which it builds from the other family's
    // prototype.
    const double fs = 44100.0, fc = 2000.0, gain = -12.0;
    for (int32_t kind : {Butterworth, ChebyshevI, ChebyshevII})
        for (int order = 1; order <= 6; ++order)
        {
            const bool even = order % 2 == 0;
            const double nearDb = (kind == ChebyshevI && even) ? 0.95 * gain : gain;
            const double farDb = (kind == ChebyshevII && even) ? 0.05 * gain : 0.0;
            FilterDesigner low = MakeDesigner(LowShelf, order, fc, fs, kind);
            low.setGain(gain);
            const Sections ls = Design(low);
            FilterDesigner high = MakeDesigner(HighShelf, order, fc, fs, kind);
            high.setGain(gain);
            const Sections hs = Design(high);
            EXPECT_EQ(kind, high.getPrototype().getKind());

            EXPECT_NEAR(gain / 2, ResponseDb(ls, fc, fs), 1e-9) << "low kind " << kind << " order " << order;
            EXPECT_NEAR(nearDb, ResponseDb(ls, 0.0, fs), 1e-9) << "low kind " << kind << " order " << order;
            EXPECT_NEAR(farDb, ResponseDb(ls, 0.5 * fs, fs), 1e-9)
                << "low kind " << kind << " order " << order;
            EXPECT_NEAR(gain / 2, ResponseDb(hs, fc, fs), 1e-9) << "high kind " << kind << " order " << order;
            EXPECT_NEAR(nearDb, ResponseDb(hs, 0.5 * fs, fs), 1e-9)
                << "high kind " << kind << " order " << order;
            EXPECT_NEAR(farDb, ResponseDb(hs, 0.0, fs), 1e-9) << "high kind " << kind << " order " << order;
        }
}

TEST(FilterDesigner, SettersRefuseOutOfRangeValues)
{
    FilterDesigner d;
    d.setType(8);
    d.setType(-1);
    EXPECT_EQ(LowPass, d.getType());
    d.setOrder(0);
    EXPECT_EQ(2, d.getOrder());
    d.setOrder(FilterDesigner::kMaxOrder + 1);
    EXPECT_EQ(2, d.getOrder());
    d.setSampleRate(0.0);
    d.setSampleRate(-48000.0);
    d.setSampleRate(kInf);
    d.setSampleRate(kNaN);
    EXPECT_EQ(44100.0, d.getSampleRate());
    d.setFrequency(kNaN);
    d.setFrequency(kInf);
    EXPECT_EQ(1000.0, d.getFrequency());
    d.setGain(kNaN);
    d.setGain(-kInf);
    EXPECT_EQ(-12.041199826559248, d.getGain());
    d.setLowerEdge(0.0);
    d.setUpperEdge(-1.0);
    EXPECT_EQ(707.1067811865474, d.getLowerEdge());
    EXPECT_EQ(1414.2135623730949, d.getUpperEdge());

    d.setRipple(0.0);
    EXPECT_EQ(3.010299956639812, d.getPrototype().getRipple());
    d.setRipple(2.0);
    EXPECT_EQ(2.0, d.getPrototype().getRipple());
    EXPECT_EQ(0.98, d.getPrototype().getUpperFraction());
    EXPECT_EQ(0.02, d.getPrototype().getLowerFraction());
    d.setStopbandAttenuation(-3.0);
    EXPECT_EQ(60.0, d.getPrototype().getStopbandAttenuation());

    d.resetBandwidth();
    EXPECT_EQ(1.0, d.getBandwidth());
}

TEST(FilterDesigner, EveryTypeKindAndOrderDesignsFiniteSections)
{
    // Including the largest order the root lists hold, band edges at and beyond Nyquist,
    // and a Chebyshev ripple of 0 that was refused.
    for (int32_t type = None; type <= Peaking; ++type)
        for (int32_t kind : {Butterworth, ChebyshevI, ChebyshevII})
            for (int32_t order : {1, 2, 5, 8, FilterDesigner::kMaxOrder})
                for (double f : {20.0, 1000.0, 22050.0, 1e9})
                {
                    FilterDesigner d = MakeDesigner(type, order, f, 44100.0, kind);
                    d.setGain(9.0);
                    d.setRipple(0.0);
                    const Sections s = Design(d);
                    EXPECT_TRUE(AllFinite(s))
                        << "type " << type << " kind " << kind << " order " << order << " f " << f;
                }
}

TEST(FilterDesigner, DigitalRootsOfALowPass)
{
    FilterDesigner d = MakeDesigner(LowPass, 3, 1000.0);
    Complex poles[3], zeros[3];
    d.computeDigitalRoots(poles, zeros);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(-1.0, zeros[i].re);
        EXPECT_EQ(0.0, zeros[i].im);
        EXPECT_LT(ComplexMagnitude(poles[i]), 1.0);
    }
    EXPECT_EQ(poles[0].re, poles[1].re);
    EXPECT_EQ(poles[0].im, -poles[1].im);
    EXPECT_EQ(0.0, poles[2].im);
}

TEST(FilterDesigner, DirectFormIsTheProductOfTheSections)
{
    FilterDesigner d = MakeDesigner(BandStop, 3, 5000.0, 48000.0, ChebyshevII);
    const Sections s = Design(d);
    const int length = 2 * s.count + 1;
    double num[2 * FilterDesigner::kMaxSections + 1], den[2 * FilterDesigner::kMaxSections + 1];
    d.designDirectForm(num, den);
    EXPECT_EQ(1.0, den[0]);
    for (double w : {0.1, 0.7, 2.0, 3.0})
    {
        const Complex zInv = ComplexExp(Complex(0.0, -w));
        Complex n(0.0, 0.0), m(0.0, 0.0), power(1.0, 0.0);
        for (int i = 0; i < length; ++i)
        {
            n += ComplexScale(power, num[i]);
            m += ComplexScale(power, den[i]);
            power = ComplexMultiply(power, zInv);
        }
        Complex cascade;
        cascadeResponseAt(cascade, s.count, s.b0, s.b1, s.b2, s.a1, s.a2, ComplexExp(Complex(0.0, w)));
        const Complex direct = ComplexDivide(n, m);
        EXPECT_NEAR(cascade.re, direct.re, 1e-9);
        EXPECT_NEAR(cascade.im, direct.im, 1e-9);
    }
}

TEST(FilterDesigner, SectionsFromHalfLists)
{
    const Complex poles[2] = {Complex(0.5, 0.5), Complex(-0.25, 0)};
    const Complex zeros[2] = {Complex(0, 1), Complex(-1, 0)};
    double b0[2], b1[2], b2[2], a1[2], a2[2];
    makeSectionsFromHalfLists(poles, zeros, 2, 2, true, b0, b1, b2, a1, a2);
    EXPECT_EQ(1.0, b0[0]);
    EXPECT_EQ(0.0, b1[0]);
    EXPECT_NEAR(1.0, b2[0], 1e-15);
    EXPECT_EQ(-1.0, a1[0]);
    EXPECT_NEAR(0.5, a2[0], 1e-15);
    EXPECT_EQ(1.0, b1[1]);
    EXPECT_EQ(0.0, b2[1]);
    EXPECT_EQ(0.25, a1[1]);
    EXPECT_EQ(0.0, a2[1]);

    // A shorter zero list contributes no zeros beyond its end (and is not read there).
    const Complex onePole[2] = {Complex(0.5, 0.5), Complex(0.1, 0.2)};
    const Complex noZeros[1] = {Complex(7, 7)};
    makeSectionsFromHalfLists(onePole, noZeros, 2, 0, false, b0, b1, b2, a1, a2);
    EXPECT_EQ(0.0, b1[1]);
    EXPECT_EQ(0.0, b2[1]);
    EXPECT_EQ(0.0, b1[0]);
}

TEST(FilterDesigner, ReflectionCoefficientsRoundTrip)
{
    const double k[5] = {2.0, 0.5, -0.3, 0.2, -0.1};
    double a[5];
    reflectionToPolynomial(k, 4, a);
    EXPECT_EQ(2.0, a[0]);
    // Order 1 by hand: a[1] = -k0 * (-k1).
    double a1[2];
    reflectionToPolynomial(k, 1, a1);
    EXPECT_EQ(1.0, a1[1]);
    double back[5];
    polynomialToReflection(a, 4, back);
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(k[i], back[i], 1e-15) << i;
}

} // namespace
