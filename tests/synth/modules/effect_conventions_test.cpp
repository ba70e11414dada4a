// What the effects of the chain share: the crossfade curve, the pitch-to-hertz map, the silence
// threshold that ends their tails, and the one-pole filter records.

#include "synth/modules/effect_math.h"
#include "synth/modules/one_pole_highpass.h"
#include "synth/modules/one_pole_lowpass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

using namespace OSVEL;

TEST(EffectConventions, CrossfadeCurveRunsFromZeroToNearlyOne)
{
    EXPECT_EQ(0.0f, CrossfadePower(0.0f));
    EXPECT_NEAR(0.7084f, CrossfadePower(0.5f), 5e-5f);
    EXPECT_NEAR(0.999569f, CrossfadePower(1.0f), 1e-6f);
    // Equal power: the shares of a half-way mix add up to about one in power.
    const float dry = CrossfadePower(0.5f), wet = CrossfadePower(0.5f);
    EXPECT_NEAR(1.0f, dry * dry + wet * wet, 0.01f);
}

TEST(EffectConventions, PitchToHertz)
{
    EXPECT_FLOAT_EQ(440.0f, FrequencyOf(0.5f));
    EXPECT_FLOAT_EQ(880.0f, FrequencyOf(0.6f));
    EXPECT_FLOAT_EQ(13.75f, FrequencyOf(0.0f));
    // Far beyond hearing the map overflows, and a filter set to it passes everything.
    EXPECT_EQ(std::numeric_limits<float>::infinity(), FrequencyOf(120.0f));
    OnePoleLowpass lowpass;
    lowpass.SetRate(44100.0f);
    lowpass.SetCutoff(FrequencyOf(120.0f));
    EXPECT_EQ(0.0f, lowpass.a);
    EXPECT_EQ(1.0f, lowpass.b);
}

TEST(EffectConventions, SilenceIsBelowTwoToTheMinus31)
{
    const float threshold = std::ldexp(1.0f, -31);
    struct Case
    {
        float x;
        bool silent;
    };
    const Case cases[] = {
        {0.0f, true},
        {-0.0f, true},
        {std::nextafter(threshold, 0.0f), true},
        {-std::nextafter(threshold, 0.0f), true},
        {std::numeric_limits<float>::denorm_min(), true},
        {threshold, false},
        {-threshold, false},
        {1.0f, false},
        {std::numeric_limits<float>::infinity(), false},
        {std::numeric_limits<float>::quiet_NaN(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.silent, IsSilentSample(c.x)) << c.x;
}

TEST(EffectConventions, OnePoleFiltersSplitLowsFromHighs)
{
    OnePoleLowpass lowpass;
    OnePoleHighpass highpass;
    lowpass.SetRate(44100.0f);
    highpass.SetRate(44100.0f);
    lowpass.SetCutoff(1000.0f);
    highpass.SetCutoff(1000.0f);
    // A constant: the lowpass settles on it, the highpass on nothing.
    float low = 0.0f, high = 0.0f;
    for (int i = 0; i < 4410; ++i)
    {
        low = lowpass.Step(0.5f);
        high = highpass.Step(0.5f);
    }
    EXPECT_NEAR(0.5f, low, 1e-6f);
    EXPECT_NEAR(0.0f, high, 1e-6f);
    // The Nyquist tone: the other way round.
    for (int i = 0; i < 4410; ++i)
    {
        const float x = i % 2 == 0 ? 0.5f : -0.5f;
        low = lowpass.Step(x);
        high = highpass.Step(x);
    }
    EXPECT_LT(std::fabs(low), 0.1f);
    EXPECT_NEAR(0.5f, std::fabs(high), 1e-3f);
    lowpass.Clear();
    highpass.Clear();
    EXPECT_EQ(0.0f, lowpass.y1);
    EXPECT_EQ(0.0f, highpass.x1);
    EXPECT_EQ(0.0f, highpass.y1);
}

TEST(EffectConventions, ControlsLimitedToTheUnitRange)
{
    EXPECT_EQ(0.0f, ClampUnit(-0.5f));
    EXPECT_EQ(0.25f, ClampUnit(0.25f));
    EXPECT_EQ(1.0f, ClampUnit(7.0f));
    EXPECT_EQ(0.0f, ClampUnit(std::numeric_limits<float>::quiet_NaN()));
}

} // namespace
