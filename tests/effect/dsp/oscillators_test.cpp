#include "effect/dsp/double_sine_osc.h"
#include "effect/dsp/numeric_helpers.h"
#include "effect/dsp/saw_osc.h"
#include "effect/dsp/sine_osc.h"
#include "effect/dsp/triangle_osc.h"

#include "tests/effect/dsp/unusable_rates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace
{

using namespace DSP;
using namespace DSP::Generators;

const double kPi = 3.141592653589793;
const double kInf = std::numeric_limits<double>::infinity();

std::vector<float> Floats(GeneratorBase& g, int n)
{
    std::vector<float> out(n);
    g.fillFloat(out.data(), n);
    return out;
}

std::vector<double> Doubles(GeneratorBase& g, int n)
{
    std::vector<double> out(n);
    g.fillDouble(out.data(), n);
    return out;
}

// Largest magnitude over n ticks of the single-precision path.
float PeakOver(GeneratorBase& g, int n)
{
    float peak = 0.0f;
    for (int i = 0; i < n; ++i)
        peak = std::max(peak, std::fabs(g.tickFloat()));
    return peak;
}

// Frequency from the crossings of a level in one direction, crossingsPerCycle of them per
// period, with the crossing instants interpolated between samples.
double MeasuredFrequency(const std::function<double()>& tick, double sampleRate, double seconds, double level,
                         bool rising, int crossingsPerCycle)
{
    const int64_t n = static_cast<int64_t>(seconds * sampleRate);
    std::vector<double> at;
    double previous = tick();
    for (int64_t i = 1; i < n; ++i)
    {
        const double v = tick();
        const bool crossed = rising ? (previous < level && v >= level) : (previous >= level && v < level);
        if (crossed)
            at.push_back(static_cast<double>(i - 1) + (level - previous) / (v - previous));
        previous = v;
    }
    if (at.size() < static_cast<size_t>(crossingsPerCycle) + 1)
        return 0.0;
    const size_t cycles = (at.size() - 1) / crossingsPerCycle;
    return static_cast<double>(cycles) * sampleRate / (at[cycles * crossingsPerCycle] - at[0]);
}

TEST(SineOSC, FirstSamples)
{
    CSineOSC sine;
    EXPECT_EQ(44100.0, sine.getSampleRate());
    EXPECT_EQ(100.0, sine.getFrequency());

    sine.setFrequency(11025.0); // a quarter of the rate
    sine.reset();
    const std::vector<float> quarter = Floats(sine, 8);
    EXPECT_EQ(0.99999988f, quarter[0]);
    const float expected[8] = {1, 0, -1, 0, 1, 0, -1, 0};
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(expected[i], quarter[i], 1e-6) << i;

    sine.setFrequency(441.0);
    sine.reset();
    const std::vector<float> f = Floats(sine, 3);
    EXPECT_NEAR(0.0627905, f[0], 2e-7);
    EXPECT_NEAR(0.1253332, f[1], 2e-7);
    EXPECT_NEAR(0.1873813, f[2], 2e-7);
    const std::vector<double> d = Doubles(sine, 3);
    EXPECT_EQ(static_cast<double>(f[0]), d[0]);
    EXPECT_NEAR(0.1253332, d[1], 2e-7);
    EXPECT_NEAR(0.1873813, d[2], 2e-7);
    // The double path rounds its output to single precision.
    for (double v : d)
        EXPECT_EQ(v, static_cast<double>(static_cast<float>(v)));
}

TEST(SineOSC, FollowsTheTrueSineOverManyCycles)
{
    CSineOSC sine;
    sine.setFrequency(1000.0);
    sine.reset();
    const double w = 2.0 * kPi * 1000.0 / 44100.0;
    for (int i = 1; i <= 44100; ++i)
    {
        const float v = sine.tickFloat();
        ASSERT_NEAR(std::sin(w * i), v, 2e-4) << i;
    }
}

TEST(Oscillators, FrequencyLimit)
{
    struct Case
    {
        double rate, asked, stored;
    };
    const Case cases[] = {
        {44100.0, 30000.0, 22040.0}, {44100.0, 22040.0, 22040.0}, {44100.0, 22039.5, 22039.5},
        {44100.0, -5.0, -5.0},       {44100.0, 0.0, 0.0},         {48000.0, 30000.0, 23990.0},
        {44100.0, kInf, 22040.0},
    };
    for (const Case& c : cases)
    {
        CSineOSC sine;
        CTriangleOSC triangle;
        CSawOSC saw;
        for (GeneratorBase* g : std::initializer_list<GeneratorBase*>{&sine, &triangle, &saw})
        {
            g->setSampleRate(c.rate);
            g->setFrequency(c.asked);
            EXPECT_EQ(c.stored, g->getFrequency()) << c.rate << " " << c.asked;
        }
    }
}

// A negative frequency runs the saw's ramp the other way round, inside the same range.
TEST(SawOSC, NegativeFrequenciesStayInRange)
{
    for (double hz : {-5.0, -440.0, -22040.0})
    {
        CSawOSC saw;
        saw.setSampleRate(44100.0);
        saw.setFrequency(hz);
        int32_t rising = 0;
        float last = saw.tickFloat();
        for (int32_t i = 0; i < 200000; ++i)
        {
            const float f = saw.tickFloat();
            const double d = saw.tickDouble();
            ASSERT_TRUE(f >= -1.0f && f <= 1.0f) << hz << " " << i << " " << f;
            ASSERT_TRUE(d >= -1.0 && d <= 1.0) << hz << " " << i << " " << d;
            rising += f > last ? 1 : 0;
            last = f;
        }
        // The float ramp falls as the phase rises; backwards it rises between its jumps.
        if (hz > -1000.0)
        {
            EXPECT_GT(rising, 190000) << hz;
        }
    }
}

TEST(SineOSC, SetPhaseStartsAtOnce)
{
    CSineOSC sine;
    sine.setFrequency(441.0);
    sine.reset();
    sine.setPhase(0.25); // from x = 1, y = 0: the next sample is cos w
    const float w = static_cast<float>(2.0 * kPi * 441.0 / 44100.0);
    EXPECT_NEAR(PolyCos(w), sine.tickFloat(), 1e-7);

    for (double p : {0.1, 0.5, 0.8})
    {
        sine.reset();
        sine.setPhase(p);
        for (int i = 1; i <= 50; ++i)
            EXPECT_NEAR(std::sin(2.0 * kPi * p + w * i), sine.tickFloat(), 1e-5) << p << " " << i;
    }
    // The double path is not touched.
    sine.reset();
    const std::vector<double> plain = Doubles(sine, 5);
    sine.reset();
    sine.setPhase(0.3);
    sine.setPhaseOffset(0.2);
    EXPECT_EQ(plain, Doubles(sine, 5));
}

// The phase (cycles, 0 .. 1) of a sine from two consecutive outputs at angle step w.
double PhaseOf(double previous, double current, double w)
{
    // current = sin(t), previous = sin(t - w): cos t = (current cos w - previous) / sin w.
    const double c = (current * std::cos(w) - previous) / std::sin(w);
    double t = std::atan2(current, c) / (2.0 * kPi);
    return t < 0.0 ? t + 1.0 : t;
}

TEST(SineOSC, PhaseOffsetTurnsThePhasorAndKeepsItsAmplitude)
{
    const double w = 2.0 * kPi * 50.0 / 44100.0;
    for (int start = 0; start < 40; ++start)
    {
        CSineOSC sine;
        sine.setFrequency(50.0);
        Floats(sine, start * 23); // anywhere in the cycle
        const float a = sine.tickFloat();
        const float b = sine.tickFloat();
        const double before = PhaseOf(a, b, w);
        sine.setPhaseOffset(0.3);
        const float c = sine.tickFloat();
        const float d = sine.tickFloat();
        double moved = PhaseOf(c, d, w) - before - 2.0 * 50.0 / 44100.0;
        moved -= std::floor(moved);
        EXPECT_NEAR(0.3, moved, 1e-5) << start;
        EXPECT_NEAR(1.0, PeakOver(sine, 882), 1e-4) << start;
    }
}

TEST(SineOSC, PhaseOffsetMovesByTheChange)
{
    CSineOSC reference, moved, twice, repeated;
    for (CSineOSC* s : {&reference, &moved, &twice, &repeated})
        s->setFrequency(100.0);
    reference.setPhase(0.5); // where an offset of 0.5 from phase 0 lands
    moved.setPhaseOffset(0.25);
    moved.tickFloat();
    moved.setPhaseOffset(0.5); // the change, 0.25 more
    twice.setPhaseOffset(0.25);
    twice.setPhaseOffset(0.5); // before any tick: the moves add up
    repeated.setPhaseOffset(0.5);
    repeated.setPhaseOffset(0.5); // the same offset again does nothing
    EXPECT_EQ(0.5, repeated.getPhaseOffset());

    reference.tickFloat();
    const std::vector<float> expected = Floats(reference, 30);
    const std::vector<float> a = Floats(moved, 30);
    twice.tickFloat();
    const std::vector<float> b = Floats(twice, 30);
    repeated.tickFloat();
    const std::vector<float> c = Floats(repeated, 30);
    for (int i = 0; i < 30; ++i)
    {
        EXPECT_NEAR(expected[i], a[i], 1e-5) << i;
        EXPECT_NEAR(expected[i], b[i], 1e-5) << i;
        EXPECT_NEAR(expected[i], c[i], 1e-5) << i;
    }
}

// Amplitude after an hour of audio: the magnitude of the DFT over the following second,
// a whole number of cycles of either test frequency.
double AmplitudeAfterAnHour(double frequency, bool doublePath)
{
    auto sine = std::make_unique<CSineOSC>();
    sine->setFrequency(frequency);
    sine->reset();
    const int64_t n = int64_t{60} * 60 * 44100;
    const int block = 4410;
    std::vector<float> floats(block);
    std::vector<double> doubles(block);
    for (int64_t done = 0; done < n; done += block)
    {
        if (doublePath)
            sine->fillDouble(doubles.data(), block);
        else
            sine->fillFloat(floats.data(), block);
    }
    const double w = 2.0 * kPi * frequency / 44100.0;
    double re = 0.0, im = 0.0;
    for (int i = 0; i < 44100; ++i)
    {
        const double v = doublePath ? sine->tickDouble() : sine->tickFloat();
        re += v * std::cos(w * i);
        im += v * std::sin(w * i);
    }
    return 2.0 * std::hypot(re, im) / 44100.0;
}

TEST(SineOSC, AmplitudeHoldsForAnHourAt2kHzSingle)
{
    EXPECT_NEAR(1.0, AmplitudeAfterAnHour(2000.0, false), 1e-4);
}

TEST(SineOSC, AmplitudeHoldsForAnHourAt2kHzDouble)
{
    EXPECT_NEAR(1.0, AmplitudeAfterAnHour(2000.0, true), 1e-4);
}

TEST(SineOSC, AmplitudeHoldsForAnHourAt1HzSingle)
{
    EXPECT_NEAR(1.0, AmplitudeAfterAnHour(1.0, false), 1e-4);
}

TEST(SineOSC, AmplitudeHoldsForAnHourAt1HzDouble)
{
    EXPECT_NEAR(1.0, AmplitudeAfterAnHour(1.0, true), 1e-4);
}

TEST(SineOSC, AmplitudeStaysBoundedAtTheTopOfTheRange)
{
    // The polynomials are least accurate near half the rate; the sine still keeps its size.
    CSineOSC sine;
    sine.setFrequency(30000.0);
    Floats(sine, 441000);
    EXPECT_NEAR(1.0, PeakOver(sine, 4410), 1e-3);
}

TEST(TriangleOSC, FirstSamplesAndBounce)
{
    CTriangleOSC triangle;
    triangle.setFrequency(44100.0 / 8.0); // increment 0.5
    triangle.reset();
    const std::vector<float> expected = {0.5f, 1, 0.5f, 0, -0.5f, -1, -0.5f, 0, 0.5f, 1};
    EXPECT_EQ(expected, Floats(triangle, 10));
    const std::vector<double> doubles = Doubles(triangle, 10);
    EXPECT_EQ(std::vector<double>(expected.begin(), expected.end()), doubles);

    // Increments that do not divide the range still fold back inside -1 .. 1.
    triangle.setFrequency(3000.0);
    for (float v : Floats(triangle, 10000))
        ASSERT_LE(std::fabs(v), 1.0f);
}

TEST(TriangleOSC, SetPhaseStartsAtOnce)
{
    CTriangleOSC triangle;
    triangle.setFrequency(441.0); // increment 0.04
    triangle.reset();
    triangle.setPhase(0.3); // value 0.8, falling
    EXPECT_NEAR(0.8f - 0.04f, triangle.tickFloat(), 1e-6);
    EXPECT_NEAR(0.8f - 0.08f, triangle.tickFloat(), 1e-6);

    struct Case
    {
        double phase;
        float value; // the value the phase starts from
        float direction;
    };
    const Case cases[] = {{0.1, 0.4f, 1}, {0.5, 0.0f, -1}, {0.6, -0.4f, -1}, {0.9, -0.4f, 1}, {0.0, 0.0f, 1}};
    for (const Case& c : cases)
    {
        triangle.reset();
        triangle.setPhase(c.phase);
        EXPECT_NEAR(c.value + 0.04f * c.direction, triangle.tickFloat(), 1e-5) << c.phase;
    }
}

TEST(TriangleOSC, PhaseOffsetMovesFromWhereItIs)
{
    CTriangleOSC moved, reference;
    moved.setFrequency(441.0);
    reference.setFrequency(441.0);
    Floats(moved, 5); // value 0.2, rising
    moved.setPhaseOffset(0.25);
    moved.setPhaseOffset(0.25); // the same offset twice moves once
    reference.setPhase(0.05 + 0.25);
    EXPECT_EQ(0.25, moved.getPhaseOffset());
    const std::vector<float> a = Floats(moved, 60);
    const std::vector<float> b = Floats(reference, 60);
    for (int i = 0; i < 60; ++i)
        EXPECT_NEAR(b[i], a[i], 1e-5) << i;

    // Only the single-precision path moves.
    CTriangleOSC plain;
    plain.setFrequency(441.0);
    moved.reset();
    moved.setPhaseOffset(0.4);
    EXPECT_EQ(Doubles(plain, 20), Doubles(moved, 20));
}

TEST(SawOSC, FirstSamplesRunInOppositeDirections)
{
    CSawOSC saw;
    saw.setFrequency(11025.0);
    saw.reset();
    EXPECT_EQ((std::vector<float>{0.5f, 0, -0.5f, -1, 0.5f, 0}), Floats(saw, 6));
    EXPECT_EQ((std::vector<double>{-0.5, 0, 0.5, 1, -0.5, 0}), Doubles(saw, 6));
}

TEST(SawOSC, PhaseChanges)
{
    CSawOSC saw;
    saw.setFrequency(441.0); // 0.01 per tick
    saw.setPhase(0.25);
    EXPECT_NEAR(1.0f - 2.0f * 0.26f, saw.tickFloat(), 1e-6);

    saw.reset();
    Floats(saw, 10); // phase 0.1
    saw.setPhaseOffset(0.5);
    EXPECT_NEAR(1.0f - 2.0f * 0.61f, saw.tickFloat(), 1e-5);
    saw.setPhaseOffset(0.5); // unchanged: no move
    EXPECT_NEAR(1.0f - 2.0f * 0.62f, saw.tickFloat(), 1e-5);
    saw.setPhaseOffset(0.7); // a new offset moves by the change, 0.2 more
    EXPECT_NEAR(1.0f - 2.0f * (0.62f + 0.2f + 0.01f), saw.tickFloat(), 1e-5);
    saw.setPhaseOffset(0.1); // and back, below the phase it is at
    EXPECT_NEAR(1.0f - 2.0f * (0.83f - 0.6f + 0.01f), saw.tickFloat(), 1e-5);
}

// An offset turned step by step (a knob moved while the LFO runs) ends where one jump to the
// same offset ends, for every generator, also when the steps come faster than the ticks.
TEST(Oscillators, AnOffsetMovedInStepsEndsWhereOneJumpEnds)
{
    CSineOSC sineSteps, sineJump;
    CTriangleOSC triangleSteps, triangleJump;
    CSawOSC sawSteps, sawJump;
    const std::pair<GeneratorBase*, GeneratorBase*> pairs[] = {
        {&sineSteps, &sineJump}, {&triangleSteps, &triangleJump}, {&sawSteps, &sawJump}};
    for (const auto& [steps, jump] : pairs)
    {
        for (GeneratorBase* g : {steps, jump})
        {
            g->setSampleRate(44100.0);
            g->setFrequency(3.0);
            for (int i = 0; i < 1000; ++i)
                g->tickFloat();
        }
        jump->setPhaseOffset(0.45);
        for (int step = 1; step <= 9; ++step)
        {
            steps->setPhaseOffset(0.05 * step);
            if (step % 3 != 0) // some steps come before any tick
                continue;
            steps->tickFloat();
            jump->tickFloat();
        }
        for (double back : {0.3, 0.45})
            steps->setPhaseOffset(back);
        for (int i = 0; i < 2000; ++i)
            ASSERT_NEAR(jump->tickFloat(), steps->tickFloat(), 1e-4) << i;
    }
}

TEST(TwoSineOSC, ForwardToTwoSines)
{
    CDoubleSineOSC twoSine;
    CSineOSC low, high;
    twoSine.setSampleRate(48000.0);
    low.setSampleRate(48000.0);
    high.setSampleRate(48000.0);
    twoSine.setFrequency(300.0);
    low.setFrequency(300.0);
    high.setFrequency(600.0);
    EXPECT_EQ(100.0, twoSine.getFrequency());
    EXPECT_EQ(44100.0, twoSine.getSampleRate());
    twoSine.setPhase(0.1);
    low.setPhase(0.1);
    high.setPhase(0.2);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ((low.tickFloat() + high.tickFloat()) * 0.5f, twoSine.tickFloat()) << i;
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ((low.tickDouble() + high.tickDouble()) * 0.5, twoSine.tickDouble()) << i;

    // The second member keeps its own limit.
    twoSine.setFrequency(15000.0);
    high.setSampleRate(48000.0);
    high.setFrequency(30000.0);
    high.reset();
    low.setFrequency(15000.0);
    low.reset();
    twoSine.reset();
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ((low.tickFloat() + high.tickFloat()) * 0.5f, twoSine.tickFloat()) << i;
}

TEST(TwoSineOSC, AbsSineFoldsTheNegativeHalfWave)
{
    CDoubleAbsSineOSC absSine;
    CSineOSC low;
    absSine.setFrequency(100.0);
    low.setFrequency(100.0);
    float lowest = 1.0f, highest = -1.0f;
    for (int i = 0; i < 441; ++i)
    {
        const float x = low.tickFloat();
        const float v = absSine.tickFloat();
        if (x >= 0.0f)
            EXPECT_EQ(x, v);
        else
        {
            EXPECT_EQ(-0.5f * x, v);
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
    }
    EXPECT_GE(lowest, 0.0f);
    EXPECT_NEAR(0.5f, highest, 1e-4);

    // Double precision: the magnitude of the mean of both sines.
    CSineOSC high;
    high.setFrequency(200.0);
    low.reset();
    absSine.reset();
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(std::fabs(low.tickDouble() + high.tickDouble()) * 0.5, absSine.tickDouble());
}

struct FrequencyCase
{
    const char* name;
    std::function<std::unique_ptr<GeneratorBase>()> make;
    double level;
    bool rising;
    int crossingsPerCycle;
    bool doublePath;
};

// Test names and messages show the case's name, not the bytes of the record.
void PrintTo(const FrequencyCase& c, std::ostream* out)
{
    *out << c.name;
}

class MeasuredFrequencyTest : public ::testing::TestWithParam<FrequencyCase>
{
};

TEST_P(MeasuredFrequencyTest, WithinOneTenThousandthOverTenSeconds)
{
    const FrequencyCase& c = GetParam();
    for (double rate : {44100.0, 96000.0})
        for (double frequency : {0.5, 1.0, 2.0, 7.3, 100.0, 441.0, 2000.0})
        {
            std::unique_ptr<GeneratorBase> g = c.make();
            g->setSampleRate(rate);
            g->setFrequency(frequency);
            g->reset();
            GeneratorBase* raw = g.get();
            const bool doublePath = c.doublePath;
            auto tick = [raw, doublePath]() { return doublePath ? raw->tickDouble() : raw->tickFloat(); };
            // Slow rates get enough cycles to count.
            const double seconds = std::max(10.0, 20.0 / frequency);
            const double measured =
                MeasuredFrequency(tick, rate, seconds, c.level, c.rising, c.crossingsPerCycle);
            EXPECT_NEAR(1.0, measured / frequency, 1e-4) << c.name << " at " << frequency << " Hz, " << rate;
        }
}

template <class T> std::unique_ptr<GeneratorBase> Make()
{
    return std::make_unique<T>();
}

INSTANTIATE_TEST_SUITE_P(
    Oscillators, MeasuredFrequencyTest,
    ::testing::Values(FrequencyCase{"sine_float", Make<CSineOSC>, 0.0, true, 1, false},
                      FrequencyCase{"sine_double", Make<CSineOSC>, 0.0, true, 1, true},
                      FrequencyCase{"triangle_float", Make<CTriangleOSC>, 0.0, true, 1, false},
                      FrequencyCase{"triangle_double", Make<CTriangleOSC>, 0.0, true, 1, true},
                      FrequencyCase{"saw_float", Make<CSawOSC>, 0.0, false, 1, false},
                      FrequencyCase{"saw_double", Make<CSawOSC>, 0.0, true, 1, true},
                      // sin t + sin 2t rises through 0 at t = 0 and t = pi.
                      FrequencyCase{"double_sine_float", Make<CDoubleSineOSC>, 0.0, true, 2, false},
                      FrequencyCase{"double_sine_double", Make<CDoubleSineOSC>, 0.0, true, 2, true},
                      // Both half-waves rise through 0.25 once.
                      FrequencyCase{"abs_sine_float", Make<CDoubleAbsSineOSC>, 0.25, true, 2, false},
                      FrequencyCase{"abs_sine_double", Make<CDoubleAbsSineOSC>, 0.25, true, 2, true}),
    [](const ::testing::TestParamInfo<FrequencyCase>& info) { return std::string(info.param.name); });

TEST(Oscillators, UnusableRatesAndFrequenciesAreIgnored)
{
    // A sample rate that is not a positive finite number, or a frequency that is NaN or minus
    // infinity, would give NaN samples or a phase that runs away: every generator keeps the
    // settings it had and goes on as if the call had not been made.
    for (auto make :
         {Make<CSineOSC>, Make<CTriangleOSC>, Make<CSawOSC>, Make<CDoubleSineOSC>, Make<CDoubleAbsSineOSC>})
        for (const ratetest::Unusable& c : ratetest::kUnusable)
        {
            std::unique_ptr<GeneratorBase> g = make(), reference = make();
            for (GeneratorBase* x : {g.get(), reference.get()})
            {
                x->setSampleRate(48000.0);
                x->setFrequency(441.0);
            }
            if (c.sampleRate)
                g->setSampleRate(c.value);
            else
                g->setFrequency(c.value);
            const std::string name = c.name();
            EXPECT_EQ(reference->getSampleRate(), g->getSampleRate()) << name;
            EXPECT_EQ(reference->getFrequency(), g->getFrequency()) << name;
            EXPECT_TRUE(Floats(*reference, 500) == Floats(*g, 500)) << name;
            EXPECT_TRUE(Doubles(*reference, 500) == Doubles(*g, 500)) << name;
        }
}

} // namespace
