#include "effect/filter/analog_prototype.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

using namespace DSP;

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Roots
{
    Complex poles[AnalogPrototype::kRootCapacity];
    Complex zeros[AnalogPrototype::kRootCapacity];
};

Roots Fetch(AnalogPrototype& p)
{
    Roots r;
    p.getRoots(r.poles, r.zeros);
    return r;
}

void ExpectFinite(const Roots& r, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
    {
        EXPECT_TRUE(std::isfinite(r.poles[i].re) && std::isfinite(r.poles[i].im)) << "pole " << i;
    }
}

TEST(AnalogPrototype, DefaultIsSecondOrderButterworth)
{
    AnalogPrototype p;
    EXPECT_FALSE(p.needsRedesign());
    const Roots r = Fetch(p);
    EXPECT_NEAR(-0.70710678, r.poles[0].re, 5e-9);
    EXPECT_NEAR(0.70710678, r.poles[0].im, 5e-9);
    EXPECT_EQ(kInf, r.zeros[0].re);
    EXPECT_EQ(0.0, r.zeros[0].im);
    EXPECT_EQ(2, p.getPoleCount());
    EXPECT_EQ(0, p.getZeroCount());
    EXPECT_EQ(1, p.getPoleSectionCount());
    EXPECT_EQ(0, p.getZeroSectionCount());
    EXPECT_NEAR(std::sqrt(0.5), p.magnitudeAt(1.0), 1e-15);
    EXPECT_NEAR(1.0, p.frequencyForMagnitude(std::sqrt(0.5), 0.0, 10.0), 0.0001);
}

TEST(AnalogPrototype, ButterworthOfOrderThree)
{
    AnalogPrototype p;
    p.setOrder(3);
    EXPECT_TRUE(p.needsRedesign());
    const Roots r = Fetch(p);
    EXPECT_EQ(1, p.getPairs());
    EXPECT_EQ(1, p.getReals());
    EXPECT_NEAR(-0.5, r.poles[0].re, 1e-15);
    EXPECT_NEAR(0.86602540, r.poles[0].im, 5e-9);
    EXPECT_NEAR(-1.0, r.poles[1].re, 1e-15);
    EXPECT_EQ(0.0, r.poles[1].im);
    // |H(j w)|^2 = 1 / (1 + w^6)
    for (double w : {0.1, 0.5, 1.0, 2.0, 7.0})
        EXPECT_NEAR(1.0 / std::sqrt(1.0 + std::pow(w, 6.0)), p.magnitudeAt(w), 1e-14) << w;
}

TEST(AnalogPrototype, ChebyshevIPolesAndRipple)
{
    AnalogPrototype p;
    p.setKind(ChebyshevI);
    p.setRipple(1.0);
    const Roots r = Fetch(p);
    EXPECT_NEAR(-0.54886716, r.poles[0].re, 5e-9);
    EXPECT_NEAR(0.89512857, r.poles[0].im, 5e-9);
    // Without a gain constant only ratios count: an even order sits at the bottom of its
    // ripple at w = 0 and at the edge w = 1, and peaks 1 dB higher in between.
    EXPECT_NEAR(1.0, p.magnitudeAt(1.0) / p.magnitudeAt(0.0), 1e-12);
    double peak = 0.0;
    for (int i = 0; i <= 10000; ++i)
        peak = std::max(peak, p.magnitudeAt(i / 10000.0));
    EXPECT_NEAR(1.0, 20.0 * std::log10(peak / p.magnitudeAt(0.0)), 1e-6);
}

TEST(AnalogPrototype, ChebyshevIIOfOrderThree)
{
    AnalogPrototype p;
    p.setOrder(3);
    p.setKind(ChebyshevII);
    p.setStopbandAttenuation(60.0);
    const Roots r = Fetch(p);
    EXPECT_EQ(3, p.getPoleCount());
    EXPECT_EQ(2, p.getZeroCount());
    // The zero of pair 0 is k / (j cos(pi/6)).
    EXPECT_NEAR(6.33928871, -r.zeros[0].im * std::cos(3.14159265358979323846 / 6), 5e-8);
    EXPECT_NEAR(0.0, r.zeros[0].re, 1e-15);
    EXPECT_NEAR(-7.31998009, r.zeros[0].im, 5e-8);
    EXPECT_NEAR(-1.01267892, r.poles[1].re, 5e-9);
    EXPECT_EQ(kInf, r.zeros[1].re);
    EXPECT_NEAR(std::sqrt(0.5), p.magnitudeAt(1.0) / p.magnitudeAt(0.0), 1e-12);
}

TEST(AnalogPrototype, ShelvingButterworth)
{
    AnalogPrototype p;
    p.setForm(ShelvingForm);
    p.setOrder(3);
    p.setGain(12.0);
    p.setReferenceGain(0.0);
    const Roots r = Fetch(p);
    EXPECT_EQ(3, p.getPoleCount());
    EXPECT_EQ(3, p.getZeroCount());
    ExpectFinite(r, 2);
    // Gain g / g0 at s = 0, tending to 1 at infinity, and the geometric mean gain at w = 1.
    EXPECT_NEAR(std::pow(10.0, 12.0 / 20.0), p.magnitudeAt(0.0), 1e-12);
    EXPECT_NEAR(1.0, p.magnitudeAt(1e7), 1e-6);
    EXPECT_NEAR(std::pow(10.0, 6.0 / 20.0), p.magnitudeAt(1.0), 1e-12);
}

