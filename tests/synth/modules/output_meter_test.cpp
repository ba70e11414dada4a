// The output module and the level meter: windows, levels, steps, and what reaches the
// displays the editors read.

#include "synth/modules/mod_output.h"
#include "synth/modules/mod_vu_meter.h"
#include "tests/synth/support/module_rig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

using namespace OSVEL;
using synthtest::ModuleRig;
using synthtest::SourceModule;

TEST(ModOutput, ReadsItsInputsBuffersAndDropsEvents)
{
    ModuleRig rig(32);
    auto output = rig.Make<CModOutput>("Output", 10);
    auto left = rig.Make<SourceModule>("L", 0);
    // An input with no source reads the rig's shared silent buffer, so Right() gives a readable
    // buffer before anything is connected.
    EXPECT_EQ(rig.m_pSilentBuffer, output->Right());
    ConnectByName(left.get(), "Signal", output.get(), "InputL");
    // The module hands out the source's own buffer, not a copy of it.
    EXPECT_EQ(left->signal, output->Left());
    left->SendSignal(3, kActivityRunning);
    output->ScheduleEvent(4, kActivityIdle, 1, 1.0f, 1);
    // Neither the signal's change of activity nor the direct event is queued, and neither wakes
    // the module.
    EXPECT_EQ(0, output->eventCount);
    EXPECT_FALSE(output->active);
}

// A meter with a scripted source on each input. The rig is declared first and so destroyed last,
// after the modules made from it.
struct MeterRig
{
    explicit MeterRig(float rate = 44100.0f)
        : rig(128, rate), meter(rig.Make<CModVUMeter>("VUMeter", 15)), left(rig.Make<SourceModule>("L", 0)),
          right(rig.Make<SourceModule>("R", 0))
    {
        ConnectByName(left.get(), "Signal", meter.get(), "InputL");
        ConnectByName(right.get(), "Signal", meter.get(), "InputR");
    }
    // Renders frames samples of sine waves with the given peaks, block by block.
    void Sine(float peakL, float peakR, int32_t frames)
    {
        // Whole blocks are rendered, so frames is rounded up to a multiple of 128: 4410 becomes
        // 4480.
        for (int32_t done = 0; done < frames; done += 128)
        {
            for (int32_t k = 0; k < 128; ++k)
            {
                // The phase runs on from call to call, so a change of peak brings no jump in the
                // wave's angle. The sine is near 500 Hz, about 50 cycles in a window of 4410
                // samples, enough for samples to fall close to its peak.
                const float phase = static_cast<float>(phase_++) * 0.0712f;
                left->signal[k] = peakL * std::sin(phase);
                right->signal[k] = peakR * std::sin(phase);
            }
            meter->RunStep(0, 64);
            meter->RunStep(64, 64);
        }
    }
    void Run(int32_t time, int32_t activityL, int32_t activityR)
    {
        left->SendSignal(time, activityL);
        right->SendSignal(time, activityR);
    }
    // Levels stored since the last look.
    std::vector<float> Reported(DisplayValue& display, uint32_t& seen)
    {
        std::vector<float> values;
        float value;
        // At most one value comes back, the latest, however many were stored since. The caller's
        // serial moves on, so a second look without a new store finds nothing.
        if (display.TakeIfNewer(&seen, &value))
            values.push_back(value);
        return values;
    }

    ModuleRig rig;
    std::unique_ptr<CModVUMeter> meter;
    std::unique_ptr<SourceModule> left, right;
    int64_t phase_ = 0;
};

TEST(ModVUMeter, TheWindowIsATenthOfASecond)
{
    // At 1 Hz a tenth of a second is less than a sample, and the window is held at 1.
    const std::pair<float, int32_t> rates[] = {
        {44100.0f, 4410}, {48000.0f, 4800}, {96000.0f, 9600}, {1.0f, 1}};
    for (const auto& [rate, window] : rates)
    {
        MeterRig m(rate);
        EXPECT_EQ(window, m.meter->window) << rate;
        EXPECT_EQ(window, m.meter->countdown) << rate;
        // No real step is -1, so the first window is reported whatever its level.
        EXPECT_EQ(-1, m.meter->shownStepL);
    }
}

TEST(ModVUMeter, WindowsShorterThanASubBlockAreReportedInTurn)
{
    // 100 Hz: windows of 10 samples, twelve of them end inside one block of 128.
    MeterRig m(100.0f);
    uint32_t seen = 0;
    m.Run(0, kActivityRunning, kActivityRunning);
    m.left->Fill(0.0f);
    m.left->Fill(1.0f, 0, 64);
    m.meter->RunStep(0, 128);
    // Twelve windows use 120 samples and the remaining 8 belong to the next one, which leaves 2 to
    // go. The first seven windows touch the loud half, samples 0 to 63; the last five are silent.
    EXPECT_EQ(10 - 128 % 10, m.meter->countdown);
    float level;
    ASSERT_TRUE(m.rig.m_Displays.outputLevelL.TakeIfNewer(&seen, &level));
    EXPECT_EQ(0.0f, level);                                // the last full window was silent
    EXPECT_EQ(2u, m.rig.m_Displays.outputLevelL.Serial()); // loud, then silent
}

