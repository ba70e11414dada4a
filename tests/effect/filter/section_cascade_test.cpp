#include "effect/filter/section_cascade.h"

#include "effect/filter/filter_designer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

using namespace DSP;

// Writes a designer's sections into a cascade's targets and refreshes its copies.
void Load(SectionCascade& c, int32_t type, int32_t order, double frequency)
{
    FilterDesigner d;
    d.setType(type);
    d.setOrder(order);
    d.setFrequency(frequency);
    c.setSectionCountForOrder(order);
    d.design(c.targetB0(), c.targetB1(), c.targetB2(), c.targetA1(), c.targetA2());
    SectionCascade::copyDesign(c, c);
}

// The impulse response of the target coefficients, one plain direct-form I recursion per
// section, as a reference for the runs.
std::vector<double> ReferenceImpulse(const SectionCascade& c, int n)
{
    std::vector<double> signal(n, 0.0);
    signal[0] = 1.0;
    for (int k = 0; k < c.getSectionCount(); ++k)
    {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (int i = 0; i < n; ++i)
        {
            const double x = signal[i];
            const double y = c.targetB0()[k] * x + c.targetB1()[k] * x1 + c.targetB2()[k] * x2 -
                             c.targetA1()[k] * y1 - c.targetA2()[k] * y2;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            signal[i] = y;
        }
    }
    return signal;
}

TEST(SectionCascade, NewCascadeHoldsFourPassThroughSections)
{
    SectionCascade c;
    EXPECT_EQ(4, c.getCapacity());
    EXPECT_EQ(4, c.getSectionCount());
    EXPECT_TRUE(c.getJump());
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ(1.0, c.targetB0()[k]);
        EXPECT_EQ(0.0, c.targetA1()[k]);
        EXPECT_EQ(0.0, c.runningB0()[k]);
        EXPECT_EQ(1.0f, c.targetB0Float()[k]);
    }
    EXPECT_NEAR(0.5, c.runGliding(0.5), 1e-18);
    EXPECT_FALSE(c.getJump());
}

TEST(SectionCascade, JumpTakesTheTargetsAtTheFirstSample)
{
    SectionCascade c;
    Load(c, LowPass, 8, 1500.0);
    const std::vector<double> reference = ReferenceImpulse(c, 64);
    for (int i = 0; i < 64; ++i)
        EXPECT_NEAR(reference[i], c.runGliding(i == 0 ? 1.0 : 0.0), 1e-15) << i;
    for (int k = 0; k < c.getSectionCount(); ++k)
        EXPECT_NEAR(c.targetA1()[k], c.runningA1()[k], 1e-15);
}

TEST(SectionCascade, CoefficientsGlideEverySampleAlsoOnceSettled)
{
    SectionCascade c;
    Load(c, LowPass, 4, 1000.0);
    c.runGliding(0.0);
    const double from = c.runningA1()[0];
    Load(c, LowPass, 4, 4000.0);
    const double to = c.targetA1()[0];

    // One step covers 0.004 of the distance (plus the 1e-19 offset) ...
    c.runGliding(0.0);
    EXPECT_EQ(from + ((to - from) * 0.004 + 1e-19), c.runningA1()[0]);
    // ... about 63 % after 250 samples ...
    for (int i = 1; i < 250; ++i)
        c.runGliding(0.0);
    EXPECT_NEAR(1.0 - std::pow(0.996, 250), (c.runningA1()[0] - from) / (to - from), 1e-12);

    // ... and a settled coefficient keeps taking the offset step: a pass-through section's
    // zero coefficients become 1e-19 after one glided sample.
    SectionCascade settled;
    settled.runGliding(0.0);
    EXPECT_EQ(0.0, settled.runningB1()[0]);
    settled.runGliding(0.0);
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ(1e-19, settled.runningA1()[k]);
        EXPECT_EQ(1e-19, settled.runningA2()[k]);
        EXPECT_EQ(1e-19, settled.runningB1()[k]);
        EXPECT_EQ(1e-19, settled.runningB2()[k]);
        EXPECT_EQ(1.0, settled.runningB0()[k]);
    }
}

