#include "effect/dsp/dsp_helpers.h"
#include "effect/dsp/envelope_times.h"
#include "effect/dsp/fir_filter.h"
#include "effect/dsp/float_buffer.h"
#include "effect/dsp/min_max_magnitude.h"
#include "effect/dsp/peak_window_meter.h"
#include "effect/dsp/stereo_gain_glide.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace
{

using namespace DSP;

TEST(DspConversions, DecibelsTempoAndNoteFactors)
{
    float gain = -1.0f;
    DecibelsToGain(0.0f, &gain);
    EXPECT_EQ(1.0f, gain);
    DecibelsToGain(-6.0f, &gain);
    EXPECT_NEAR(0.501187f, gain, 1e-6f);
    DecibelsToGain(20.0f, &gain);
    EXPECT_EQ(10.0f, gain);

    EXPECT_DOUBLE_EQ(0.5, TempoRate(1.0, 4.0, 120.0));
    EXPECT_DOUBLE_EQ(2.0, TempoRate(2.0, 1.0, 60.0));
    EXPECT_DOUBLE_EQ(0.25, TempoRate(1.0, 8.0, 120.0));

    EXPECT_EQ(3.0f, ThreeHalves(2.0f));
    EXPECT_EQ(3.0f * 0.6666667f, TwoThirds(3.0f));
}

TEST(DspConversions, ResampleLinear)
{
    struct Case
    {
        std::vector<float> source;
        int32_t count;
        std::vector<float> expected;
    };
    const Case cases[] = {
        {{0.0f, 10.0f}, 4, {0.0f, 5.0f, 10.0f, 10.0f}},
        {{0.0f, 10.0f}, 1, {0.0f}},
        {{0.0f, 1.0f, 2.0f, 3.0f}, 2, {0.0f, 2.0f}},
        {{2.0f, 4.0f, 8.0f}, 6, {2.0f, 3.0f, 4.0f, 6.0f, 8.0f, 8.0f}},
        {{}, 3, {0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        std::vector<float> out(c.count, -7.0f);
        ResampleLinear(c.source.data(), static_cast<int32_t>(c.source.size()), out.data(), c.count);
        EXPECT_EQ(c.expected, out) << c.source.size() << " onto " << c.count;
    }
    float untouched = -7.0f;
    const float one = 1.0f;
    ResampleLinear(&one, 1, &untouched, 0);
    EXPECT_EQ(-7.0f, untouched);

    // A long table stays inside its source to the end.
    std::vector<float> ramp(1000), out(777);
    for (int i = 0; i < 1000; ++i)
        ramp[i] = static_cast<float>(i);
    ResampleLinear(ramp.data(), 1000, out.data(), 777);
    for (int k = 1; k < 777; ++k)
        ASSERT_GT(out[k], out[k - 1]);
    EXPECT_LE(out.back(), 999.0f);
}

TEST(EnvelopeTimes, StepsCoverTheTimesInWholeSamples)
{
    EnvelopeTimes e;
    EXPECT_EQ(100.0f, e.getAttack());
    EXPECT_EQ(100.0f, e.getRelease());
    EXPECT_EQ(44100.0f, e.sampleRate);
    EXPECT_EQ(0.0f, e.level);
    EXPECT_EQ(1.0f, e.attackStep);
    EXPECT_EQ(1.0f, e.releaseStep);

    e.setAttack(10.0f);
    EXPECT_EQ(static_cast<float>(1.0 / 441.0), e.attackStep);
    e.setAttack(0.0f);
    EXPECT_EQ(1.0f, e.attackStep);
    e.setAttack(-10.0f);
    EXPECT_EQ(0.0f, e.attackStep);
    e.setRelease(0.0f);
    EXPECT_EQ(std::numeric_limits<float>::infinity(), e.releaseStep);
    e.setRelease(1000.0f);
    EXPECT_EQ(static_cast<float>(1.0 / 44100.0), e.releaseStep);
    // 0.01 ms is less than one sample.
    e.setAttack(0.01f);
    EXPECT_EQ(1.0f, e.attackStep);
    e.setRelease(0.01f);
    EXPECT_EQ(std::numeric_limits<float>::infinity(), e.releaseStep);

    e.setAttack(10.0f);
    e.setRelease(1000.0f);
    e.setSampleRate(48000.0f);
    EXPECT_EQ(static_cast<float>(1.0 / 480.0), e.attackStep);
    EXPECT_EQ(static_cast<float>(1.0 / 48000.0), e.releaseStep);
    EXPECT_EQ(10.0f, e.getAttack());
}

TEST(FirFilter, TapsWeighTheInputsOfThePast)
{
    std::mt19937 random(3);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    std::vector<float> input(300);
    for (float& x : input)
        x = uniform(random);

    FirFilter identity(4);
    identity.getCoefficients()[0] = 1.0f;
    std::vector<float> out(300, 5.0f);
    identity.process(input.data(), out.data(), 300);
    EXPECT_EQ(input, out);

    FirFilter delay(4);
    delay.getCoefficients()[1] = 1.0f;
    delay.process(input.data(), out.data(), 300);
    EXPECT_EQ(0.0f, out[0]);
    for (int i = 1; i < 300; ++i)
        ASSERT_EQ(input[i - 1], out[i]);

    // Any taps against the direct convolution, in place and over several calls.
    FirFilter fir(7);
    float taps[7];
    for (int k = 0; k < 7; ++k)
        taps[k] = fir.getCoefficients()[k] = uniform(random);
    std::vector<float> signal = input;
    fir.process(signal.data(), signal.data(), 100);
    fir.process(signal.data() + 100, signal.data() + 100, 1);
    fir.process(signal.data() + 101, signal.data() + 101, 199);
    for (int i = 0; i < 300; ++i)
    {
        double expected = 0.0;
        for (int k = 0; k < 7 && k <= i; ++k)
            expected += static_cast<double>(taps[k]) * input[i - k];
        ASSERT_NEAR(expected, signal[i], 1e-5) << i;
    }
}

TEST(FirFilter, NoTapsDoNothing)
{
    FirFilter none(0);
    EXPECT_EQ(0, none.getTapCount());
    EXPECT_EQ(nullptr, none.getCoefficients());
    float x[3] = {1.0f, 2.0f, 3.0f}, y[3] = {9.0f, 9.0f, 9.0f};
    none.process(x, y, 3);
    none.MakeHilbertKernel();
    EXPECT_EQ(9.0f, y[0]);
    FirFilter negative(-4);
    EXPECT_EQ(0, negative.getTapCount());
}

TEST(FirFilter, HilbertKernel)
{
    FirFilter eight(8);
    eight.MakeHilbertKernel();
    const float* c = eight.getCoefficients();
    const double pi = 3.14159265358979323846;
    EXPECT_EQ(static_cast<float>(2.0 / pi), c[3]);
    EXPECT_EQ(static_cast<float>(-2.0 / pi), c[5]);
    EXPECT_EQ(static_cast<float>(2.0 / (3.0 * pi)), c[1]);
    EXPECT_EQ(static_cast<float>(-2.0 / (3.0 * pi)), c[7]);
    for (int k : {0, 2, 4, 6})
        EXPECT_EQ(0.0f, c[k]) << k;

    // A long kernel turns a sine a quarter period on, after its half-length delay.
    const int taps = 128;
    FirFilter hilbert(taps);
    hilbert.MakeHilbertKernel();
    const double w = 2.0 * pi * 0.2;
    std::vector<float> x(1000), y(1000);
    for (int i = 0; i < 1000; ++i)
        x[i] = static_cast<float>(std::sin(w * i));
    hilbert.process(x.data(), y.data(), 1000);
    for (int i = taps; i < 1000; ++i)
        ASSERT_NEAR(std::cos(w * (i - taps / 2)), y[i], 0.03) << i;
}

TEST(MinMaxMagnitude, StartsFromOneAndZero)
{
    MinMaxRange range = {-5.0f, -5.0f};
    MinMaxMagnitude(nullptr, 0, &range);
    EXPECT_EQ(1.0f, range.minimum);
    EXPECT_EQ(0.0f, range.maximum);

    const float mixed[] = {-0.5f, 2.0f, 0.25f, -0.0f};
    MinMaxMagnitude(mixed, 3, &range);
    EXPECT_EQ(0.25f, range.minimum);
    EXPECT_EQ(2.0f, range.maximum);
    MinMaxMagnitude(mixed, 4, &range);
    EXPECT_EQ(0.0f, range.minimum);

    const float loud[] = {3.0f, -4.0f};
    MinMaxMagnitude(loud, 2, &range);
    EXPECT_EQ(1.0f, range.minimum);
    EXPECT_EQ(4.0f, range.maximum);
}

TEST(PeakWindowMeter, KeepsTheLastSamples)
{
    PeakWindowMeter meter;
    EXPECT_EQ(0.0f, meter.getMinimum());
    EXPECT_EQ(0.0f, meter.getMaximum());
    const float none[] = {0.3f};
    meter.push(none, 1);
    EXPECT_EQ(1.0f, meter.getMinimum());
    EXPECT_EQ(1.0f, meter.getMaximum());

    meter.setLength(3);
    ASSERT_EQ(3, meter.getLength());
    const float first[] = {-0.5f, 0.2f, 0.9f, 0.1f};
    meter.push(first, 4);
    EXPECT_EQ(0.1f, meter.getWindow()[0]);
    EXPECT_EQ(0.2f, meter.getWindow()[1]);
    EXPECT_EQ(0.9f, meter.getWindow()[2]);
    EXPECT_EQ(0.1f, meter.getMinimum());
    EXPECT_EQ(0.9f, meter.getMaximum());

    const float second[] = {2.0f, 3.0f, 4.0f};
    meter.push(second, 3);
    EXPECT_EQ(1.0f, meter.getMinimum());
    EXPECT_EQ(4.0f, meter.getMaximum());
    meter.push(second, 0);
    EXPECT_EQ(4.0f, meter.getMaximum());

    // A new length starts silent.
    meter.setLength(2);
    meter.push(second, 0);
    EXPECT_EQ(0.0f, meter.getMinimum());
    EXPECT_EQ(0.0f, meter.getMaximum());

    meter.setLength(0);
    EXPECT_EQ(nullptr, meter.getWindow());
    meter.push(second, 3);
    EXPECT_EQ(1.0f, meter.getMinimum());
    EXPECT_EQ(1.0f, meter.getMaximum());

    meter.setLength(4);
    meter.reset();
    EXPECT_EQ(nullptr, meter.getWindow());
    EXPECT_EQ(0, meter.getLength());
    EXPECT_EQ(0.0f, meter.getMaximum());
}

TEST(FloatBuffer, ScansAndMoves)
{
    FloatBuffer b(3);
    ASSERT_EQ(3, b.getCount());
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(b.getData()) % 16);
    EXPECT_EQ(0.0f, b.getData()[2]);
    b.getData()[0] = 3.0f;
    b.getData()[1] = -4.0f;
    b.getData()[2] = 1.0f;
    float smallest = 0.0f, largest = 0.0f;
    b.magnitudeRange(&smallest, &largest);
    EXPECT_EQ(1.0f, smallest);
    EXPECT_EQ(4.0f, largest);
    EXPECT_EQ(4.0f, b.peakMagnitude());
    EXPECT_NEAR(99.995f, b.flooredPeakMagnitude(), 1e-3f);

    // A decreasing buffer tests every entry against both ends.
    b.getData()[0] = 4.0f;
    b.getData()[1] = 3.0f;
    b.getData()[2] = 2.0f;
    b.magnitudeRange(&smallest, &largest);
    EXPECT_EQ(2.0f, smallest);
    EXPECT_EQ(4.0f, largest);

    b.getData()[0] = 1.0f;
    b.getData()[1] = 2.0f;
    b.getData()[2] = 3.0f;
    b.dropFront(3);
    b.dropFront(-1);
    EXPECT_EQ(1.0f, b.getData()[0]);
    b.dropFront(1);
    EXPECT_EQ(2.0f, b.getData()[0]);
    EXPECT_EQ(3.0f, b.getData()[1]);
    EXPECT_EQ(3.0f, b.getData()[2]);
    EXPECT_EQ(3, b.getCount());

    b.getData()[1] = -200.0f;
    EXPECT_EQ(200.0f, b.flooredPeakMagnitude());
    b.clear();
    EXPECT_EQ(0.0f, b.getData()[1]);
    b.resize(5);
    EXPECT_EQ(5, b.getCount());
    EXPECT_EQ(0.0f, b.getData()[4]);
}

TEST(FloatBuffer, EmptyBufferScansGiveNumbers)
{
    FloatBuffer empty;
    EXPECT_EQ(0, empty.getCount());
    EXPECT_EQ(nullptr, empty.getData());
    float smallest = 0.0f, largest = -1.0f;
    empty.magnitudeRange(&smallest, &largest);
    EXPECT_NEAR(99.995f, smallest, 1e-3f);
    EXPECT_EQ(0.0f, largest);
    EXPECT_EQ(0.0f, empty.peakMagnitude());
    EXPECT_NEAR(99.995f, empty.flooredPeakMagnitude(), 1e-3f);
    empty.clear();
    empty.dropFront(0);

    FloatBuffer b(4);
    b.resize(0);
    EXPECT_EQ(0, b.getCount());
    EXPECT_EQ(nullptr, b.getData());
    EXPECT_EQ(0.0f, b.peakMagnitude());
    b.resize(2);
    b.release();
    EXPECT_EQ(0, b.getCount());
}

TEST(StereoGainGlide, GlidesToTheTargetsThenMultipliesByThem)
{
    StereoGainGlide g;
    std::vector<float> left(512, 1.0f), right(512, 1.0f);
    g.process(left.data(), right.data(), 512);
    EXPECT_EQ(std::vector<float>(512, 1.0f), left);

    g.setBalance(0.25f);
    EXPECT_EQ(0.75f, g.leftTarget);
    EXPECT_EQ(1.0f, g.rightTarget);
    left.assign(512, 1.0f);
    right.assign(512, 1.0f);
    g.process(left.data(), right.data(), 512);
    EXPECT_EQ(static_cast<float>(1.0 + (0.75 - 1.0) * 0.005), left[0]);
    for (int i = 1; i < 512; ++i)
    {
        ASSERT_LT(left[i], left[i - 1]);
        ASSERT_GT(left[i], 0.75f);
        ASSERT_EQ(1.0f, right[i]);
    }
    EXPECT_EQ(left[511], g.leftCurrent);

    // About 1100 samples bring the distance below 0.001; from then on exactly the targets.
    for (int block = 0; block < 3; ++block)
        g.process(left.data(), right.data(), 512);
    const StereoGainGlide settled = g;
    left.assign(512, 0.5f);
    right.assign(512, 0.5f);
    g.process(left.data(), right.data(), 512);
    EXPECT_EQ(std::vector<float>(512, 0.5f * 0.75f), left);
    EXPECT_EQ(std::vector<float>(512, 0.5f), right);
    EXPECT_EQ(settled.leftCurrent, g.leftCurrent);
    EXPECT_NE(0.75f, g.leftCurrent);

    g.setBalance(-0.5f);
    EXPECT_EQ(1.0f, g.leftTarget);
    EXPECT_EQ(0.5f, g.rightTarget);
    g.setMasterGain(2.0f);
    left.assign(1, 1.0f);
    right.assign(1, 1.0f);
    g.process(left.data(), right.data(), 1);
    const float master = static_cast<float>(1.0 + 1.0 * 0.005);
    const float l = static_cast<float>(static_cast<double>(settled.leftCurrent) +
                                       static_cast<double>(1.0f - settled.leftCurrent) * 0.005);
    EXPECT_EQ(l * master, left[0]);
    EXPECT_EQ(master, g.masterCurrent);
    EXPECT_EQ(2.0f, g.masterTarget);
}

TEST(CreateEmptyFile, LeavesAnEmptyFile)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "dsp-helpers-XXXXXX").string();
    ASSERT_NE(nullptr, mkdtemp(&pattern[0]));
    const std::string path = pattern + "/state.txt";
    {
        std::ofstream file(path);
        file << "something stored";
    }
    char buffer[kEmptyFilePathSize];
    EXPECT_TRUE(CreateEmptyFile(path.c_str(), buffer));
    EXPECT_EQ(path, std::string(buffer));
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(0u, std::filesystem::file_size(path));

    const std::string fresh = pattern + "/new.txt";
    EXPECT_TRUE(CreateEmptyFile(fresh.c_str(), buffer));
    EXPECT_EQ(0u, std::filesystem::file_size(fresh));

    EXPECT_FALSE(CreateEmptyFile((pattern + "/missing/x.txt").c_str(), buffer));
    const std::string longPath = pattern + "/" + std::string(kEmptyFilePathSize, 'a');
    buffer[0] = '#';
    EXPECT_FALSE(CreateEmptyFile(longPath.c_str(), buffer));
    EXPECT_EQ('#', buffer[0]);
    EXPECT_FALSE(CreateEmptyFile(nullptr, buffer));
    std::filesystem::remove_all(pattern);
}

} // namespace
