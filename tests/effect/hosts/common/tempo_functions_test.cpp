#include "effect/hosts/common/tempo_functions.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace
{

using namespace Tovrik;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

TEST(SamplesToNextBeat, DistanceToTheNextQuarterNote)
{
    struct Case
    {
        double rate, tempo, ppq;
        int32_t samples;
    };
    const Case cases[] = {
        {44100.0, 120.0, 1.0, 0},   {44100.0, 120.0, 1.25, 16537}, {44100.0, 120.0, -0.25, 5512},
        {44100.0, 120.0, 0.0, 0},   {48000.0, 90.0, 3.5, 16000},   {44100.0, 120.0, 1e12 + 0.5, 11025},
        {96000.0, 60.0, 7.999, 96},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.samples, SamplesToNextBeat(c.rate, c.tempo, c.ppq))
            << c.rate << " " << c.tempo << " " << c.ppq;
}

TEST(SamplesToNextBeat, UnusableTempoCountsAs120AndBadInputGivesZero)
{
    for (double tempo : {0.0, -60.0, kInf, -kInf, kNaN})
        EXPECT_EQ(16537, SamplesToNextBeat(44100.0, tempo, 1.25)) << tempo;
    for (double rate : {0.0, -44100.0, kNaN, kInf})
        EXPECT_EQ(0, SamplesToNextBeat(rate, 120.0, 1.25)) << rate;
    for (double ppq : {kNaN, kInf, -kInf})
        EXPECT_EQ(0, SamplesToNextBeat(44100.0, 120.0, ppq)) << ppq;
    // A beat shorter than a sample puts every sample on the grid.
    EXPECT_EQ(0, SamplesToNextBeat(44100.0, 1e9, 0.3));
    // A tiny tempo makes a beat longer than 32 bits can count: saturated, never undefined.
    const int32_t slow = SamplesToNextBeat(44100.0, 1e-300, 0.5);
    EXPECT_GE(slow, 0);
    EXPECT_LE(slow, kMax);
}

TEST(SamplesToNextSyncStep, DistanceToTheNextEighthNote)
{
    struct Case
    {
        double position;
        int32_t samples;
    };
    // 120 bpm at 44100 Hz: an eighth note is 11025 samples.
    const Case cases[] = {{11000.0, 25},   {11025.0, 0}, {-100.0, 100},
                          {10000.0, 1024}, {0.0, 0},     {5e9 + 1.0, 2874}};
    for (const Case& c : cases)
        EXPECT_EQ(c.samples, SamplesToNextSyncStep(120.0, 44100.0, c.position)) << c.position;
}

TEST(SamplesToNextSyncStep, UnusableInputGivesADefinedDistance)
{
    for (double tempo : {0.0, -1.0, kNaN, kInf})
        EXPECT_EQ(25, SamplesToNextSyncStep(tempo, 44100.0, 11000.0)) << tempo;
    EXPECT_EQ(0, SamplesToNextSyncStep(120.0, 0.0, 11000.0));
    EXPECT_EQ(0, SamplesToNextSyncStep(120.0, kNaN, 11000.0));
    EXPECT_EQ(0, SamplesToNextSyncStep(120.0, 44100.0, kNaN));
    EXPECT_EQ(kMax, SamplesToNextSyncStep(1e-300, 44100.0, 1000.0));
    EXPECT_EQ(0, SamplesToNextSyncStep(1e300, 44100.0, 1000.0));
}

TEST(SamplesPerBeat, BeatLengthSaturates)
{
    EXPECT_EQ(22050, SamplesPerBeat(120.0, 44100.0));
    EXPECT_EQ(32000, SamplesPerBeat(90.0, 48000.0));
    EXPECT_EQ(22050, SamplesPerBeat(0.0, 44100.0));
    EXPECT_EQ(kMax, SamplesPerBeat(1e-9, 44100.0));
    EXPECT_EQ(std::numeric_limits<int32_t>::min(), SamplesPerBeat(1e-9, -44100.0));
    EXPECT_EQ(0, SamplesPerBeat(120.0, kNaN));
}

} // namespace
