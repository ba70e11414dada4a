// Long runs with every parameter moved at random once per host block, applied in the audio
// thread between blocks as the host adapters apply host automation.

#include "tests/effect/product/brusko_test_support.h"

#include <gtest/gtest.h>

namespace
{

using namespace brusko_test;

struct StressOutcome
{
    int64_t frames = 0;
    int64_t unclean = 0;
    float largest = 0.0f;
};

template <typename Automate>
StressOutcome RunStress(CBrusko& product, int64_t frames, uint32_t seed, Automate automate)
{
    StressOutcome outcome;
    StressSignal signal(seed);
    std::mt19937 random(seed + 1);
    StereoBuffer in(512), out(512);
    for (int64_t done = 0; done < frames; done += 512)
    {
        automate(product, random, done / 512);
        signal.fill(in, done, 44100.0);
        RunBlock(product, in.channels, out.channels, 512);
        outcome.unclean += CountUncleanSamples(out);
        for (int32_t i = 0; i < 512; ++i)
            outcome.largest = std::max(outcome.largest, std::fabs(out.left[static_cast<size_t>(i)]));
        outcome.frames += 512;
    }
    float meter = 0.0f;
    product.getOutputStage().getPeakMagnitude(&meter);
    EXPECT_TRUE(std::isfinite(meter));
    return outcome;
}

TEST(BruskoStress, TenMinutesWithEveryParameterMovedEveryBlock)
{
    auto product = MakeProduct();
    const StressOutcome outcome =
        RunStress(*product, kTenMinutesAt44k1, 1, [](CBrusko& p, std::mt19937& random, int64_t) {
            AutomateEveryRow(p, random);
        });
    EXPECT_GE(outcome.frames, kTenMinutesAt44k1);
    EXPECT_EQ(0, outcome.unclean);
    EXPECT_TRUE(std::isfinite(outcome.largest));
}

// Every block resets the filters when the mode is written too; without it the cutoffs glide,
// the slopes switch under running audio and the peaks ring.
TEST(BruskoStress, TwoMinutesOfGlidesWithTheModeWrittenRarely)
{
    auto product = MakeProduct();
    const StressOutcome outcome =
        RunStress(*product, 2 * 60 * 44100, 2, [](CBrusko& p, std::mt19937& random, int64_t block) {
            std::uniform_real_distribution<float> unit(0.0f, 1.0f);
            for (int32_t row = 0; row < p.getParameterCount(); ++row)
                if (row != Tovrik::kRowFilterMode || block % 500 == 0)
                    Tovrik::SkewMap(p.getParameter(row), unit(random), nullptr);
        });
    EXPECT_EQ(0, outcome.unclean);
    EXPECT_TRUE(std::isfinite(outcome.largest));
}

} // namespace
