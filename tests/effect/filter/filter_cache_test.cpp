#include "effect/filter/filter_cache.h"

#include "effect/filter/filter_designer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{

using namespace DSP;

const double kPi = 3.14159265358979323846;

// A cache is over a megabyte: always on the heap.
std::unique_ptr<FilterCache> MakeCache()
{
    return std::make_unique<FilterCache>();
}

struct Design
{
    int count;
    double b0[4], b1[4], b2[4], a1[4], a2[4];
};

Design DesignAt(double frequency, int32_t order, int32_t type = LowPass, double fs = 44100.0)
{
    FilterDesigner d;
    d.setSampleRate(fs);
    d.setOrder(order);
    d.setFrequency(frequency);
    d.setType(type);
    Design out;
    out.count = d.getSectionCount();
    d.design(out.b0, out.b1, out.b2, out.a1, out.a2);
    return out;
}

void ExpectCascadeHolds(const SectionCascade& c, const Design& d)
{
    ASSERT_EQ(d.count, c.getSectionCount());
    for (int k = 0; k < d.count; ++k)
    {
        EXPECT_EQ(d.b0[k], c.targetB0()[k]) << k;
        EXPECT_EQ(d.b1[k], c.targetB1()[k]) << k;
        EXPECT_EQ(d.b2[k], c.targetB2()[k]) << k;
        EXPECT_EQ(d.a1[k], c.targetA1()[k]) << k;
        EXPECT_EQ(d.a2[k], c.targetA2()[k]) << k;
    }
}

int ValidRecords(const FilterCache& cache)
{
    int valid = 0;
    for (int i = 0; i < FilterCache::kRecordCount; ++i)
        valid += cache.getRecord(i).valid ? 1 : 0;
    return valid;
}

TEST(FilterCache, Construction)
{
    auto cache = MakeCache();
    EXPECT_EQ(44100.0, cache->getSampleRate());
    EXPECT_EQ(1000.0, cache->getFrequency());
    EXPECT_EQ(2, cache->getOrder());
    EXPECT_EQ(8, cache->getMaxOrder());
    EXPECT_EQ(0, cache->getType());
    EXPECT_EQ(24, cache->getSlope());
    EXPECT_EQ(1, ValidRecords(*cache));
    EXPECT_TRUE(cache->getRecord(125).valid);
    ExpectCascadeHolds(cache->getCascadeA(), DesignAt(1000.0, 2));
    ExpectCascadeHolds(cache->getCascadeB(), DesignAt(1000.0, 2));
}

TEST(FilterCache, LookupStepsAndClamps)
{
    const struct
    {
        double asked, used;
        int record;
    } cases[] = {{999.9, 999, 124}, {5, 10, 1}, {30000, 22000, 2750}, {-1e9, 10, 1}, {16.0, 16, 2}};
    for (const auto& c : cases)
    {
        auto cache = MakeCache();
        cache->clearRecords();
        cache->setFrequency(c.asked);
        EXPECT_EQ(c.used, cache->getFrequency()) << c.asked;
        EXPECT_TRUE(cache->getRecord(c.record).valid) << c.asked;
        EXPECT_EQ(1, ValidRecords(*cache));
        ExpectCascadeHolds(cache->getCascadeA(), DesignAt(c.used, 2));
    }
}

TEST(FilterCache, RecordsAreReusedWithinAStep)
{
    auto cache = MakeCache();
    cache->clearRecords();
    cache->setFrequency(1003.0);
    EXPECT_TRUE(cache->getRecord(125).valid);
    cache->setFrequency(1000.0);
    EXPECT_EQ(1000.0, cache->getFrequency());
    // The record holds whichever frequency of the step came first.
    ExpectCascadeHolds(cache->getCascadeA(), DesignAt(1003.0, 2));
    ExpectCascadeHolds(cache->getCascadeB(), DesignAt(1003.0, 2));
    EXPECT_NE(DesignAt(1000.0, 2).b0[0], cache->getCascadeA().targetB0()[0]);
    // The next step designs its own.
    cache->setFrequency(1008.0);
    ExpectCascadeHolds(cache->getCascadeA(), DesignAt(1008.0, 2));
    EXPECT_EQ(2, ValidRecords(*cache));
}