TEST(AnalogPrototype, ShelvingChebyshevGains)
{
    // Without a gain constant only ratios count. The levels, relative to G0: the mean gain
    // G / 2 at w = 1 for both families; at w = 0 the gain G, except an even type I, which ends
    // at the bottom of its ripple, u G; at infinity G0, except an even type II, which ends at
    // the top of its ripple, l G.
    const double gain = -10.0;
    for (int32_t kind : {ChebyshevI, ChebyshevII})
        for (int32_t order = 1; order <= 6; ++order)
        {
            AnalogPrototype p;
            p.setForm(ShelvingForm);
            p.setKind(kind);
            p.setOrder(order);
            p.setGain(gain);
            p.designIfNeeded();
            EXPECT_EQ(order, p.getPoleCount());
            EXPECT_EQ(order, p.getZeroCount());
            const bool even = order % 2 == 0;
            const double infinityLevel = (kind == ChebyshevII && even) ? 0.05 * gain : 0.0;
            const double dcLevel = (kind == ChebyshevI && even) ? 0.95 * gain : gain;
            const double atInfinity = p.magnitudeAt(1e9);
            auto level = [&](double w)
            { return 20.0 * std::log10(p.magnitudeAt(w) / atInfinity) + infinityLevel; };
            EXPECT_NEAR(gain / 2, level(1.0), 1e-9) << kind << " " << order;
            EXPECT_NEAR(dcLevel, level(0.0), 1e-9) << kind << " " << order;
        }
}

TEST(AnalogPrototype, FlatShelfHasNoRoots)
{
    AnalogPrototype p;
    p.setForm(ShelvingForm);
    p.setGain(0.0005);
    p.setReferenceGain(0.0);
    p.designIfNeeded();
    EXPECT_EQ(0, p.getPoleCount());
    EXPECT_EQ(0, p.getZeroCount());
    for (const Complex& s : {Complex(0, 0), Complex(0, 3), Complex(-2, 1)})
    {
        const Complex h = p.evaluate(s);
        EXPECT_EQ(1.0, h.re);
        EXPECT_EQ(0.0, h.im);
    }
}

TEST(AnalogPrototype, ShelvingFormWithMinusInfinityReferenceIsPlain)
{
    AnalogPrototype shelving;
    shelving.setForm(ShelvingForm);
    shelving.setOrder(4);
    shelving.setKind(ChebyshevI);
    shelving.setReferenceGain(-kInf);
    AnalogPrototype plain;
    plain.setOrder(4);
    plain.setKind(ChebyshevI);
    const Roots a = Fetch(shelving);
    const Roots b = Fetch(plain);
    EXPECT_EQ(b.poles[1].re, a.poles[1].re);
    EXPECT_EQ(b.poles[1].im, a.poles[1].im);
    EXPECT_EQ(0, shelving.getZeroCount());
}

TEST(AnalogPrototype, SettersKeepOldValuesOnBadArguments)
{
    AnalogPrototype p;
    p.setOrder(0);
    p.setOrder(-1);
    EXPECT_EQ(2, p.getOrder());
    // The root lists hold 13 entries: order 27 would overrun them.
    p.setOrder(27);
    EXPECT_EQ(2, p.getOrder());
    p.setOrder(26);
    EXPECT_EQ(26, p.getOrder());

    p.setForm(1);
    EXPECT_EQ(PlainForm, p.getForm());
    p.setForm(ShelvingForm);
    EXPECT_EQ(ShelvingForm, p.getForm());
    p.setForm(PlainForm);
    EXPECT_EQ(ShelvingForm, p.getForm());

    p.setRipple(-1.0);
    EXPECT_EQ(3.010299956639812, p.getRipple());
    p.setStopbandAttenuation(-0.5);
    EXPECT_EQ(60.0, p.getStopbandAttenuation());

    // Fractions: 0.95 / 0.05 at first.
    p.setLowerFraction(0.95);
    EXPECT_EQ(0.05, p.getLowerFraction());
    p.setUpperFraction(0.05);
    EXPECT_EQ(0.05, p.getUpperFraction());
    p.setUpperFraction(1.0);
    p.setUpperFraction(0.0);
    EXPECT_EQ(0.05, p.getUpperFraction());
}

TEST(AnalogPrototype, UnusableRippleOrAttenuationIsRefused)
{
    // 0 dB (or a value whose epsilon rounds to 0 or overflows) would put infinities and
    // NaN into the roots: the previous value stays.
    for (double bad : {0.0, 1e-300, kNaN, kInf, 1e6})
    {
        AnalogPrototype p;
        p.setKind(ChebyshevI);
        p.setRipple(bad);
        EXPECT_EQ(3.010299956639812, p.getRipple()) << bad;
        p.setOrder(3);
        ExpectFinite(Fetch(p), 2);

        AnalogPrototype q;
        q.setKind(ChebyshevII);
        q.setOrder(3);
        q.setStopbandAttenuation(bad);
        EXPECT_EQ(60.0, q.getStopbandAttenuation()) << bad;
        ExpectFinite(Fetch(q), 2);
    }
}

TEST(AnalogPrototype, UnknownKindDesignsNothingAndStaysFlagged)
{
    AnalogPrototype p;
    p.setKind(7);
    p.designIfNeeded();
    EXPECT_TRUE(p.needsRedesign());
    p.setKind(Butterworth);
    p.designIfNeeded();
    EXPECT_FALSE(p.needsRedesign());
}

TEST(AnalogPrototype, OrderEstimates)
{
    EXPECT_NEAR(9.96578356, AnalogPrototype::estimateButterworthOrder(3.010299956639812, 1, 2, 60), 5e-9);
    EXPECT_NEAR(4.53611199, AnalogPrototype::estimateChebyshevOrder(1, 1000, 2000, 40), 5e-9);
}

} // namespace
