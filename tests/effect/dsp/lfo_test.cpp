#include "effect/dsp/lfo.h"

#include "tests/effect/dsp/unusable_rates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace DSP::Generators;

const double kPi = 3.141592653589793;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// An LFO locked to division d at 120 beats per minute and 44100 Hz.
std::unique_ptr<LFO> Locked(int32_t division)
{
    auto lfo = std::make_unique<LFO>();
    lfo->setSampleRate(44100.0);
    lfo->setTempo(120.0);
    lfo->syncDivision = division;
    lfo->recalculateRate();
    return lfo;
}

TEST(LFO, ConstructionState)
{
    LFO lfo;
    EXPECT_EQ(0, lfo.getWaveform());
    EXPECT_EQ(44100.0, lfo.getSampleRate());
    EXPECT_EQ(10.0, lfo.getRate());
    EXPECT_EQ(10.0, lfo.getTempo());
    EXPECT_EQ(0, lfo.syncDivision);
    ASSERT_NE(nullptr, dynamic_cast<CSineOSC*>(lfo.getGenerator()));
    EXPECT_EQ(10.0, lfo.getGenerator()->getFrequency());
    EXPECT_EQ(44100.0, lfo.getGenerator()->getSampleRate());

    // The product's set-up: sine at 1 Hz, free running.
    lfo.setSampleRate(48000.0);
    lfo.setWaveform(0);
    lfo.setRate(1.0);
    lfo.syncDivision = 0;
    lfo.recalculateRate();
    EXPECT_EQ(1.0, lfo.getGenerator()->getFrequency());
    EXPECT_EQ(48000.0, lfo.getGenerator()->getSampleRate());
}

TEST(LFO, RatesOfEveryDivisionAt120Bpm)
{
    // Beats per second 2 times the note value's multiplier; triplets x 1.5 and dotted x 2/3
    // in single precision.
    const double straight[8] = {0.125, 2.0 / 12.0, 0.25, 0.5, 1.0, 2.0, 4.0, 8.0};
    for (int32_t d = 1; d <= 24; ++d)
    {
        const double base = straight[(d - 1) % 8];
        double expected = base;
        if (d >= 9 && d <= 16)
            expected = static_cast<float>(base) * 1.5f;
        if (d >= 17)
            expected = static_cast<float>(base) * 0.6666667f;
        std::unique_ptr<LFO> lfo = Locked(d);
        EXPECT_EQ(expected, lfo->getRate()) << d;
        EXPECT_EQ(expected, lfo->getGenerator()->getFrequency()) << d;
    }
    EXPECT_EQ(2.0, Locked(6)->getRate());
    EXPECT_EQ(3.0, Locked(14)->getRate());
    EXPECT_EQ(1.3333334f, Locked(22)->getRate());
    EXPECT_EQ(0.125, Locked(1)->getRate());
    EXPECT_EQ(8.0, Locked(8)->getRate());
}

TEST(LFO, CycleLengthsOfEveryDivision)
{
    std::unique_ptr<LFO> lfo = Locked(6);
    const double beats[8] = {16, 12, 8, 4, 2, 1, 0.5, 0.25};
    for (int32_t d = 1; d <= 24; ++d)
    {
        double beat = 22050.0;
        if (d >= 9 && d <= 16)
            beat = 14700.0;
        if (d >= 17)
            beat = 33075.0;
        const double length = lfo->beatLengthSamples(d);
        EXPECT_EQ(beat * beats[(d - 1) % 8], length) << d;
        // One cycle of the division's rate spans its length.
        EXPECT_NEAR(44100.0, Locked(d)->getRate() * length, 0.01) << d;
    }
    EXPECT_EQ(352800.0, lfo->beatLengthSamples(1));
    EXPECT_EQ(88200.0, lfo->beatLengthSamples(4));
    EXPECT_EQ(22050.0, lfo->beatLengthSamples(6));
    EXPECT_EQ(5512.5, lfo->beatLengthSamples(8));
    EXPECT_EQ(14700.0, lfo->beatLengthSamples(14));
    EXPECT_EQ(33075.0, lfo->beatLengthSamples(22));
    // Divisions outside the table are the nearest of it.
    EXPECT_EQ(lfo->beatLengthSamples(1), lfo->beatLengthSamples(0));
    EXPECT_EQ(lfo->beatLengthSamples(1), lfo->beatLengthSamples(-7));
    EXPECT_EQ(lfo->beatLengthSamples(24), lfo->beatLengthSamples(25));
    EXPECT_EQ(lfo->beatLengthSamples(24), lfo->beatLengthSamples(INT32_MAX));
}

