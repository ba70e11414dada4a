#include "effect/filter/biquad_filter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

namespace
{

using namespace DSP;

const double kPi = 3.14159265358979323846;

// |H| in dB of the filter's stored coefficients at f Hz.
double MagnitudeDb(const BiquadFilter& b, double f, double fs)
{
    const std::complex<double> z1 = std::polar(1.0, -2.0 * kPi * f / fs);
    const std::complex<double> num = double(b.b0) + double(b.b1) * z1 + double(b.b2) * z1 * z1;
    const std::complex<double> den = 1.0 + double(b.a1) * z1 + double(b.a2) * z1 * z1;
    return 20.0 * std::log10(std::abs(num / den));
}

// The frequency between lo and hi where the response crosses level dB (monotone there).
double Crossing(const BiquadFilter& b, double level, double lo, double hi, double fs)
{
    const bool rising = MagnitudeDb(b, lo, fs) < MagnitudeDb(b, hi, fs);
    for (int i = 0; i < 200; ++i)
    {
        const double mid = std::sqrt(lo * hi);
        if ((MagnitudeDb(b, mid, fs) < level) == rising)
            lo = mid;
        else
            hi = mid;
    }
    return std::sqrt(lo * hi);
}

BiquadFilter Peak(double fs, double f0, double octaves, double gainDb)
{
    BiquadFilter b;
    b.init(static_cast<float>(fs));
    b.type = BiquadFilter::PeakingType;
    b.frequency = static_cast<float>(f0);
    b.q = static_cast<float>(octaves);
    b.gainDb = static_cast<float>(gainDb);
    b.useBandwidth = true;
    b.update();
    return b;
}

bool CoefficientsFinite(const BiquadFilter& b)
{
    return std::isfinite(b.b0) && std::isfinite(b.b1) && std::isfinite(b.b2) && std::isfinite(b.a1) &&
           std::isfinite(b.a2);
}

TEST(BiquadFilter, ConstructionAndInit)
{
    BiquadFilter b;
    EXPECT_EQ(0, b.type);
    EXPECT_EQ(0.0f, b.frequency);
    EXPECT_EQ(0.0f, b.q);
    EXPECT_EQ(0.0f, b.gainDb);
    EXPECT_FALSE(b.useBandwidth);
    EXPECT_EQ(44100.0f, b.sampleRate);

    b.init(48000.0f);
    EXPECT_EQ(48000.0f, b.sampleRate);
    EXPECT_EQ(500.0f, b.frequency);
    EXPECT_EQ(5.0f, b.q);
    EXPECT_TRUE(b.useBandwidth);
    // Single-precision coefficients: the low-pass's unity gain at 0 Hz holds to about 1e-3 dB.
    EXPECT_NEAR(0.0, MagnitudeDb(b, 1.0, 48000.0), 2e-3);
}

TEST(BiquadFilter, ConstructorZeroesBothChannelsAndTheCoefficients)
{
    // Built over garbage: anything the constructor left unset would show up below.
    alignas(BiquadFilter) unsigned char storage[sizeof(BiquadFilter)];
    std::memset(storage, 0x5A, sizeof(storage));
    BiquadFilter* b = new (storage) BiquadFilter();
    EXPECT_EQ(0.0f, b->b0);
    EXPECT_EQ(0.0f, b->a2);
    b->set(BiquadFilter::LowPassType, 1000.0f, 0.7f, false);
    float l = 1.0f, r = 1.0f;
    for (int i = 0; i < 16; ++i)
    {
        b->processStereoFrame(l, r);
        ASSERT_EQ(l, r) << i;
        l = r = 0.0f;
    }
    b->~BiquadFilter();
}

TEST(BiquadFilter, PeakGainAndBandwidth)
{
    // Bandwidth form: the peak reaches the gain at the centre, and the two frequencies at
    // half the gain in dB lie q octaves apart (the cookbook's definition). The tolerances
    // are those of single-precision coefficients.
    for (double f0 : {100.0, 1000.0})
        for (double octaves : {0.54, 1.0, 1.5})
            for (double gain : {12.0, 24.0, -9.0})
            {
                const BiquadFilter b = Peak(44100.0, f0, octaves, gain);
                EXPECT_NEAR(gain, MagnitudeDb(b, f0, 44100.0), 1e-3);
                const double lower = Crossing(b, gain / 2, f0 / 8, f0, 44100.0);
                const double upper = Crossing(b, gain / 2, f0, f0 * 8, 44100.0);
                EXPECT_NEAR(octaves, std::log2(upper / lower), 0.005) << f0 << " " << octaves << " " << gain;
                EXPECT_NEAR(0.0, MagnitudeDb(b, 1.0, 44100.0), 0.01);
            }
}

TEST(BiquadFilter, ZeroGainPeakPassesTheSignal)
{
    BiquadFilter b = Peak(44100.0, 2000.0, 0.2, 0.0);
    std::vector<float> in(256);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = static_cast<float>(std::sin(0.05 * i) * 0.7);
    std::vector<float> l(in), r(in);
    float* channels[2] = {l.data(), r.data()};
    b.processStereoBlock(256, channels, channels);
    for (size_t i = 0; i < in.size(); ++i)
    {
        EXPECT_NEAR(in[i], l[i], 3e-6f) << i;
        EXPECT_EQ(l[i], r[i]) << i;
    }
}

TEST(BiquadFilter, BandPassInQFormPeaksAtZeroDecibels)
{
    BiquadFilter b;
    b.init(44100.0f);
    b.set(BiquadFilter::BandPassType, 1000.0f, 2.0f, false);
    EXPECT_NEAR(0.0, MagnitudeDb(b, 1000.0, 44100.0), 1e-4);
    const double lower = Crossing(b, -3.0103, 100.0, 1000.0, 44100.0);
    const double upper = Crossing(b, -3.0103, 1000.0, 10000.0, 44100.0);
    EXPECT_NEAR(1000.0 / 2.0, upper - lower, 5.0);
}

TEST(BiquadFilter, FrequencyClamps)
{
    BiquadFilter a = Peak(44100.0, 25000.0, 1.0, 12.0);
    BiquadFilter b = Peak(44100.0, 20000.0, 1.0, 12.0);
    EXPECT_EQ(b.b0, a.b0);
    EXPECT_EQ(b.a1, a.a1);
    BiquadFilter c = Peak(44100.0, 2.0, 1.0, 12.0);
    BiquadFilter d = Peak(44100.0, 5.0, 1.0, 12.0);
    EXPECT_EQ(d.b0, c.b0);
    EXPECT_EQ(d.a1, c.a1);

    BiquadFilter e;
    e.init(44100.0f);
    e.setFrequency(0.5f);
    EXPECT_EQ(1.0f, e.frequency);
    e.setFrequency(30000.0f);
    EXPECT_EQ(22050.0f, e.frequency);
}

TEST(BiquadFilter, EverySettingAtEveryHostRateIsFinite)
{
    // At 40 kHz and below the 20 kHz limit reaches Nyquist; the filter keeps below it.
    const int32_t types[] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    for (double fs : {22050.0, 32000.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0})
        for (int32_t type : types)
            for (double f : {1.0, 5.0, 1000.0, 0.49 * fs, 0.5 * fs, 18000.0, 20000.0, 40000.0})
                for (double q : {0.08, 0.2, 0.54, 1.0, 1.5, 5.0})
                    for (bool bandwidth : {false, true})
                        for (double gain : {-24.0, 0.0, 24.0})
                        {
                            BiquadFilter b;
                            b.init(static_cast<float>(fs));
                            b.type = type;
                            b.frequency = static_cast<float>(f);
                            b.q = static_cast<float>(q);
                            b.useBandwidth = bandwidth;
                            b.gainDb = static_cast<float>(gain);
                            b.update();
                            ASSERT_TRUE(CoefficientsFinite(b))
                                << fs << " type " << type << " f " << f << " q " << q << " bw " << bandwidth;
                            b.setFrequency(static_cast<float>(f));
                            ASSERT_TRUE(CoefficientsFinite(b));
                        }
}

// Where the 20 kHz limit lies at or above Nyquist, a peak asked for there is designed just
// below Nyquist: new coefficients, the same as for 0.49 of the rate, not the ones it had.
TEST(BiquadFilter, PeaksAboveTheLimitAreDesignedJustBelowNyquist)
{
    for (double fs : {22050.0, 32000.0, 40000.0})
    {
        const BiquadFilter earlier = Peak(fs, 1000.0, 1.0, 12.0);
        BiquadFilter asked = earlier;
        asked.frequency = 20000.0f;
        asked.update();
        const BiquadFilter limit = Peak(fs, 0.49 * fs, 1.0, 12.0);
        EXPECT_NE(earlier.a1, asked.a1) << fs;
        EXPECT_EQ(limit.b0, asked.b0) << fs;
        EXPECT_EQ(limit.b1, asked.b1) << fs;
        EXPECT_EQ(limit.b2, asked.b2) << fs;
        EXPECT_EQ(limit.a1, asked.a1) << fs;
        EXPECT_EQ(limit.a2, asked.a2) << fs;
    }
}

TEST(BiquadFilter, UnusableSettingsKeepTheLastCoefficients)
{
    BiquadFilter b = Peak(44100.0, 1000.0, 1.0, 6.0);
    const float b0 = b.b0, a1 = b.a1;
    b.type = 9;
    b.update();
    EXPECT_EQ(b0, b.b0);
    EXPECT_EQ(a1, b.a1);
    b.type = BiquadFilter::PeakingType;
    b.sampleRate = 0.0f;
    b.update();
    EXPECT_EQ(b0, b.b0);
    b.sampleRate = 44100.0f;
    b.frequency = std::numeric_limits<float>::quiet_NaN();
    b.update();
    EXPECT_EQ(a1, b.a1);
}

TEST(BiquadFilter, SetResonance)
{
    BiquadFilter b;
    b.type = BiquadFilter::PeakingType;
    b.setResonance(0.5f);
    EXPECT_EQ(0.5f, b.q);
    b.type = BiquadFilter::HighShelfType;
    b.setResonance(0.25f);
    EXPECT_EQ(0.25f, b.q);
    b.type = BiquadFilter::BandPassType;
    b.setResonance(0.5f);
    EXPECT_FLOAT_EQ(0.49f, b.q);
}

TEST(BiquadFilter, RecursionAndHistory)
{
    BiquadFilter b;
    b.b0 = 0.5f;
    b.b1 = 0.25f;
    b.b2 = 0.125f;
    b.a1 = -0.5f;
    b.a2 = 0.25f;
    // y0 = 0.5; y1 = 0.25 + 0.5 * 0.5 = 0.5; y2 = 0.125 + 0.5 * 0.5 - 0.25 * 0.5 = 0.25 (plus 1e-23 each)
    EXPECT_FLOAT_EQ(0.5f, b.processSample(1.0f));
    EXPECT_FLOAT_EQ(0.5f, b.processSample(0.0f));
    EXPECT_FLOAT_EQ(0.25f, b.processSample(0.0f));

    // The offset keeps a silent filter off zero.
    b.clearState();
    EXPECT_EQ(static_cast<float>(1e-23), b.processSample(0.0f));

    b.clearState();
    b.feedSample(2.0f);
    EXPECT_EQ(2.0f, b.left.x1);
    EXPECT_EQ(2.0f, b.left.y1);
    b.feedSample(3.0f);
    EXPECT_EQ(2.0f, b.left.x2);
    EXPECT_EQ(2.0f, b.left.y2);
    EXPECT_EQ(0.0f, b.right.x1);
}

TEST(BiquadFilter, StereoBlockInPlaceAndEmpty)
{
    BiquadFilter a = Peak(44100.0, 3000.0, 1.0, 9.0);
    BiquadFilter b = a;
    std::vector<float> left(64), right(64);
    for (int i = 0; i < 64; ++i)
    {
        left[i] = static_cast<float>(std::sin(0.3 * i));
        right[i] = static_cast<float>(std::cos(0.11 * i));
    }
    std::vector<float> outLeft(64), outRight(64);
    float* src[2] = {left.data(), right.data()};
    float* dst[2] = {outLeft.data(), outRight.data()};
    a.processStereoBlock(64, src, dst);
    b.processStereoBlock(64, src, src);
    EXPECT_EQ(outLeft, left);
    EXPECT_EQ(outRight, right);

    const BiquadFilter::State before = a.left;
    a.processStereoBlock(0, nullptr, nullptr);
    EXPECT_EQ(before.y1, a.left.y1);
    EXPECT_EQ(outLeft[0], left[0]);
}

// The fused runs of two filters give the bits of the two block runs made one after the other.
TEST(BiquadFilter, SeriesAndSideBySideRunsMatchSeparateRuns)
{
    std::vector<float> left(300), right(300);
    for (int i = 0; i < 300; ++i)
    {
        left[i] = static_cast<float>(std::sin(0.3 * i) * 0.8);
        right[i] = static_cast<float>(std::cos(0.07 * i) * 0.5);
    }
    const BiquadFilter first = Peak(44100.0, 300.0, 0.9, 12.0);
    const BiquadFilter second = Peak(44100.0, 5000.0, 0.4, -6.0);

    BiquadFilter a1 = first, a2 = second, b1 = first, b2 = second;
    std::vector<float> l1(left), r1(right), l2(left), r2(right), outL(300), outR(300);
    float* c1[2] = {l1.data(), r1.data()};
    float* c2[2] = {l2.data(), r2.data()};
    float* out[2] = {outL.data(), outR.data()};
    a1.processStereoBlock(300, c1, c1);
    a2.processStereoBlock(300, c1, c1);
    BiquadFilter::processStereoBlockSeries(b1, b2, 300, c2, out);
    EXPECT_EQ(0, std::memcmp(l1.data(), outL.data(), 300 * sizeof(float)));
    EXPECT_EQ(0, std::memcmp(r1.data(), outR.data(), 300 * sizeof(float)));
    // The next block in place, the filters carrying their state on.
    std::vector<float> l3(right), r3(left), l4(right), r4(left);
    float* c3[2] = {l3.data(), r3.data()};
    float* c4[2] = {l4.data(), r4.data()};
    a1.processStereoBlock(300, c3, c3);
    a2.processStereoBlock(300, c3, c3);
    BiquadFilter::processStereoBlockSeries(b1, b2, 300, c4, c4);
    EXPECT_EQ(0, std::memcmp(l3.data(), l4.data(), 300 * sizeof(float)));
    EXPECT_EQ(0, std::memcmp(r3.data(), r4.data(), 300 * sizeof(float)));
    EXPECT_EQ(a2.right.y1, b2.right.y1);

    BiquadFilter c = first, d = second, e = first, f = second;
    std::vector<float> x1(left), y1(right), x2(left), y2(right), u1(right), v1(left), u2(right), v2(left);
    float* p1[2] = {x1.data(), y1.data()};
    float* q1[2] = {u1.data(), v1.data()};
    float* p2[2] = {x2.data(), y2.data()};
    float* q2[2] = {u2.data(), v2.data()};
    c.processStereoBlock(300, p1, p1);
    d.processStereoBlock(300, q1, q1);
    BiquadFilter::processStereoBlocksSideBySide(e, p2, f, q2, 300);
    EXPECT_EQ(0, std::memcmp(x1.data(), x2.data(), 300 * sizeof(float)));
    EXPECT_EQ(0, std::memcmp(y1.data(), y2.data(), 300 * sizeof(float)));
    EXPECT_EQ(0, std::memcmp(u1.data(), u2.data(), 300 * sizeof(float)));
    EXPECT_EQ(0, std::memcmp(v1.data(), v2.data(), 300 * sizeof(float)));
}

} // namespace
