#include "effect/dsp/fx_limiter.h"
#include "effect/dsp/fx_simple_limiter.h"

#include "tests/effect/dsp/fx_signals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace DSP;
using fxtest::Stereo;

const float kRates[] = {44100.0f, 48000.0f, 96000.0f};

template <class Limiter> void Limit(Limiter& limiter, Stereo& s, int32_t block = 512)
{
    fxtest::RunBlocks(s, block, [&](float* l, float* r, int32_t n) { limiter.process(l, r, n); });
}

// A steady loud input: a DC level or a square wave of that level.
Stereo Steady(size_t n, float level, bool square)
{
    Stereo s = fxtest::MakeSignal(square ? fxtest::Signal::Square : fxtest::Signal::DcStep, n);
    for (size_t i = 0; i < n; ++i)
    {
        const float sign = square ? s.left[i] : 1.0f;
        s.left[i] = sign * level;
        s.right[i] = -sign * level;
    }
    return s;
}

TEST(FXLimiter, SteadyInputSettlesAtFullScale)
{
    CFXLimiter limiter;
    Stereo s(100, 2.0f);
    Limit(limiter, s);
    // The envelope is 1.0 after the first step, not above the threshold.
    EXPECT_EQ(2.0f, s.left[0]);
    EXPECT_NEAR(1.333, s.left[1], 1e-3);
    EXPECT_NEAR(1.0, s.left[99], 1e-3);
    EXPECT_NEAR(0.5, limiter.getMeterGain(), 1e-3);

    CFXLimiter quiet;
    Stereo q = fxtest::MakeSignal(fxtest::Signal::Noise, 1000);
    for (float& v : q.left)
        v *= 0.5f;
    const Stereo original = q;
    Limit(quiet, q);
    EXPECT_EQ(original.left, q.left);
    EXPECT_EQ(original.right, q.right);
    EXPECT_EQ(1.0f, quiet.getMeterGain());
}

TEST(FXLimiter, NothingSteadyAboveFullScaleAfterTheAttack)
{
    for (float rate : kRates)
        for (float release : {1.0f, 50.0f, 1000.0f})
            for (float level : {1.01f, 2.0f, 8.0f})
                for (bool square : {false, true})
                {
                    CFXLimiter limiter;
                    limiter.setSampleRate(rate);
                    limiter.setParameter(CFXLimiter::ReleaseParameter, release);
                    Stereo s = Steady(static_cast<size_t>(rate / 2), level, square);
                    Limit(limiter, s);
                    // Past the first frames: full scale, up to the ratio of 10000 (+0.0002 dB at 8.0).
                    const float ceiling = std::pow(level, 1e-4f) * 1.000001f;
                    EXPECT_LE(fxtest::PeakOf(s.left, 30), ceiling) << rate << " " << release << " " << level;
                    EXPECT_LE(fxtest::PeakOf(s.right, 30), ceiling);
                    EXPECT_GT(fxtest::PeakOf(s.left, 30), 0.999f);
                }
}

TEST(FXLimiter, ReleaseHalvesTheReductionInItsTime)
{
    for (float rate : kRates)
    {
        CFXLimiter limiter;
        limiter.setSampleRate(rate);
        limiter.setParameter(CFXLimiter::ReleaseParameter, 20.0f);
        Stereo loud(1000, 4.0f);
        Limit(limiter, loud);
        // From an envelope of 4 toward 2: 3 after one release time.
        const int n = static_cast<int>(0.020f * rate);
        Stereo lower(n, 2.0f);
        Limit(limiter, lower);
        EXPECT_NEAR(1.0 / 3.0, limiter.getMeterGain(), 1e-3) << rate;
    }
}

// Frames of silence after a second at the level until the limiter no longer reduces.
template <class Limiter> int FramesToRecover(float release, float level, float (*reduction)(const Limiter&))
{
    Limiter limiter;
    limiter.setParameter(Limiter::ReleaseParameter, release);
    Stereo loud(44100, level);
    Limit(limiter, loud);
    for (int i = 0; i < 10 * 44100; ++i)
    {
        float l = 0.0f, r = 0.0f;
        limiter.process(&l, &r, 1);
        if (reduction(limiter) <= 1.0f)
            return i;
    }
    return -1;
}

float LimiterReduction(const CFXLimiter& limiter)
{
    return 1.0f / limiter.getMeterGain();
}

float SimpleLimiterReduction(const CFXSimpleLimiter& limiter)
{
    return limiter.getDivisor();
}