TEST(LFO, SongPositionRestartsHalfACycleIn)
{
    std::unique_ptr<LFO> lfo = Locked(6);
    lfo->setSongPosition(0, 33075.0);
    EXPECT_EQ(0.5, lfo->getSyncPhase());
    EXPECT_EQ(0.5, lfo->phaseAtPosition(33075.0));
    const float first = lfo->tick();
    EXPECT_EQ(0.0, lfo->getSyncPhase());
    EXPECT_NEAR(-std::sin(2.0 * kPi * 2.0 / 44100.0), first, 1e-6);

    // The restart happens once per song position: the LFO then runs on.
    CSineOSC reference;
    reference.setFrequency(2.0);
    reference.setPhase(0.5);
    reference.tickFloat();
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(reference.tickFloat(), lfo->tick()) << i;
}

TEST(LFO, RestartWaitsForTheOffset)
{
    std::unique_ptr<LFO> lfo = Locked(6);
    lfo->setRate(2.0);
    std::vector<float> before;
    lfo->setSongPosition(3, 0.0); // phase of position 3
    for (int i = 0; i < 3; ++i)
        before.push_back(lfo->tick());
    // Ticks 1..3 continue the running sine; tick 4 restarts it.
    CSineOSC running;
    running.setFrequency(2.0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(running.tickFloat(), before[i]) << i;
    CSineOSC restarted;
    restarted.setFrequency(2.0);
    restarted.setPhase(3.0 / 22050.0);
    EXPECT_EQ(restarted.tickFloat(), lfo->tick());

    // Free running, a song position only clears the phase; nothing restarts.
    LFO free;
    free.setRate(5.0);
    free.setSongPosition(0, 12345.0);
    EXPECT_EQ(0.0, free.getSyncPhase());
    EXPECT_EQ(0.0, free.phaseAtPosition(12345.0));
    CSineOSC plain;
    plain.setFrequency(5.0);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(plain.tickFloat(), free.tick());
}

TEST(LFO, BlocksRestartLikeTicks)
{
    std::unique_ptr<LFO> ticked = Locked(7), filled = Locked(7), doubled = Locked(7);
    for (LFO* lfo : {ticked.get(), filled.get(), doubled.get()})
        lfo->setSongPosition(5, 1000.0);
    std::vector<float> block(64);
    filled->fillFloatBlock(block.data(), 64);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(ticked->tick(), block[i]) << i;

    std::vector<double> doubles(64);
    doubled->fillDoubleBlock(doubles.data(), 64);
    CSineOSC reference;
    reference.setFrequency(4.0);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(reference.tickDouble(), doubles[i]) << i;
    reference.reset(); // the restart resets the double path to phase 0
    for (int i = 5; i < 64; ++i)
        EXPECT_EQ(reference.tickDouble(), doubles[i]) << i;
    EXPECT_EQ(reference.tickDouble(), doubled->tickDoubleNoSync());
}

TEST(LFO, ShiftIsAppliedAtRestartAndAtOnce)
{
    std::unique_ptr<LFO> lfo = Locked(6);
    lfo->setShift(0.25f);
    EXPECT_EQ(0.25, lfo->getGenerator()->getPhaseOffset());
    lfo->setSongPosition(0, 0.0);
    const float first = lfo->tick();
    EXPECT_NEAR(std::sin(2.0 * kPi * (0.25 + 2.0 / 44100.0)), first, 1e-6);

    // The editor's drawing: one cycle across the width, starting at the shift.
    LFO drawing;
    drawing.setSampleRate(200.0);
    drawing.setRate(1.0);
    drawing.setWaveform(1);
    drawing.recalculateRate();
    drawing.restart();
    drawing.setShift(0.0f);
    drawing.setShift(0.5f);
    CTriangleOSC reference;
    reference.setSampleRate(200.0);
    reference.setFrequency(1.0);
    reference.setPhase(0.5);
    for (int i = 0; i < 200; ++i)
        EXPECT_NEAR(reference.tickFloat(), drawing.tick(), 1e-5) << i;
}

TEST(LFO, WaveformSelectsTheGenerator)
{
    LFO lfo;
    lfo.setRate(3.0);
    lfo.setShift(0.1f);
    lfo.setWaveform(1);
    EXPECT_NE(nullptr, dynamic_cast<CTriangleOSC*>(lfo.getGenerator()));
    EXPECT_EQ(3.0, lfo.getGenerator()->getFrequency());
    EXPECT_FLOAT_EQ(0.1f, static_cast<float>(lfo.getGenerator()->getPhaseOffset()));
    lfo.setWaveform(2);
    EXPECT_NE(nullptr, dynamic_cast<CSawOSC*>(lfo.getGenerator()));
    lfo.setWaveform(3);
    EXPECT_NE(nullptr, dynamic_cast<CDoubleSineOSC*>(lfo.getGenerator()));
    lfo.setWaveform(4);
    EXPECT_NE(nullptr, dynamic_cast<CDoubleAbsSineOSC*>(lfo.getGenerator()));
    EXPECT_EQ(4, lfo.getWaveform());

    lfo.setWaveform(7);
    EXPECT_EQ(0, lfo.getWaveform());
    EXPECT_NE(nullptr, dynamic_cast<CSineOSC*>(lfo.getGenerator()));
    // The same shape again changes nothing: the sine runs on.
    lfo.tick();
    lfo.tick();
    const std::vector<float> expected = [&]
    {
        CSineOSC s;
        s.setFrequency(3.0);
        s.setPhaseOffset(0.1);
        std::vector<float> v(5);
        s.fillFloat(v.data(), 5);
        return v;
    }();
    lfo.setWaveform(0);
    EXPECT_NEAR(expected[2], lfo.tick(), 1e-7);

    // A new generator starts from its construction state, not restarted.
    lfo.setWaveform(2);
    CSawOSC saw;
    saw.setFrequency(3.0);
    saw.setPhaseOffset(0.1);
    EXPECT_EQ(saw.tickFloat(), lfo.tick());
}

TEST(LFO, TempoChanges)
{
    LFO lfo;
    lfo.setRate(4.0);
    lfo.setTempo(140.0); // free running: only stored
    EXPECT_EQ(140.0, lfo.getTempo());
    EXPECT_EQ(4.0, lfo.getGenerator()->getFrequency());

    lfo.syncDivision = 6;
    lfo.recalculateRate();
    EXPECT_DOUBLE_EQ(140.0 / 60.0, lfo.getGenerator()->getFrequency());
    lfo.setTempo(90.0);
    EXPECT_DOUBLE_EQ(1.5, lfo.getGenerator()->getFrequency());
    lfo.getGenerator()->setFrequency(0.5);
    lfo.setTempo(90.0); // unchanged: nothing happens
    EXPECT_EQ(0.5, lfo.getGenerator()->getFrequency());

    // Back to free running keeps the last computed rate.
    lfo.setFreeRunning();
    EXPECT_EQ(0, lfo.syncDivision);
    EXPECT_DOUBLE_EQ(1.5, lfo.getRate());
    EXPECT_DOUBLE_EQ(1.5, lfo.getGenerator()->getFrequency());
}

TEST(LFO, UnusableTemposCountAs120)
{
    for (double tempo : {0.0, -30.0, kNaN, kInf, -kInf})
    {
        std::unique_ptr<LFO> lfo = Locked(6);
        lfo->setTempo(77.0);
        lfo->setTempo(tempo);
        EXPECT_EQ(120.0, lfo->getTempo()) << tempo;
        EXPECT_EQ(2.0, lfo->getRate()) << tempo;
        EXPECT_EQ(22050.0, lfo->beatLengthSamples(6)) << tempo;
        lfo->setSongPosition(0, 33075.0);
        EXPECT_EQ(0.5, lfo->getSyncPhase()) << tempo;
    }
}

TEST(LFO, UnusableSampleRatesAndRatesAreIgnored)
{
    // A sample rate that is not a positive finite number, or a rate that is NaN or minus
    // infinity, leaves the LFO and its generator as they were, for every shape and for a shape
    // chosen afterwards. (Plus infinity stays a rate: the generator limits it.)
    auto same = [](LFO& a, LFO& b)
    {
        std::vector<float> x(2000), y(2000);
        a.fillFloatBlock(x.data(), 2000);
        b.fillFloatBlock(y.data(), 2000);
        return x == y;
    };
    for (int32_t shape = 0; shape <= 4; ++shape)
        for (const ratetest::Unusable& c : ratetest::kUnusable)
        {
            LFO lfo, reference;
            for (LFO* l : {&lfo, &reference})
            {
                l->setWaveform(shape);
                l->setSampleRate(48000.0);
                l->setRate(3.0);
            }
            if (c.sampleRate)
                lfo.setSampleRate(c.value);
            else
                lfo.setRate(c.value);
            const std::string name = c.name();
            EXPECT_EQ(48000.0, lfo.getSampleRate()) << shape << " " << name;
            EXPECT_EQ(3.0, lfo.getRate()) << shape << " " << name;
            EXPECT_TRUE(same(reference, lfo)) << shape << " " << name;
            lfo.setWaveform((shape + 1) % 5);
            reference.setWaveform((shape + 1) % 5);
            EXPECT_TRUE(same(reference, lfo)) << shape << " then the next shape, " << name;
        }
}

TEST(LFO, ExtremeTemposAndPositionsStayDefined)
{
    // A tempo so slow that a cycle has more samples than any integer: the length saturates.
    std::unique_ptr<LFO> slow = Locked(1);
    slow->setTempo(1e-300);
    EXPECT_TRUE(std::isinf(slow->beatLengthSamples(9)));
    slow->setSongPosition(0, 1e6);
    EXPECT_GE(slow->getSyncPhase(), 0.0);
    EXPECT_LT(slow->getSyncPhase(), 1e-9);
    slow->tick();

    // A tempo so fast that the rate leaves single precision.
    std::unique_ptr<LFO> fast = Locked(12);
    fast->setTempo(1e300);
    EXPECT_TRUE(std::isinf(fast->getRate()));
    EXPECT_EQ(22040.0, fast->getGenerator()->getFrequency());
    fast->setSongPosition(0, 1e6);
    EXPECT_EQ(0.0, fast->getSyncPhase()); // cycles of a single sample
    fast->tick();

    // Song positions beyond 2^31 samples keep their place in the cycle.
    std::unique_ptr<LFO> lfo = Locked(6);
    const double late = 3.0e9 + 11025.0 - std::fmod(3.0e9, 22050.0);
    lfo->setSongPosition(0, late);
    EXPECT_EQ(0.5, lfo->getSyncPhase());
    lfo->setSongPosition(100, 1e30); // saturates, still a phase
    EXPECT_GE(lfo->getSyncPhase(), 0.0);
    EXPECT_LT(lfo->getSyncPhase(), 1.0);
    lfo->setSongPosition(0, kNaN);
    EXPECT_EQ(0.0, lfo->getSyncPhase());

    // Positions before the song start (a count-in) land inside the cycle.
    lfo->setSongPosition(0, -11025.0);
    EXPECT_EQ(0.5, lfo->getSyncPhase());
    EXPECT_EQ(22049.0 / 22050.0, lfo->phaseAtPosition(-1.0));
}

TEST(LFO, DivisionsOutsideTheTableAreClamped)
{
    std::unique_ptr<LFO> high = Locked(30);
    EXPECT_EQ(Locked(24)->getRate(), high->getRate());
    high->setSongPosition(0, 10000.0);
    EXPECT_EQ(Locked(24)->phaseAtPosition(10000.0), high->getSyncPhase());
    std::unique_ptr<LFO> low = Locked(-3);
    EXPECT_EQ(0.125, low->getRate());
}

TEST(LFO, CountdownKeepsFallingSafely)
{
    // Far more ticks than the scheduled offset: no second restart.
    std::unique_ptr<LFO> lfo = Locked(8);
    lfo->setSongPosition(0, 0.0);
    std::vector<float> block(4096);
    for (int i = 0; i < 200; ++i)
        lfo->fillFloatBlock(block.data(), 4096);
    CSineOSC reference;
    reference.setFrequency(8.0);
    std::vector<float> expected(4096);
    for (int i = 0; i < 200; ++i)
        reference.fillFloat(expected.data(), 4096);
    EXPECT_EQ(expected, block);
}

TEST(LFO, WithoutAGeneratorEverythingIsSilent)
{
    std::unique_ptr<LFO> lfo = Locked(6);
    lfo->setSongPosition(2, 0.0);
    lfo->releaseGenerator();
    EXPECT_EQ(nullptr, lfo->getGenerator());
    std::vector<float> block(8, 5.0f);
    lfo->fillFloatBlock(block.data(), 8);
    EXPECT_EQ(std::vector<float>(8, 0.0f), block);
    std::vector<double> doubles(8, 5.0);
    lfo->fillDoubleBlock(doubles.data(), 8);
    EXPECT_EQ(std::vector<double>(8, 0.0), doubles);
    EXPECT_EQ(0.0, lfo->tickDoubleNoSync());
    lfo->setRate(1.0);
    lfo->setShift(0.5f);
    lfo->setSampleRate(48000.0);
    lfo->restart();
    lfo->setWaveform(0); // the recorded shape: stays absent
    EXPECT_EQ(nullptr, lfo->getGenerator());

    // Blocks did not move the countdown; the tick does: the restart comes at the third tick
    // after a generator is back.
    EXPECT_EQ(0.0f, lfo->tick());
    lfo->setWaveform(2);
    ASSERT_NE(nullptr, lfo->getGenerator());
    lfo->tick();
    const float restartTick = lfo->tick();
    CSawOSC reference;
    reference.setSampleRate(48000.0);
    reference.setFrequency(2.0);
    reference.setPhase(2.0 / 22050.0); // the phase of the position when it was given
    reference.setPhaseOffset(0.5);
    EXPECT_EQ(reference.tickFloat(), restartTick);
}

} // namespace