TEST(FilterCache, NonFiniteCutoffsStayInsideTheRecords)
{
    auto cache = MakeCache();
    cache->setFrequency(3000.0);
    cache->setFrequency(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(3000.0, cache->getFrequency());
    ExpectCascadeHolds(cache->getCascadeA(), DesignAt(3000.0, 2));
    cache->setFrequency(std::numeric_limits<double>::infinity());
    EXPECT_EQ(22000.0, cache->getFrequency());
    cache->setFrequency(-std::numeric_limits<double>::infinity());
    EXPECT_EQ(10.0, cache->getFrequency());

    auto pair = std::make_unique<FilterCachePair>();
    pair->setFrequency(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(1000.0, pair->left.getFrequency());
    EXPECT_EQ(1000.0, pair->right.getFrequency());
}

TEST(FilterCache, SampleRateChangesRedesign)
{
    auto cache = MakeCache();
    cache->setFrequency(2000.0);
    cache->setFrequency(5000.0);
    cache->setSampleRate(48000.0);
    EXPECT_EQ(1, ValidRecords(*cache));
    ExpectCascadeHolds(cache->getCascadeA(), DesignAt(5000.0, 2, LowPass, 48000.0));
    cache->setFrequency(2000.0);
    ExpectCascadeHolds(cache->getCascadeA(), DesignAt(2000.0, 2, LowPass, 48000.0));

    cache->setSampleRate(0.0);
    cache->setSampleRate(-44100.0);
    cache->setSampleRate(std::numeric_limits<double>::infinity());
    EXPECT_EQ(48000.0, cache->getSampleRate());
    EXPECT_EQ(2, ValidRecords(*cache));
    // The same rate again changes nothing.
    cache->setSampleRate(48000.0);
    EXPECT_EQ(2, ValidRecords(*cache));
}

TEST(FilterCache, SlopesSetSectionsAndOrders)
{
    auto cache = MakeCache();
    const struct
    {
        int32_t slope, order, sections;
    } slopes[] = {{12, 1, 1}, {24, 2, 1}, {36, 3, 2}, {48, 4, 2}, {96, 8, 4}};
    for (const auto& s : slopes)
    {
        cache->setSlope(s.slope);
        EXPECT_EQ(s.order, cache->getOrder());
        EXPECT_EQ(s.slope, cache->getSlope());
        EXPECT_EQ(s.sections, cache->getCascadeA().getSectionCount());
        EXPECT_EQ(s.sections, cache->getCascadeB().getSectionCount());
        ExpectCascadeHolds(cache->getCascadeA(), DesignAt(1000.0, s.order));
    }
    cache->setSlope(36);
    EXPECT_EQ(0.0, cache->getCascadeA().targetA2()[1]);
    EXPECT_EQ(0.0, cache->getCascadeA().targetB2()[1]);

    // Invalid slopes keep the order but still clear the records and look up again.
    cache->setFrequency(4000.0);
    EXPECT_EQ(2, ValidRecords(*cache));
    for (int32_t bad : {120, 0, 11, -24})
    {
        cache->setSlope(bad);
        EXPECT_EQ(3, cache->getOrder()) << bad;
        EXPECT_EQ(1, ValidRecords(*cache)) << bad;
        cache->setFrequency(1000.0);
        cache->setFrequency(4000.0);
    }
    // The order in use changes nothing at all.
    cache->setSlope(36);
    EXPECT_EQ(2, ValidRecords(*cache));
}

TEST(FilterCache, HighPassAndAllPassTypes)
{
    auto cache = MakeCache();
    cache->setType(FilterCache::HighPassCache);
    ExpectCascadeHolds(cache->getCascadeA(), DesignAt(1000.0, 2, HighPass));
    cache->setType(7);
    ExpectCascadeHolds(cache->getCascadeA(), DesignAt(1000.0, 2, LowPass));

    cache->setSlope(96);
    cache->setType(FilterCache::AllPassCache);
    cache->setFrequency(3000.0);
    const Design lowPass = DesignAt(3000.0, 8);
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ(lowPass.a1[k], cache->getCascadeA().targetA1()[k]);
        EXPECT_EQ(lowPass.a2[k], cache->getCascadeB().targetA2()[k]);
    }
    std::vector<double> f, dB(40);
    for (int i = 0; i < 40; ++i)
        f.push_back(20.0 * std::pow(1.19, i));
    cache->addResponseDb(f.data(), dB.data(), 40);
    for (int i = 0; i < 40; ++i)
        EXPECT_NEAR(0.0, dB[i], 1e-11) << f[i];
    // A record reused later carries the all-pass numerators too.
    cache->setFrequency(1000.0);
    cache->setFrequency(3001.0);
    cache->addResponseDb(f.data(), dB.data(), 40);
    EXPECT_NEAR(0.0, dB[10], 1e-11);
}

TEST(FilterCache, ResponseIsBothCascades)
{
    auto cache = MakeCache();
    double f[2] = {1000.0, 2000.0};
    double dB[2] = {7.0, 7.0};
    cache->addResponseDb(f, dB, 2);
    EXPECT_NEAR(2 * -3.0102999566, dB[0], 1e-9);
    EXPECT_NEAR(
        2 * -10.0 *
            std::log10(1.0 + std::pow(std::tan(kPi * 2000 / 44100) / std::tan(kPi * 1000 / 44100), 4)),
        dB[1], 1e-9);
}

TEST(FilterCache, JumpThenGlide)
{
    auto cache = MakeCache();
    cache->setSlope(48);
    cache->setFrequency(2000.0);
    // Still jumping: the first sample already runs the new targets.
    std::vector<float> x(1, 1.0f);
    cache->processFloat(1, x.data(), x.data());
    for (int k = 0; k < 2; ++k)
        EXPECT_EQ(cache->getCascadeA().targetA1()[k], cache->getCascadeA().runningA1()[k]);

    cache->setFrequency(8000.0);
    const double before = cache->getCascadeA().runningA1()[0];
    cache->processFloat(1, x.data(), x.data());
    const double target = cache->getCascadeA().targetA1()[0];
    EXPECT_EQ(before + ((target - before) * 0.004 + 1e-19), cache->getCascadeA().runningA1()[0]);
    EXPECT_EQ(cache->getCascadeA().runningA1()[0], cache->getCascadeB().runningA1()[0]);

    // snap makes the next sample jump again.
    cache->setFrequency(500.0);
    cache->snap();
    cache->processFloat(1, x.data(), x.data());
    EXPECT_EQ(cache->getCascadeB().targetA2()[1], cache->getCascadeB().runningA2()[1]);
}

TEST(FilterCache, InPlaceMatchesSeparateArraysAndStateSurvivesDesigns)
{
    auto a = MakeCache();
    auto b = MakeCache();
    std::vector<float> in(512), out(512), inPlace(512);
    for (int i = 0; i < 512; ++i)
        in[i] = static_cast<float>(std::sin(0.07 * i) + 0.3 * std::sin(0.9 * i));
    inPlace = in;
    for (auto* cache : {a.get(), b.get()})
    {
        cache->setSlope(96);
        cache->setFrequency(1500.0);
    }
    a->processFloat(256, in.data(), out.data());
    b->processFloat(256, inPlace.data(), inPlace.data());
    a->setFrequency(6000.0);
    b->setFrequency(6000.0);
    a->processFloat(256, in.data() + 256, out.data() + 256);
    b->processFloat(256, inPlace.data() + 256, inPlace.data() + 256);
    EXPECT_EQ(out, inPlace);

    std::vector<double> din(in.begin(), in.end()), dout(512);
    auto c = MakeCache();
    c->setSlope(96);
    c->setFrequency(1500.0);
    c->processDouble(256, din.data(), dout.data());
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(out[i], static_cast<float>(dout[i])) << i;

    // clearStateA restarts cascade A only; the pair's clearState restarts everything.
    c->clearStateA();
    EXPECT_TRUE(c->getCascadeA().getJump());
    EXPECT_FALSE(c->getCascadeB().getJump());
}

// Amplitude of the sine at w (radians per sample) in y, by a least-squares fit of a sine
// and a cosine.
double FittedAmplitude(const std::vector<float>& y, size_t from, double w)
{
    double ss = 0, cc = 0, sc = 0, ys = 0, yc = 0;
    for (size_t i = from; i < y.size(); ++i)
    {
        const double s = std::sin(w * i), c = std::cos(w * i);
        ss += s * s;
        cc += c * c;
        sc += s * c;
        ys += y[i] * s;
        yc += y[i] * c;
    }
    const double det = ss * cc - sc * sc;
    const double p = (ys * cc - yc * sc) / det;
    const double q = (yc * ss - ys * sc) / det;
    return std::hypot(p, q);
}

TEST(FilterCache, SineSweepThroughTheCascadesMatchesTheDesign)
{
    // A stepped sine sweep from 50 Hz to 8 kHz through the real cascades, each tone run
    // from rest until settled: at every step down to -140 dB, and always at 100 Hz, the
    // cutoff and one octave above, the measured gain is within 0.1 dB of the designed
    // magnitude, for every slope.
    const double fs = 44100.0, cutoff = 1000.0;
    std::vector<double> sweep;
    for (double f = 50.0; f < 8000.0; f *= std::pow(2.0, 1.0 / 3.0))
        sweep.push_back(f);
    for (double f : {100.0, cutoff, 2.0 * cutoff})
        sweep.push_back(f);
    for (int32_t slope : {12, 24, 48, 96})
        for (double f : sweep)
        {
            auto cache = MakeCache();
            cache->setSlope(slope);
            cache->setFrequency(cutoff);
            const double w = 2.0 * kPi * f / fs;
            std::vector<float> signal(22050);
            for (size_t i = 0; i < signal.size(); ++i)
                signal[i] = static_cast<float>(std::sin(w * i));
            cache->processFloat(static_cast<int32_t>(signal.size()), signal.data(), signal.data());
            const double measuredDb = 20.0 * std::log10(FittedAmplitude(signal, 11025, w));
            double designedDb = 0.0;
            cache->addResponseDb(&f, &designedDb, 1);
            if (designedDb < -140.0)
                continue; // near the display's -200 dB floor
            EXPECT_NEAR(designedDb, measuredDb, 0.1) << "slope " << slope << " f " << f;
        }
}

TEST(FilterCachePair, ConfiguresAndRunsBothChannels)
{
    auto pair = std::make_unique<FilterCachePair>();
    pair->setSampleRate(48000.0);
    pair->setSlope(48);
    pair->setType(FilterCache::HighPassCache);
    pair->setFrequency(1234.7);
    for (const FilterCache* cache : {&pair->left, &pair->right})
    {
        EXPECT_EQ(48000.0, cache->getSampleRate());
        EXPECT_EQ(4, cache->getOrder());
        EXPECT_EQ(1, cache->getType());
        EXPECT_EQ(1234.0, cache->getFrequency());
    }
    std::vector<float> l(128, 0.0f), r(128, 0.0f), outL(128), outR(128);
    l[0] = 1.0f;
    pair->process(128, l.data(), outL.data(), r.data(), outR.data());
    EXPECT_NE(0.0f, outL[0]);
    EXPECT_NEAR(0.0f, outR[5], 1e-15f);

    pair->clearState();
    for (const FilterCache* cache : {&pair->left, &pair->right})
    {
        EXPECT_TRUE(cache->getCascadeA().getJump());
        EXPECT_TRUE(cache->getCascadeB().getJump());
        EXPECT_EQ(0.0, cache->getCascadeB().runningB0()[0]);
    }
    pair->process(1, l.data(), outL.data(), l.data(), outR.data());
    EXPECT_EQ(outL[0], outR[0]);
    pair->setFrequency(3000.0);
    pair->snap();
    EXPECT_TRUE(pair->right.getCascadeB().getJump());
}

} // namespace