TEST(FXLimiter, ShortReleaseFollowsTheReduction)
{
    // Fixed at 50 ms: one half-life from 2.0, four from 16.0.
    EXPECT_NEAR(2205, FramesToRecover<CFXLimiter>(50.0f, 2.0f, LimiterReduction), 2);
    EXPECT_NEAR(4 * 2205, FramesToRecover<CFXLimiter>(50.0f, 16.0f, LimiterReduction), 8);
    // Following the reduction: shorter after 2 dB of it, longer after 24 dB.
    EXPECT_LT(FramesToRecover<CFXLimiter>(1.0f, 1.26f, LimiterReduction),
              FramesToRecover<CFXLimiter>(50.0f, 1.26f, LimiterReduction) / 2);
    EXPECT_GT(FramesToRecover<CFXLimiter>(1.0f, 16.0f, LimiterReduction),
              2 * FramesToRecover<CFXLimiter>(50.0f, 16.0f, LimiterReduction));
}

TEST(FXLimiter, BypassDelaysWithoutScaling)
{
    for (float rate : kRates)
    {
        CFXLimiter limiter;
        limiter.setSampleRate(rate);
        Stereo loud(500, 3.0f);
        Limit(limiter, loud);
        limiter.setParameter(CFXLimiter::BypassParameter, 1.0f);
        EXPECT_EQ(1.0f, limiter.getMeterGain());
        const int d = limiter.bypassDelaySamples();
        EXPECT_EQ(rate == 44100.0f ? 221 : static_cast<int>(221.0 * rate / 44100.0), d) << rate;

        Stereo in = fxtest::MakeSignal(fxtest::Signal::Noise, 3000);
        for (float& v : in.right)
            v *= 3.0f;
        Stereo out = in;
        Limit(limiter, out, 100);
        for (int i = 0; i < d; ++i)
            ASSERT_EQ(0.0f, out.left[i]) << i;
        for (int i = 0; i + d < 3000; ++i)
        {
            ASSERT_EQ(in.left[i], out.left[i + d]);
            ASSERT_EQ(in.right[i], out.right[i + d]);
        }
        EXPECT_EQ(1.0f, limiter.getMeterGain());
    }
}

TEST(FXLimiter, ResetAndSettings)
{
    CFXLimiter limiter;
    Stereo loud(500, 3.0f);
    Limit(limiter, loud);
    limiter.reset();
    EXPECT_EQ(1.0f, limiter.getMeterGain());
    // The envelope restarts from 1.0: a steady 2.0 comes out at 2 / 1.5 at once.
    Stereo s(2, 2.0f);
    Limit(limiter, s);
    EXPECT_NEAR(1.333, s.left[0], 1e-3);

    // Indices it does not use, block sizes and a negative or NaN release change nothing else.
    CFXLimiter a, b;
    a.setParameter(7, 3.0f);
    a.setParameter(-1, 3.0f);
    a.setMaxBlockSize(16);
    Stereo x = Steady(3000, 2.0f, true), y = x;
    Limit(a, x);
    Limit(b, y);
    EXPECT_EQ(y.left, x.left);
    for (float release : {-5.0f, std::nanf("")})
    {
        CFXLimiter c;
        c.setParameter(CFXLimiter::ReleaseParameter, release);
        Stereo z = Steady(3000, 2.0f, true);
        Limit(c, z);
        EXPECT_EQ("", fxtest::FirstBadSample(z));
    }
    limiter.setSampleRate(0.0f);
    EXPECT_EQ(44100.0f, limiter.getSampleRate());
}

TEST(FXSimpleLimiter, SuddenStepNeverExceedsFullScale)
{
    for (float rate : kRates)
    {
        CFXSimpleLimiter limiter;
        limiter.setSampleRate(rate);
        Stereo s(static_cast<size_t>(rate));
        for (size_t i = 100; i < s.size(); ++i)
        {
            s.left[i] = 2.0f;
            s.right[i] = -2.0f;
        }
        Limit(limiter, s);
        EXPECT_LE(fxtest::PeakOf(s.left), 1.0f) << rate;
        EXPECT_LE(fxtest::PeakOf(s.right), 1.0f) << rate;
        // The first loud frame is caught by the second stage at 1.0, which then lets go over about
        // half a second.
        EXPECT_NEAR(1.0, s.left[100], 1e-6) << rate;
        EXPECT_NEAR(1.0, s.left.back(), 0.01) << rate;
        if (rate == 44100.0f)
        {
            EXPECT_NEAR(0.88, s.left[102], 0.02);
            EXPECT_NEAR(0.95, s.left[100 + 4410], 0.01);
        }
    }
}

TEST(FXSimpleLimiter, NothingSteadyAboveFullScale)
{
    for (float rate : kRates)
        for (float release : {0.0f, 1.0f, 100.0f, 1000.0f})
            for (float level : {1.01f, 2.0f, 8.0f})
                for (bool square : {false, true})
                {
                    CFXSimpleLimiter limiter;
                    limiter.setSampleRate(rate);
                    limiter.setParameter(CFXSimpleLimiter::ReleaseParameter, release);
                    Stereo s = Steady(static_cast<size_t>(rate / 2), level, square);
                    Limit(limiter, s);
                    EXPECT_LE(fxtest::PeakOf(s.left), 1.0f) << rate << " " << release << " " << level;
                    EXPECT_LE(fxtest::PeakOf(s.right), 1.0f);
                    EXPECT_GT(limiter.getMeterLevel(), 1.0f);
                }
}