TEST(ModVUMeter, PeaksBecomeLevelsInElevenSteps)
{
    struct Case
    {
        float peak;
        float level;
        int32_t step;
    };
    // The level is (dB + 38) / 40: a peak of 1 is 0 dB and gives 0.95, a peak of 0.1 is -20 dB and
    // gives 0.45. A peak of 0.0005, near -66 dB, falls below the scale, and 2 and 4 lie above it.
    const Case cases[] = {
        {1.0f, 0.95f, 10}, {0.1f, 0.45f, 4}, {0.0005f, 0.0f, 0}, {4.0f, 1.0f, 10}, {2.0f, 1.0f, 10},
    };
    for (const Case& c : cases)
    {
        // Above 1 (+2 dB) and below 0 (-38 dB) the meter shows its ends.
        EXPECT_NEAR(c.level, std::min(std::max(CModVUMeter::LevelOf(c.peak), 0.0f), 1.0f), 1e-5f) << c.peak;
        MeterRig m;
        m.Run(0, kActivityRunning, kActivityRunning);
        m.Sine(c.peak, c.peak, 4480); // one window and a little
        EXPECT_EQ(c.step, m.meter->shownStepL) << c.peak;
        EXPECT_EQ(c.step, m.meter->shownStepR) << c.peak;
        // The tolerance is wider than for LevelOf alone, because the samples of a sine may just
        // miss its peak.
        EXPECT_NEAR(c.level, m.rig.m_Displays.outputLevelL.Load(), 2e-3f) << c.peak;
        EXPECT_NEAR(c.level, m.rig.m_Displays.outputLevelR.Load(), 2e-3f) << c.peak;
    }
}

TEST(ModVUMeter, OnlyAChangedStepIsReported)
{
    MeterRig m;
    uint32_t seenL = 0, seenR = 0;
    m.Run(0, kActivityRunning, kActivityRunning);
    m.Sine(1.0f, 0.1f, 4480);
    EXPECT_EQ(1u, m.Reported(m.rig.m_Displays.outputLevelL, seenL).size());
    EXPECT_EQ(1u, m.Reported(m.rig.m_Displays.outputLevelR, seenR).size());
    // A little quieter, the same step: nothing new for either meter.
    m.Sine(0.95f, 0.09f, 4 * 4410);
    // The levels did move, from 0.95 to about 0.939 and from 0.45 to about 0.427, but stayed
    // within steps 10 and 4.
    EXPECT_TRUE(m.Reported(m.rig.m_Displays.outputLevelL, seenL).empty());
    EXPECT_TRUE(m.Reported(m.rig.m_Displays.outputLevelR, seenR).empty());
    // Louder on the right: a new step there only.
    m.Sine(0.95f, 0.5f, 4410);
    EXPECT_TRUE(m.Reported(m.rig.m_Displays.outputLevelL, seenL).empty());
    const std::vector<float> right = m.Reported(m.rig.m_Displays.outputLevelR, seenR);
    // Exactly one window ends during this last stretch, at sample 26460 of the 26624 rendered, so
    // one new level is due.
    ASSERT_EQ(1u, right.size());
    EXPECT_NEAR(CModVUMeter::LevelOf(0.5f), right[0], 2e-3f);
}

TEST(ModVUMeter, BothInputsRestingDropTheLevelsAtOnce)
{
    MeterRig m;
    m.Run(0, kActivityRunning, kActivityRunning);
    m.Sine(1.0f, 1.0f, 4480);
    EXPECT_EQ(10, m.meter->shownStepL);
    m.Run(30, kActivityIdle, kActivityRunning); // one still runs
    m.meter->RunStep(0, 128);
    EXPECT_EQ(10, m.meter->shownStepL);
    m.Run(40, kActivityIdle, kActivityIdle);
    m.meter->RunStep(0, 128);
    // The drop came within 128 samples, without waiting for the window of 4410 to end.
    EXPECT_EQ(0, m.meter->shownStepL);
    EXPECT_EQ(0, m.meter->shownStepR);
    EXPECT_EQ(0.0f, m.rig.m_Displays.outputLevelL.Load());
    EXPECT_EQ(0.0f, m.rig.m_Displays.outputLevelR.Load());
    // Nothing is measured while they rest.
    m.left->Fill(1.0f);
    // These 40 blocks are 5120 samples, longer than a window, so a meter still measuring would
    // have reported the full-scale input.
    for (int i = 0; i < 40; ++i)
        m.meter->RunStep(0, 128);
    EXPECT_EQ(0, m.meter->shownStepL);
    EXPECT_EQ(0.0f, m.meter->peakL);
}

} // namespace
