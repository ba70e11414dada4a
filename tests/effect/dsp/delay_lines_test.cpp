#include "effect/dsp/mono_delay.h"
#include "effect/dsp/numeric_helpers.h"
#include "effect/dsp/stereo_delay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace
{

using namespace DSP;
using namespace DSP::DELAY;

// Ticks 1, 2, 3, ... through the line and returns what comes out.
std::vector<float> TickRamp(CSimpleMonoDelay& line, int count, float first = 1.0f)
{
    std::vector<float> out;
    for (int i = 0; i < count; ++i)
        out.push_back(line.tick(first + static_cast<float>(i)));
    return out;
}

TEST(MonoDelay, PutsOutWhatWasWrittenDelayTicksEarlier)
{
    CSimpleMonoDelay line;
    line.setDelaySamples(3);
    EXPECT_EQ((std::vector<float>{0, 0, 0, 1, 2}), TickRamp(line, 5));
    // Many times round the ring.
    std::vector<float> out = TickRamp(line, 100, 6.0f);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(static_cast<float>(i + 3), out[i]) << i;
}

TEST(MonoDelay, ZeroDelayPassesThroughWithAndWithoutBuffer)
{
    CSimpleMonoDelay fresh;
    fresh.setDelaySamples(0);
    EXPECT_EQ(0, fresh.getAllocatedLength()); // it never had a buffer
    EXPECT_EQ((std::vector<float>{1, 2, 3}), TickRamp(fresh, 3));

    CSimpleMonoDelay line;
    line.setDelaySamples(4);
    TickRamp(line, 10);
    line.setDelaySamples(0);
    EXPECT_EQ(9, line.getAllocatedLength());
    EXPECT_EQ((std::vector<float>{5, 6, 7, 8, 9, 10, 11, 12, 13}), TickRamp(line, 9, 5.0f));
    float block[4] = {1, -2, 3, -4};
    line.processInPlace(block, 4);
    EXPECT_EQ(-4.0f, block[3]);

    // A buffer of a single float (capacity 0) holds a zero delay as well.
    CSimpleMonoDelay tiny;
    tiny.allocate(0);
    EXPECT_EQ(1, tiny.getAllocatedLength());
    EXPECT_EQ((std::vector<float>{1, 2, 3}), TickRamp(tiny, 3));
}

TEST(MonoDelay, GrowsOnlyBeyondTheCapacity)
{
    CSimpleMonoDelay line;
    line.setDelaySamples(10);
    EXPECT_EQ(10, line.getCapacity());
    EXPECT_EQ(21, line.getAllocatedLength());
    TickRamp(line, 30);

    // Shrinking keeps the buffer and its content: the ring puts out what it holds.
    line.setDelaySamples(5);
    EXPECT_EQ(10, line.getCapacity());
    EXPECT_EQ(5, line.getDelaySamples());
    const std::vector<float> held = TickRamp(line, 5, 100.0f);
    EXPECT_TRUE(std::any_of(held.begin(), held.end(), [](float v) { return v != 0.0f; }));
    EXPECT_EQ((std::vector<float>{100, 101}), TickRamp(line, 2, 105.0f));

    // Growing beyond it gives a zeroed buffer of exactly 2d + 1 floats.
    line.setDelaySamples(20);
    EXPECT_EQ(20, line.getCapacity());
    EXPECT_EQ(41, line.getAllocatedLength());
    const std::vector<float> out = TickRamp(line, 21);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(0.0f, out[i]) << i;
    EXPECT_EQ(1.0f, out[20]);
}

TEST(MonoDelay, AllocateShortensADelayThatNoLongerFits)
{
    CSimpleMonoDelay line;
    line.setDelaySamples(10);
    line.allocate(4);
    EXPECT_EQ(4, line.getCapacity());
    EXPECT_EQ(9, line.getAllocatedLength());
    EXPECT_EQ(4, line.getDelaySamples());
    EXPECT_EQ((std::vector<float>{0, 0, 0, 0, 1, 2}), TickRamp(line, 6));

    line.setMaxDelayMs(2.0f); // 1 + 88 samples at 44100 Hz
    EXPECT_EQ(89, line.getCapacity());
    EXPECT_EQ(4, line.getDelaySamples());
}

TEST(MonoDelay, BadLengthsAreLimited)
{
    CSimpleMonoDelay line;
    line.setDelaySamples(-5);
    EXPECT_EQ(0, line.getDelaySamples());
    EXPECT_EQ((std::vector<float>{1, 2}), TickRamp(line, 2));
    line.setDelayMs(-3.0f);
    EXPECT_EQ(0, line.getDelaySamples());
    line.allocate(-7);
    EXPECT_EQ(0, line.getCapacity());
    EXPECT_EQ(1, line.getAllocatedLength());
    EXPECT_EQ((std::vector<float>{4, 5}), TickRamp(line, 2, 4.0f));
}

TEST(MonoDelay, WriteFeedsLikeDroppedTicks)
{
    CSimpleMonoDelay written, ticked;
    written.setDelaySamples(7);
    ticked.setDelaySamples(7);
    std::vector<float> input(19);
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = static_cast<float>(i) * 0.5f - 3.0f;
    written.write(input.data(), static_cast<int32_t>(input.size()));
    for (float x : input)
        ticked.tick(x);
    EXPECT_EQ(TickRamp(ticked, 20), TickRamp(written, 20));
}

TEST(MonoDelay, ResetSilencesAndKeepsTheLength)
{
    CSimpleMonoDelay line;
    line.setDelaySamples(5);
    TickRamp(line, 8);
    line.reset();
    EXPECT_EQ(5, line.getDelaySamples());
    EXPECT_EQ((std::vector<float>{0, 0, 0, 0, 0, 1}), TickRamp(line, 6));
}

TEST(MonoDelay, BlockFormsMatchTicks)
{
    CSimpleMonoDelay a, b, c;
    for (CSimpleMonoDelay* line : {&a, &b, &c})
        line->setDelaySamples(3);
    float in[8] = {1, 2, 3, 4, 5, 6, 7, 8}, out[8] = {};
    a.processBlock(in, out, 8);
    float inPlace[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    b.processBlockInPlace(inPlace, 8);
    const std::vector<float> expected = TickRamp(c, 8);
    EXPECT_EQ(expected, std::vector<float>(out, out + 8));
    EXPECT_EQ(expected, std::vector<float>(inPlace, inPlace + 8));
    // The per-sample hooks of the root stay empty.
    float x = 9.0f, y = 0.0f;
    a.processSample(&x, &y);
    EXPECT_EQ(0.0f, y);
}

TEST(MonoDelay, MsLengthsCarryOneExtraSample)
{
    struct Case
    {
        float rate, ms;
        int32_t samples, wholeMs;
    };
    const Case cases[] = {
        {44100.0f, 2.0f, 89, 2},    {48000.0f, 2.0f, 97, 2}, {96000.0f, 2.0f, 193, 2},
        {44100.0f, 10.0f, 442, 10}, {48000.0f, 1.5f, 73, 1}, {44100.0f, 0.0f, 1, 0},
    };
    for (const Case& c : cases)
    {
        CSimpleMonoDelay line;
        line.setSampleRate(c.rate);
        line.setDelayMs(c.ms);
        EXPECT_EQ(c.samples, line.getDelaySamples()) << c.rate << " " << c.ms;
        EXPECT_EQ(c.wholeMs, line.getDelayMs()) << c.rate << " " << c.ms;
    }
}

TEST(MonoDelay, RateChangesKeepTheRequestedTime)
{
    // Asked for in samples: scaled from the rate it was asked at.
    CSimpleMonoDelay line;
    line.setDelaySamples(88);
    line.setSampleRate(96000.0f);
    EXPECT_EQ(191, line.getDelaySamples());
    EXPECT_EQ(1, line.getDelayMs()); // 1.99 ms
    const float toggles[] = {44100.0f, 48000.0f, 44100.0f, 48000.0f, 96000.0f, 44100.0f};
    for (int round = 0; round < 10; ++round)
        for (float rate : toggles)
            line.setSampleRate(rate);
    EXPECT_EQ(88, line.getDelaySamples());

    // Asked for in ms: recomputed from the time.
    CSimpleMonoDelay timed;
    timed.setDelayMs(2.0f);
    for (int round = 0; round < 10; ++round)
        for (float rate : toggles)
        {
            timed.setSampleRate(rate);
            EXPECT_EQ(1 + MsToSamples(2.0f, rate), timed.getDelaySamples()) << rate;
        }
}

TEST(MonoDelay, UnusableRatesKeepTheLength)
{
    CSimpleMonoDelay line;
    line.setDelaySamples(50);
    for (float rate :
         {0.0f, -44100.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    {
        line.setSampleRate(rate);
        EXPECT_EQ(50, line.getDelaySamples()) << rate;
        line.getDelayMs(); // defined, whatever it answers
    }
    line.setSampleRate(88200.0f);
    EXPECT_EQ(100, line.getDelaySamples());

    // A length asked for while the rate was 0 is kept in samples from the next rate on.
    CSimpleMonoDelay late;
    late.setSampleRate(0.0f);
    late.setDelaySamples(30);
    EXPECT_EQ(INT32_MAX, late.getDelayMs()); // an infinite time saturates
    late.setSampleRate(48000.0f);
    EXPECT_EQ(30, late.getDelaySamples());
    late.setSampleRate(96000.0f);
    EXPECT_EQ(60, late.getDelaySamples());
}

// The number of frames an impulse on one channel takes through the delay (-1 if it never
// comes out within 1000 frames).
int ImpulseDelay(CSimpleStereoDelay& delay, int channel)
{
    delay.reset();
    std::vector<float> left(1000, 0.0f), right(1000, 0.0f);
    (channel == 0 ? left : right)[0] = 1.0f;
    float* pair[2] = {left.data(), right.data()};
    delay.processInPlace(pair, 1000);
    const std::vector<float>& out = channel == 0 ? left : right;
    const auto it = std::find(out.begin(), out.end(), 1.0f);
    return it == out.end() ? -1 : static_cast<int>(it - out.begin());
}

TEST(StereoDelay, MsLengthsHaveNoExtraSample)
{
    CSimpleStereoDelay delay;
    EXPECT_EQ(44100.0f, delay.getSampleRate());
    delay.setDelayMs(2.0f);
    EXPECT_EQ(88, delay.getDelaySamples());
    EXPECT_EQ(88, ImpulseDelay(delay, 1));

    // In any order of rate changes the 2 ms stay MsToSamples(2) samples.
    const float orders[][4] = {
        {48000.0f, 96000.0f, 44100.0f, 48000.0f},
        {96000.0f, 44100.0f, 96000.0f, 48000.0f},
        {44100.0f, 48000.0f, 44100.0f, 96000.0f},
    };
    for (const auto& order : orders)
        for (int round = 0; round < 5; ++round)
            for (float rate : order)
            {
                delay.setSampleRate(rate);
                EXPECT_EQ(rate, delay.getSampleRate());
                EXPECT_EQ(MsToSamples(2.0f, rate), delay.getDelaySamples()) << rate;
            }
    for (float rate : {96000.0f, 44100.0f, 48000.0f})
    {
        delay.setSampleRate(rate);
        EXPECT_EQ(MsToSamples(2.0f, rate), ImpulseDelay(delay, 0)) << rate;
        EXPECT_EQ(MsToSamples(2.0f, rate), ImpulseDelay(delay, 1)) << rate;
    }
}

TEST(StereoDelay, SampleLengthsScaleWithTheRate)
{
    // The limiter's bypass path: 221 samples at 44100 Hz, set in samples.
    CSimpleStereoDelay delay;
    delay.setDelaySamples(221);
    delay.setSampleRate(48000.0f);
    EXPECT_EQ(240, delay.getDelaySamples());
    delay.setSampleRate(44100.0f);
    EXPECT_EQ(221, delay.getDelaySamples());
}

TEST(StereoDelay, ChannelsRunTheirOwnRings)
{
    CSimpleStereoDelay delay;
    delay.setDelaySamples(2);
    float left[6] = {1, 2, 3, 4, 5, 6};
    float right[6] = {-1, -2, -3, -4, -5, -6};
    float* pair[2] = {left, right};
    delay.processInPlace(pair, 4);
    EXPECT_EQ((std::vector<float>{0, 0, 1, 2}), std::vector<float>(left, left + 4));
    EXPECT_EQ((std::vector<float>{0, 0, -1, -2}), std::vector<float>(right, right + 4));

    float l = 5.0f, r = -5.0f;
    delay.processStereo(&l, &r);
    EXPECT_EQ(3.0f, l);
    EXPECT_EQ(-3.0f, r);
    float outL = 0.0f, outR = 0.0f;
    const float inL = 6.0f, inR = -6.0f;
    delay.processStereo(&inL, &inR, &outL, &outR);
    EXPECT_EQ(4.0f, outL);
    EXPECT_EQ(-4.0f, outR);

    // write feeds both channels without output; reset silences both.
    float wl[2] = {7, 8}, wr[2] = {-7, -8};
    float* written[2] = {wl, wr};
    delay.write(written, 2);
    l = 0.0f;
    r = 0.0f;
    delay.processStereo(&l, &r);
    EXPECT_EQ(7.0f, l);
    EXPECT_EQ(-7.0f, r);
    delay.reset();
    l = 1.0f;
    r = 1.0f;
    delay.processStereo(&l, &r);
    EXPECT_EQ(0.0f, l);
    EXPECT_EQ(0.0f, r);

    delay.allocate(16);
    EXPECT_EQ(16, delay.channel(0).getCapacity());
    EXPECT_EQ(33, delay.channel(1).getAllocatedLength());
    EXPECT_EQ(2, delay.getDelaySamples());
}

} // namespace
