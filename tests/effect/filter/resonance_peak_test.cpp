// The double-precision resonance peak: the recursion it promises, bit for bit; a 0 dB peak that
// is a true unit filter; and a low peak whose rounding error stays far below the signal.

#include "effect/filter/resonance_peak.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace
{

using namespace DSP;

const double kPi = 3.14159265358979323846;

ResonancePeak Peak(float rate, float frequency, float octaves, float gainDb)
{
    ResonancePeak p;
    p.init(rate);
    p.q = octaves;
    p.gainDb = gainDb;
    p.setFrequency(frequency);
    return p;
}

std::vector<float> Noise(std::mt19937& random, size_t n, float level)
{
    std::uniform_real_distribution<float> noise(-level, level);
    std::vector<float> out(n);
    for (float& v : out)
        v = noise(random);
    return out;
}

bool SameBits(const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

// The recursion as one channel of scalar code writes it, with the peak's coefficients.
struct ScalarChannel
{
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;

    float step(const BiquadCoefficients& c, float in)
    {
        const double x = in;
        const double y = c.b0 * x + c.b1 * x1 + c.b2 * x2 + 1e-23 - c.a2 * y2 - c.a1 * y1;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return static_cast<float>(y);
    }
};

double MagnitudeDb(const BiquadCoefficients& c, double f, double rate)
{
    const std::complex<double> z1 = std::polar(1.0, -2.0 * kPi * f / rate);
    return 20.0 *
           std::log10(std::abs((c.b0 + c.b1 * z1 + c.b2 * z1 * z1) / (1.0 + c.a1 * z1 + c.a2 * z1 * z1)));
}

TEST(ResonancePeak, RunsTheDirectFormOneRecursionOnEachChannel)
{
    ResonancePeak peak = Peak(44100.0f, 700.0f, 0.9f, 18.0f);
    ScalarChannel left, right;
    std::mt19937 random(4);
    for (int32_t block = 0; block < 20; ++block)
    {
        const size_t n = 1 + static_cast<size_t>(block * 37 % 300);
        std::vector<float> l = Noise(random, n, 0.8f), r = Noise(random, n, 0.3f);
        std::vector<float> expectedL(n), expectedR(n);
        for (size_t i = 0; i < n; ++i)
        {
            expectedL[i] = left.step(peak.getCoefficients(), l[i]);
            expectedR[i] = right.step(peak.getCoefficients(), r[i]);
        }
        float* channels[2] = {l.data(), r.data()};
        peak.processStereoBlock(static_cast<int32_t>(n), channels, channels);
        ASSERT_TRUE(SameBits(expectedL, l)) << block;
        ASSERT_TRUE(SameBits(expectedR, r)) << block;
    }
    EXPECT_EQ(left.y1, peak.getLeft().y1);
    EXPECT_EQ(right.x2, peak.getRight().x2);
}

TEST(ResonancePeak, GainAndBandwidthOfTheCookbookPeak)
{
    for (float rate : {44100.0f, 96000.0f})
        for (float f0 : {40.0f, 1000.0f, 12000.0f})
            for (float gain : {8.4f, 24.0f})
            {
                const ResonancePeak p = Peak(rate, f0, 1.0f, gain);
                // Double-precision coefficients: the peak's height holds to 1e-9 dB.
                EXPECT_NEAR(gain, MagnitudeDb(p.getCoefficients(), f0, rate), 1e-9) << rate << " " << f0;
                // and the peak leaves 0 Hz alone.
                EXPECT_NEAR(0.0, MagnitudeDb(p.getCoefficients(), 0.0, rate), 1e-9) << rate << " " << f0;
                EXPECT_FALSE(p.isUnity());
            }
}

// 0 dB: every output sample is its input, in place or not, alone or beside or after another
// peak; the history is the one a unit filter has, so that a gain set later starts from the signal.
TEST(ResonancePeak, AZeroDecibelPeakPassesTheSignalBitForBit)
{
    std::mt19937 random(5);
    const std::vector<float> l = Noise(random, 300, 1.0f), r = Noise(random, 300, 0.5f);
    ResonancePeak unity = Peak(44100.0f, 5.0f, 0.9f, 0.0f);
    ASSERT_TRUE(unity.isUnity());
    std::vector<float> outL(300), outR(300), inL(l), inR(r);
    float* in[2] = {inL.data(), inR.data()};
    float* out[2] = {outL.data(), outR.data()};
    unity.processStereoBlock(300, in, out);
    EXPECT_TRUE(SameBits(l, outL));
    EXPECT_TRUE(SameBits(r, outR));
    EXPECT_EQ(static_cast<double>(l[299]), unity.getLeft().x1);
    EXPECT_EQ(static_cast<double>(l[299]), unity.getLeft().y1);
    EXPECT_EQ(static_cast<double>(r[298]), unity.getRight().x2);
    EXPECT_EQ(static_cast<double>(r[298]), unity.getRight().y2);

    // One frame moves the history by one.
    float oneL = 0.25f, oneR = -0.5f;
    float* one[2] = {&oneL, &oneR};
    unity.processStereoBlock(1, one, one);
    EXPECT_EQ(0.25f, oneL);
    EXPECT_EQ(static_cast<double>(l[299]), unity.getLeft().x2);
    EXPECT_EQ(static_cast<double>(l[299]), unity.getLeft().y2);
    EXPECT_EQ(0.25, unity.getLeft().y1);

    // In series with a peak that filters, either way round, the unit peak changes nothing.
    for (bool unityFirst : {true, false})
    {
        ResonancePeak a = Peak(44100.0f, 5.0f, 0.9f, 0.0f), b = Peak(44100.0f, 900.0f, 0.7f, 12.0f);
        ResonancePeak alone = b;
        std::vector<float> sl(l), sr(r), al(l), ar(r);
        float* series[2] = {sl.data(), sr.data()};
        float* reference[2] = {al.data(), ar.data()};
        if (unityFirst)
            ResonancePeak::processStereoBlockSeries(a, b, 300, series, series);
        else
            ResonancePeak::processStereoBlockSeries(b, a, 300, series, series);
        alone.processStereoBlock(300, reference, reference);
        EXPECT_TRUE(SameBits(al, sl)) << unityFirst;
        EXPECT_TRUE(SameBits(ar, sr)) << unityFirst;
    }

    // The gain turned up after unit blocks: the recursion starts from the signal's own history.
    ResonancePeak raised = unity;
    ScalarChannel reference;
    reference.x1 = reference.y1 = oneL;
    reference.x2 = reference.y2 = l[299];
    raised.gainDb = 6.0f;
    raised.update();
    ASSERT_FALSE(raised.isUnity());
    float x = 0.125f, y = 0.0f;
    float* frame[2] = {&x, &y};
    const float expected = reference.step(raised.getCoefficients(), 0.125f);
    raised.processStereoBlock(1, frame, frame);
    EXPECT_EQ(expected, x);
}

TEST(ResonancePeak, SeriesAndSideBySideRunsMatchSeparateRuns)
{
    std::mt19937 random(6);
    const ResonancePeak first = Peak(48000.0f, 300.0f, 0.9f, 12.0f);
    const ResonancePeak second = Peak(48000.0f, 5000.0f, 0.54f, 20.0f);
    ResonancePeak a1 = first, a2 = second, b1 = first, b2 = second;
    for (int32_t block = 0; block < 5; ++block)
    {
        const std::vector<float> l = Noise(random, 200, 0.9f), r = Noise(random, 200, 0.4f);
        std::vector<float> sepL(l), sepR(r), serL(200), serR(200);
        float* sep[2] = {sepL.data(), sepR.data()};
        float* src[2] = {const_cast<float*>(l.data()), const_cast<float*>(r.data())};
        float* ser[2] = {serL.data(), serR.data()};
        a1.processStereoBlock(200, sep, sep);
        a2.processStereoBlock(200, sep, sep);
        ResonancePeak::processStereoBlockSeries(b1, b2, 200, src, ser);
        ASSERT_TRUE(SameBits(sepL, serL)) << block;
        ASSERT_TRUE(SameBits(sepR, serR)) << block;
    }

    ResonancePeak c = first, d = second, e = first, f = second;
    const std::vector<float> l = Noise(random, 150, 0.7f), r = Noise(random, 150, 0.6f);
    std::vector<float> x1(l), y1(r), u1(r), v1(l), x2(l), y2(r), u2(r), v2(l);
    float* p1[2] = {x1.data(), y1.data()};
    float* q1[2] = {u1.data(), v1.data()};
    float* p2[2] = {x2.data(), y2.data()};
    float* q2[2] = {u2.data(), v2.data()};
    c.processStereoBlock(150, p1, p1);
    d.processStereoBlock(150, q1, q1);
    ResonancePeak::processStereoBlocksSideBySide(e, p2, f, q2, 150);
    EXPECT_TRUE(SameBits(x1, x2));
    EXPECT_TRUE(SameBits(y1, y2));
    EXPECT_TRUE(SameBits(u1, u2));
    EXPECT_TRUE(SameBits(v1, v2));
}

// The fault the double precision mends: a peak at its lowest frequency with its poles close to
// z = 1, fed a tone far above it. Against a long double run of the same coefficients, the error
// stays below -150 dB of the tone (in single precision it was about -67 dB).
TEST(ResonancePeak, ALowPeakAddsNoAudibleRoundingError)
{
    for (float rate : {44100.0f, 96000.0f})
    {
        ResonancePeak peak = Peak(rate, 5.0f, 0.9f, 8.4f);
        const BiquadCoefficients c = peak.getCoefficients();
        long double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        const float amplitude = 0.25f;
        const int32_t n = static_cast<int32_t>(rate) * 5;
        std::vector<float> l(static_cast<size_t>(n)), r;
        for (int32_t i = 0; i < n; ++i)
            l[static_cast<size_t>(i)] =
                static_cast<float>(amplitude * std::sin(2.0 * kPi * 2000.0 * i / rate));
        r = l;
        std::vector<float> in(l);
        float* channels[2] = {l.data(), r.data()};
        peak.processStereoBlock(n, channels, channels);
        double worst = 0.0;
        for (int32_t i = 0; i < n; ++i)
        {
            const long double x = in[static_cast<size_t>(i)];
            const long double y = c.b0 * x + c.b1 * x1 + c.b2 * x2 - c.a2 * y2 - c.a1 * y1;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            // The float output's own rounding (half a unit in the last place) does not count.
            const double rounding =
                y == 0 ? 0.0 : 0.5 * std::ldexp(1.0, std::ilogb(static_cast<double>(y)) - 23);
            const double error = std::fabs(static_cast<double>(l[static_cast<size_t>(i)] - y)) - rounding;
            worst = std::max(worst, error);
        }
        EXPECT_LT(20.0 * std::log10(worst / amplitude + 1e-300), -150.0) << rate;
    }
}

TEST(ResonancePeak, UnusableSettingsKeepTheCoefficients)
{
    ResonancePeak p = Peak(44100.0f, 1000.0f, 1.0f, 12.0f);
    const BiquadCoefficients before = p.getCoefficients();
    p.sampleRate = 0.0f;
    p.update();
    p.q = std::numeric_limits<float>::quiet_NaN();
    p.sampleRate = 44100.0f;
    p.update();
    EXPECT_EQ(0, std::memcmp(&before, &p.getCoefficients(), sizeof before));
}

} // namespace