TEST(SectionCascade, ClearStateAndPassThrough)
{
    SectionCascade c;
    Load(c, HighPass, 3, 500.0);
    for (int i = 0; i < 10; ++i)
        c.runGliding(1.0);
    const double b0 = c.targetB0()[0];
    c.clearState();
    EXPECT_TRUE(c.getJump());
    EXPECT_EQ(0.0, c.runningB0()[0]);
    EXPECT_EQ(b0, c.targetB0()[0]);
    // Cleared state: the impulse response starts again from rest.
    const std::vector<double> reference = ReferenceImpulse(c, 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(reference[i], c.runGliding(i == 0 ? 1.0 : 0.0), 1e-15);

    c.makePassThrough();
    EXPECT_EQ(1.0, c.targetB0()[1]);
    EXPECT_EQ(0.0, c.targetA2()[0]);
    EXPECT_EQ(0.0, c.runningA1()[0]);
    EXPECT_TRUE(c.getJump());
}

TEST(SectionCascade, SectionCountsAndCopies)
{
    SectionCascade c;
    c.setSectionCountForOrder(3);
    EXPECT_EQ(2, c.getSectionCount());
    c.setSectionCountForOrder(9);
    c.setSectionCountForOrder(-1);
    EXPECT_EQ(2, c.getSectionCount());
    c.setSectionCount(0);
    EXPECT_EQ(0, c.getSectionCount());
    c.setSectionCount(5);
    EXPECT_EQ(0, c.getSectionCount());

    SectionCascade source;
    Load(source, LowPass, 6, 2500.0);
    SectionCascade copy;
    SectionCascade::copyDesign(source, copy);
    EXPECT_EQ(3, copy.getSectionCount());
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_EQ(source.targetA2()[k], copy.targetA2()[k]);
        EXPECT_EQ(static_cast<float>(source.targetA1()[k]), copy.targetA1Float()[k]);
    }

    copy.targetB0()[0] = 0.25;
    SectionCascade::copyDesign(copy, copy);
    EXPECT_EQ(0.25f, copy.targetB0Float()[0]);
    copy.scaleFirstSection(2.0);
    EXPECT_EQ(0.5, copy.targetB0()[0]);
    EXPECT_EQ(0.5f, copy.targetB0Float()[0]);
}

TEST(SectionCascade, AllPassHasUnitMagnitudeAndKeepsTheDenominators)
{
    for (int order : {1, 2, 3, 8})
    {
        SectionCascade c;
        Load(c, LowPass, order, 3000.0);
        const std::vector<double> a1(c.targetA1(), c.targetA1() + 4);
        c.makeAllPass();
        for (double f = 20.0; f < 22000.0; f *= 1.3)
        {
            double dB = 0.0;
            c.addMagnitudeResponseDb(&f, &dB, 1, 44100.0);
            EXPECT_NEAR(0.0, dB, 1e-12) << order << " " << f;
        }
        for (int k = 0; k < c.getSectionCount(); ++k)
            EXPECT_EQ(a1[k], c.targetA1()[k]);
    }
}

TEST(SectionCascade, DirectRunUsesTheTargets)
{
    SectionCascade c;
    Load(c, LowPass, 4, 5000.0);
    const std::vector<double> reference = ReferenceImpulse(c, 32);
    for (int i = 0; i < 32; ++i)
        EXPECT_NEAR(static_cast<float>(reference[i]), c.runDirect(i == 0 ? 1.0f : 0.0f), 1e-7f);
    EXPECT_FALSE(c.getJump());
    EXPECT_EQ(0.0, c.runningB0()[0]);
}

TEST(SectionCascade, StereoRunKeepsTheChannelsApart)
{
    StereoSectionCascade stereo;
    Load(stereo, HighPass, 4, 800.0);
    SectionCascade left, right;
    Load(left, HighPass, 4, 800.0);
    Load(right, HighPass, 4, 800.0);
    for (int i = 0; i < 300; ++i)
    {
        double l = std::sin(0.01 * i), r = (i == 0) ? 1.0 : 0.0;
        const double expectedL = left.runGliding(l);
        const double expectedR = right.runGliding(r);
        stereo.runGlidingStereo(l, r);
        ASSERT_EQ(expectedL, l) << i;
        ASSERT_EQ(expectedR, r) << i;
        if (i == 100)
        {
            // A new design glides both channels together.
            Load(stereo, HighPass, 4, 1600.0);
            Load(left, HighPass, 4, 1600.0);
            Load(right, HighPass, 4, 1600.0);
        }
    }
    stereo.clearState();
    double l = 0.0, r = 1.0;
    stereo.runGlidingStereo(l, r);
    EXPECT_NEAR(0.0, l, 1e-18);
}

TEST(SectionCascade, StereoDirectRunMatchesTwoMonoRunsAndKeepsJump)
{
    StereoSectionCascade stereo;
    Load(stereo, LowPass, 3, 2500.0);
    SectionCascade left, right;
    Load(left, LowPass, 3, 2500.0);
    Load(right, LowPass, 3, 2500.0);
    for (int i = 0; i < 200; ++i)
    {
        float l = static_cast<float>(std::sin(0.05 * i)), r = (i == 0) ? 1.0f : 0.0f;
        const float expectedL = left.runDirect(l);
        const float expectedR = right.runDirect(r);
        stereo.runDirectStereo(l, r);
        ASSERT_EQ(expectedL, l) << i;
        ASSERT_EQ(expectedR, r) << i;
    }
    // The compensation cascades of the band splitter rely on the flag staying set.
    EXPECT_TRUE(stereo.getJump());
    EXPECT_EQ(0.0, stereo.runningB0()[0]);
}

} // namespace
