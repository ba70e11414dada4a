#include "effect/dsp/fx_delay_line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{

using namespace DSP;

// Runs both channels over ramps (first: 1, 2, 3, ...; second: -1, -2, ...) starting at start.
void Ramps(CFXDelayLine& d, int n, std::vector<float>& first, std::vector<float>& second, float start = 1.0f)
{
    first.resize(n);
    second.resize(n);
    for (int i = 0; i < n; ++i)
    {
        first[i] = start + static_cast<float>(i);
        second[i] = -first[i];
    }
    d.process(first.data(), second.data(), n);
}

// A channel of 88 samples after n frames of the ramps, and a copy of its ring and read position.
struct Filled
{
    explicit Filled(int n)
    {
        d.setDelaySamples(CFXDelayLine::FirstChannel, 88);
        std::vector<float> a, b;
        Ramps(d, n, a, b);
        const CFXDelayLine::Line& line = d.line(CFXDelayLine::FirstChannel);
        old.assign(line.buffer, line.buffer + line.length);
        oldRead = line.readPos;
    }
    CFXDelayLine d;
    std::vector<float> old;
    int32_t oldRead = 0;
};

TEST(FXDelayLine, NewModulePassesSamplesUnchanged)
{
    CFXDelayLine d;
    EXPECT_FALSE(d.isEnabled());
    EXPECT_EQ(44100.0f, d.getSampleRate());
    std::vector<float> a, b;
    Ramps(d, 10, a, b);
    EXPECT_EQ(10.0f, a[9]);
    EXPECT_EQ(-10.0f, b[9]);
    EXPECT_EQ(0, d.getDelaySamples(CFXDelayLine::FirstChannel));
}

TEST(FXDelayLine, EachChannelHasItsOwnLength)
{
    CFXDelayLine d;
    d.setDelaySamples(CFXDelayLine::FirstChannel, 88);
    d.setDelaySamples(CFXDelayLine::SecondChannel, 3);
    EXPECT_EQ(88, d.getDelaySamples(CFXDelayLine::FirstChannel));
    EXPECT_EQ(176, d.line(CFXDelayLine::FirstChannel).length);
    std::vector<float> a, b;
    Ramps(d, 500, a, b);
    for (int i = 0; i < 88; ++i)
        EXPECT_EQ(0.0f, a[i]) << i;
    for (int i = 88; i < 500; ++i)
        ASSERT_EQ(static_cast<float>(i - 88 + 1), a[i]) << i;
    EXPECT_EQ((std::vector<float>{0, 0, 0, -1, -2}), std::vector<float>(b.begin(), b.begin() + 5));
    EXPECT_EQ(-497.0f, b[499]);

    // Other channel numbers are ignored.
    d.setDelaySamples(2, 5);
    d.setDelaySamples(-1, 5);
    EXPECT_EQ(88, d.getDelaySamples(CFXDelayLine::FirstChannel));
    EXPECT_EQ(3, d.getDelaySamples(CFXDelayLine::SecondChannel));
}

TEST(FXDelayLine, ShrinkingKeepsEverySecondSample)
{
    Filled f(100);
    f.d.setDelaySamples(CFXDelayLine::FirstChannel, 44);
    const CFXDelayLine::Line& after = f.d.line(CFXDelayLine::FirstChannel);
    ASSERT_EQ(88, after.length);
    for (int i = 0; i < 88; ++i)
        EXPECT_EQ(f.old[2 * i], after.buffer[i]) << i;
    EXPECT_EQ(f.oldRead / 2, after.readPos);
    EXPECT_EQ((after.readPos + 44) % 88, after.writePos);
}

