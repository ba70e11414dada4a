#include "effect/dsp/dsp_base_object.h"
#include "effect/dsp/fx_base.h"
#include "effect/dsp/fx_processor_base.h"
#include "effect/dsp/generator_base.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace DSP;

// Overrides only the two per-sample hooks and logs every call with the sample it saw.
class HookLogger : public CDspBaseObject
{
public:
    void processSample(const float* in, float* out) override
    {
        log.push_back("m" + std::to_string(static_cast<int>(*in)));
        *out = *in * 2.0f;
    }
    void processSampleStereo(const float* inLeft, const float* inRight, float* outLeft,
                             float* outRight) override
    {
        log.push_back("s" + std::to_string(static_cast<int>(*inLeft)) + "," +
                      std::to_string(static_cast<int>(*inRight)));
        *outLeft = *inLeft + 100.0f;
        *outRight = *inRight + 200.0f;
    }
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST(CDspBaseObject, DefaultsAndEmptyHooks)
{
    CDspBaseObject object;
    EXPECT_EQ(44100.0f, object.getSampleRate());
    object.setSampleRate(48000.0f);
    EXPECT_EQ(48000.0f, object.getSampleRate());
    EXPECT_EQ(0, object.getStatus());
    object.reset();
    float in[2] = {1, 2}, out[2] = {7, 7};
    object.processBlock(in, out, 2);
    EXPECT_EQ(7.0f, out[0]); // the base hooks move nothing
    EXPECT_EQ(7.0f, out[1]);
}

TEST(CDspBaseObject, EveryFormRunsThePerSampleHooksInOrder)
{
    HookLogger p;
    float in[3] = {1, 2, 3}, out[3] = {};
    p.processBlock(in, out, 3);
    EXPECT_EQ((Log{"m1", "m2", "m3"}), p.log);
    EXPECT_EQ(6.0f, out[2]);

    p.log.clear();
    p.processBlockInPlace(in, 3);
    EXPECT_EQ((Log{"m1", "m2", "m3"}), p.log);
    EXPECT_EQ(2.0f, in[0]);

    p.log.clear();
    float x = 5.0f;
    p.processSampleInPlace(&x);
    EXPECT_EQ((Log{"m5"}), p.log);
    EXPECT_EQ(10.0f, x);

    p.log.clear();
    float l[2] = {1, 2}, r[2] = {3, 4}, ol[2] = {}, orr[2] = {};
    float* inPair[2] = {l, r};
    float* outPair[2] = {ol, orr};
    p.processBlockStereo(inPair, outPair, 2);
    EXPECT_EQ((Log{"s1,3", "s2,4"}), p.log);
    EXPECT_EQ(102.0f, ol[1]);
    EXPECT_EQ(204.0f, orr[1]);

    p.log.clear();
    p.processBlockStereoInPlace(inPair, 2);
    EXPECT_EQ((Log{"s1,3", "s2,4"}), p.log);
    EXPECT_EQ(101.0f, l[0]);
    EXPECT_EQ(203.0f, r[0]);

    p.log.clear();
    float a = 1.0f, b = 2.0f;
    p.processSampleStereoInPlace(&a, &b);
    EXPECT_EQ((Log{"s1,2"}), p.log);
    EXPECT_EQ(101.0f, a);
    EXPECT_EQ(202.0f, b);

    p.log.clear();
    p.processBlock(in, out, 0);
    p.processBlockStereo(inPair, outPair, 0);
    p.processBlockStereoInPlace(inPair, -1);
    EXPECT_TRUE(p.log.empty());
}

TEST(CDspBaseObject, FxRootsAnswerNothing)
{
    FX::CFXBase fx;
    EXPECT_EQ(44100.0f, fx.getSampleRate());
    fx.setParameter(3, 0.5f);
    EXPECT_EQ(0, fx.getParameterInfo(3));
    EXPECT_EQ(0, fx.getStatus());

    CFXProcessorBase processor;
    processor.setSampleRate(96000.0f);
    EXPECT_EQ(96000.0f, processor.getSampleRate());
    processor.reset();
}

// Counts recalculations and ticks a ramp, 1, 2, 3 ...
class CountingGenerator : public Generators::GeneratorBase
{
public:
    void recalculate() override { ++recalculations; }
    double tickDouble() override { return ++ticks; }
    float tickFloat() override { return static_cast<float>(-(++ticks)); }
    int recalculations = 0;
    int ticks = 0;
};

TEST(GeneratorBase, SettersAlwaysRecalculate)
{
    CountingGenerator g;
    EXPECT_EQ(44100.0, g.getSampleRate());
    EXPECT_EQ(100.0, g.getFrequency());
    EXPECT_EQ(0.0, g.getPhaseOffset());
    EXPECT_EQ(0, g.recalculations);

    g.setSampleRate(44100.0); // unchanged, still recalculated
    g.setFrequency(100.0);
    EXPECT_EQ(2, g.recalculations);
    g.setSampleRate(48000.0);
    g.setFrequency(440.0);
    EXPECT_EQ(4, g.recalculations);
    EXPECT_EQ(48000.0, g.getSampleRate());
    EXPECT_EQ(440.0, g.getFrequency());

    g.setPhaseOffset(0.25);
    EXPECT_EQ(0.25, g.getPhaseOffset());
    g.setPhase(0.5);
    g.reset();
    EXPECT_EQ(4, g.recalculations);
}

TEST(GeneratorBase, FillsTickOncePerSample)
{
    CountingGenerator g;
    float f[4] = {9, 9, 9, 9};
    g.fillFloat(f, 3);
    EXPECT_EQ(-1.0f, f[0]);
    EXPECT_EQ(-3.0f, f[2]);
    EXPECT_EQ(9.0f, f[3]);
    double d[2] = {};
    g.fillDouble(d, 2);
    EXPECT_EQ(4.0, d[0]);
    EXPECT_EQ(5.0, d[1]);
    g.fillFloat(f, 0);
    g.fillDouble(d, -2);
    EXPECT_EQ(5, g.ticks);
}

} // namespace