TEST(FXSimpleLimiter, ShortReleaseFollowsTheReduction)
{
    // A fixed 100 ms release covers 99 % of the fall in 100 ms.
    const int fixedLight = FramesToRecover<CFXSimpleLimiter>(100.0f, 1.5f, SimpleLimiterReduction);
    EXPECT_NEAR(std::log(1.0 / 1.5) / std::log(0.01) * 4410, fixedLight, 2);
    // Following the reduction: from 21 ms after light reduction up to 671 ms after 24 dB.
    EXPECT_LT(FramesToRecover<CFXSimpleLimiter>(1.0f, 1.5f, SimpleLimiterReduction), fixedLight / 2);
    EXPECT_GT(FramesToRecover<CFXSimpleLimiter>(1.0f, 16.0f, SimpleLimiterReduction),
              FramesToRecover<CFXSimpleLimiter>(100.0f, 16.0f, SimpleLimiterReduction) * 3 / 2);
}

TEST(FXSimpleLimiter, ResetAndSettings)
{
    CFXSimpleLimiter limiter;
    Stereo loud(500, 3.0f);
    Limit(limiter, loud);
    EXPECT_GT(limiter.getMeterLevel(), 2.0f);
    limiter.reset();
    EXPECT_EQ(1.0f, limiter.getDivisor());
    EXPECT_EQ(1.0f, limiter.getMeterLevel());

    CFXSimpleLimiter a, b;
    a.setParameter(5, 3.0f);
    a.setParameter(-1, 3.0f);
    Stereo x = Steady(3000, 2.0f, true), y = x;
    Limit(a, x);
    Limit(b, y);
    EXPECT_EQ(y.left, x.left);
    a.setSampleRate(-1.0f);
    EXPECT_EQ(44100.0f, a.getSampleRate());
}

// A limiter of one kind and release, ready to run over a signal; each run gives its meter.
struct LimiterCase
{
    std::string name;
    std::function<std::function<float(Stereo&)>()> make;
};

template <class Limiter>
LimiterCase MakeCase(const char* kind, float release, float (Limiter::*meter)() const)
{
    return {std::string(kind) + " " + std::to_string(release),
            [release, meter]() -> std::function<float(Stereo&)>
            {
                auto limiter = std::make_shared<Limiter>();
                limiter->setParameter(Limiter::ReleaseParameter, release);
                return [limiter, meter](Stereo& s)
                {
                    Limit(*limiter, s);
                    return ((*limiter).*meter)();
                };
            }};
}

std::vector<LimiterCase> LimiterCases()
{
    std::vector<LimiterCase> cases;
    for (float release : {1.0f, 50.0f})
        cases.push_back(MakeCase("limiter", release, &CFXLimiter::getMeterGain));
    for (float release : {1.0f, 100.0f})
        cases.push_back(MakeCase("simple limiter", release, &CFXSimpleLimiter::getMeterLevel));
    return cases;
}

// The first frame at which two runs differ; the length when they agree throughout.
size_t FirstDifference(const Stereo& a, const Stereo& b)
{
    for (size_t i = 0; i < a.size(); ++i)
        if (a.left[i] != b.left[i] || a.right[i] != b.right[i])
            return i;
    return a.size();
}

TEST(FXLimiters, NonFiniteSampleActsAsASilentFrame)
{
    // Loud input with one bad sample in it, then quiet input that the gain must let through
    // again. Every other frame, and the meter, are those of the same input with a silent frame
    // in place of the bad one: nothing of the bad sample stays in the detectors.
    const size_t bad = 3000;
    Stereo input = Steady(6000, 2.0f, true);
    input.append(Steady(30000, 0.5f, true));
    for (const LimiterCase& c : LimiterCases())
        for (float value : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()})
            for (int channel : {0, 1})
            {
                Stereo reference = input;
                reference.left[bad] = reference.right[bad] = 0.0f;
                const float referenceMeter = c.make()(reference);
                ASSERT_NEAR(0.5f, std::fabs(reference.left.back()), 0.01f) << c.name;

                Stereo s = input;
                (channel == 0 ? s.left : s.right)[bad] = value;
                const float meter = c.make()(s);
                const std::string where =
                    c.name + ", " + std::to_string(value) + " in channel " + std::to_string(channel);
                EXPECT_EQ(referenceMeter, meter) << where;
                s.left[bad] = reference.left[bad];
                s.right[bad] = reference.right[bad];
                EXPECT_EQ(s.size(), FirstDifference(reference, s)) << where;
            }
}

} // namespace