TEST(FXDelayLine, GrowingInterpolatesHalfwayPoints)
{
    Filled f(130);
    f.d.setDelaySamples(CFXDelayLine::FirstChannel, 176);
    const CFXDelayLine::Line& after = f.d.line(CFXDelayLine::FirstChannel);
    ASSERT_EQ(352, after.length);
    for (int i = 0; i < 176; ++i)
    {
        EXPECT_EQ(f.old[i], after.buffer[2 * i]) << i;
        const float next = i + 1 < 176 ? f.old[i + 1] : f.old[i]; // the last repeats
        EXPECT_EQ(0.5f * f.old[i] + 0.5f * next, after.buffer[2 * i + 1]) << i;
    }
    EXPECT_EQ(f.oldRead * 2, after.readPos);
    EXPECT_EQ((after.readPos + 176) % 352, after.writePos);
}

TEST(FXDelayLine, RunningDelayChangesLengthWithoutAGap)
{
    // A steady ramp keeps flowing through a resize: no run of zeros, and the new delay shows once
    // the stretched content has played.
    CFXDelayLine d;
    d.setDelaySamples(CFXDelayLine::FirstChannel, 100);
    std::vector<float> a, b;
    Ramps(d, 1000, a, b);
    d.setDelaySamples(CFXDelayLine::FirstChannel, 150);
    Ramps(d, 1000, a, b, 1001.0f);
    for (int i = 0; i < 1000; ++i)
        ASSERT_GT(a[i], 800.0f) << i;
    EXPECT_EQ(2000.0f - 150.0f, a[999]);
}

TEST(FXDelayLine, TheCurrentLengthChangesNothing)
{
    CFXDelayLine d;
    d.setDelaySamples(CFXDelayLine::SecondChannel, 10);
    std::vector<float> a, b;
    Ramps(d, 13, a, b);
    const CFXDelayLine::Line before = d.line(CFXDelayLine::SecondChannel);
    d.setDelaySamples(CFXDelayLine::SecondChannel, 10);
    const CFXDelayLine::Line& after = d.line(CFXDelayLine::SecondChannel);
    EXPECT_EQ(before.buffer, after.buffer);
    EXPECT_EQ(before.readPos, after.readPos);
    EXPECT_EQ(before.writePos, after.writePos);
}

TEST(FXDelayLine, EmptyingAndSampleRatePassSamplesAgain)
{
    CFXDelayLine d;
    d.setDelaySamples(CFXDelayLine::FirstChannel, 5);
    d.setDelaySamples(CFXDelayLine::SecondChannel, 7);
    std::vector<float> a, b;
    Ramps(d, 20, a, b);

    d.setDelaySamples(CFXDelayLine::SecondChannel, 0);
    EXPECT_EQ(nullptr, d.line(CFXDelayLine::SecondChannel).buffer);
    Ramps(d, 3, a, b);
    EXPECT_EQ((std::vector<float>{-1, -2, -3}), b);
    EXPECT_NE(1.0f, a[0]);

    d.setDelaySamples(CFXDelayLine::FirstChannel, -4);
    Ramps(d, 3, a, b);
    EXPECT_EQ((std::vector<float>{1, 2, 3}), a);

    d.setDelaySamples(CFXDelayLine::FirstChannel, 5);
    d.setDelaySamples(CFXDelayLine::SecondChannel, 5);
    d.setSampleRate(96000.0f);
    Ramps(d, 3, a, b);
    EXPECT_EQ((std::vector<float>{1, 2, 3}), a);
    EXPECT_EQ((std::vector<float>{-1, -2, -3}), b);
    EXPECT_EQ(96000.0f, d.getSampleRate());
}

TEST(FXDelayLine, ResetKeepsTheLengths)
{
    CFXDelayLine d;
    d.setDelaySamples(CFXDelayLine::FirstChannel, 5);
    d.setDelaySamples(CFXDelayLine::SecondChannel, 2);
    std::vector<float> a, b;
    Ramps(d, 20, a, b);
    d.reset();
    Ramps(d, 8, a, b, 100.0f);
    EXPECT_EQ((std::vector<float>{0, 0, 0, 0, 0, 100, 101, 102}), a);
    EXPECT_EQ((std::vector<float>{0, 0, -100, -101, -102, -103, -104, -105}), b);
    d.process(nullptr, nullptr, 0);
}

} // namespace
