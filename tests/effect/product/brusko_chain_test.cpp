// The processing chain on the audio thread: whatever its settings do (both modes, every slope,
// resonance, modulated and gliding cutoffs, the effects around the filters), it allocates nothing;
// and a resonance turned back down ends as peaks that pass the signal unchanged.

#include "tests/effect/product/brusko_test_support.h"
#include "tests/support/counting_allocator.h"

#include <gtest/gtest.h>

#include <random>

namespace
{

using namespace brusko_test;
using namespace Tovrik;

TEST(BruskoChain, AllocatesNothingWhileItRuns)
{
    struct Setting
    {
        float mode;
        float slope;
        float resonance;
        float envelope;
        float lfo;
        float drive;
    };
    const Setting settings[] = {
        {0.0f, 2.0f, 0.0f, 0.0f, 0.0f, 0.0f},  {0.0f, 3.0f, 0.6f, 0.0f, 0.0f, 0.0f},
        {0.0f, 4.0f, 0.9f, 0.8f, 0.0f, 0.3f},  {1.0f, 4.0f, 0.3f, 0.0f, 0.7f, 0.0f},
        {1.0f, 1.0f, 0.0f, -0.5f, 0.4f, 0.6f},
    };
    std::mt19937 random(21);
    std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
    for (const Setting& s : settings)
    {
        auto product = MakeProduct();
        SetRow(*product, kRowFilterMode, s.mode);
        SetRow(*product, kRowLowPassSlope, s.slope);
        SetRow(*product, kRowHighPassSlope, s.slope);
        SetRow(*product, kRowLowPassQ, s.resonance);
        SetRow(*product, kRowHighPassQ, s.resonance);
        SetRow(*product, kRowLpStrength, s.envelope);
        SetRow(*product, kRowHpStrengthLfo, s.lfo);
        SetRow(*product, kRowDistLevel, s.drive);
        SetRow(*product, kRowRateReduceLevel, s.drive > 0.0f ? 0.5f : 1.0f);
        SetRow(*product, kRowRingModStrength, s.lfo);
        product->reset();
        StereoBuffer block(512), out(512);
        // The first blocks may design the filters the cutoffs glide through; the count starts
        // with the first block and covers all of them.
        testsupport::AllocationScope scope;
        for (int32_t b = 0; b < 200; ++b)
        {
            for (int32_t i = 0; i < 512; ++i)
            {
                block.left[static_cast<size_t>(i)] = noise(random);
                block.right[static_cast<size_t>(i)] = noise(random);
            }
            // The host moves the cutoffs now and then; the filters glide after them.
            if (b % 20 == 0)
            {
                SetRow(*product, kRowLowPassFreq, 300.0f + 50.0f * static_cast<float>(b));
                SetRow(*product, kRowHighPassFreq, 20.0f + 10.0f * static_cast<float>(b));
            }
            RunBlock(*product, block.channels, out.channels, 512);
        }
        EXPECT_EQ(0, scope.allocations()) << "mode " << s.mode << ", slope " << s.slope;
    }
}

// The smoothed resonance falls towards 0 by a tenth per block; once its gain no longer moves
// the peak's coefficients off a unit filter, the peaks pass the cascades' input bit for bit.
TEST(BruskoChain, AResonanceTurnedDownEndsAsUnitPeaks)
{
    auto product = MakeProduct();
    SetRow(*product, kRowLowPassFreq, 2000.0f);
    SetRow(*product, kRowLowPassQ, 0.8f);
    SetRow(*product, kRowHighPassQ, 0.8f);
    product->reset();
    StereoBuffer block(512), out(512);
    FillSine(block, 440.0, 44100.0, 0.5f);
    for (int32_t b = 0; b < 20; ++b)
        RunBlock(*product, block.channels, out.channels, 512);
    EXPECT_FALSE(product->getLowPassPeak().isUnity());
    SetRow(*product, kRowLowPassQ, 0.0f);
    SetRow(*product, kRowHighPassQ, 0.0f);
    // Two seconds.
    for (int32_t b = 0; b < 172; ++b)
        RunBlock(*product, block.channels, out.channels, 512);
    EXPECT_TRUE(product->getLowPassPeak().isUnity());
    EXPECT_TRUE(product->getHighPassPeak().isUnity());
}

} // namespace
