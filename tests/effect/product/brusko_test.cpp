#include "effect/filter/filter_designer.h"
#include "effect/filter/filter_response.h"
#include "effect/framework/value_text.h"
#include "effect/product/brusko.h"
#include "sdk/vst2/aeff_editor.h"
#include "tests/effect/product/brusko_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace
{

using namespace brusko_test;
using namespace Tovrik;

class BruskoTest : public ::testing::Test
{
protected:
    RecordingCallback callback;
    std::unique_ptr<CBrusko> product = MakeProduct(&callback);

    void Set(int32_t row, float value) { SetRow(*product, row, value); }
    float Get(int32_t row) { return Row(*product, row); }
    // One block of silence, so the per-block update runs once.
    void RunSilentBlock(int32_t frames = 88)
    {
        StereoBuffer in(frames), out(frames);
        RunBlock(*product, in.channels, out.channels, frames, frames);
    }
};

TEST_F(BruskoTest, FreshObjectHoldsTheDefaults)
{
    ASSERT_EQ(41, product->getParameterCount());
    EXPECT_EQ(40, product->getHostParameterCount());
    for (int32_t row = 0; row < 41; ++row)
    {
        const CParameter* p = product->getParameter(row);
        ASSERT_NE(nullptr, p);
        EXPECT_EQ(ClampToRange(p, p->defaultValue), p->value) << p->key;
        EXPECT_TRUE(p->notify) << p->key;
    }
    EXPECT_EQ(50.0f, Get(kRowLpAttack));
    EXPECT_EQ(50.0f, Get(kRowHpRelease));
    EXPECT_EQ(50.0f, Get(kRowLimitRelease));
    EXPECT_STREQ("Init", product->getPresetName());
    EXPECT_EQ(product->getPresetName(), product->getPresetNameProperty()->userData);
    EXPECT_STREQ("PRESETNAME", product->getPresetNameProperty()->key);
    EXPECT_EQ(0x504E414D, product->getPresetNameProperty()->id);
    EXPECT_EQ(11, product->getPresetNameProperty()->displayType);
    EXPECT_STREQ("GLOBAL.LIMITER", product->getGlobalLimiterProperty()->key);
    EXPECT_EQ(1000, product->getGlobalLimiterProperty()->id);
    EXPECT_EQ(1.0f, product->getGlobalLimiterProperty()->value);
    EXPECT_TRUE(product->isLimiterOn());
    EXPECT_EQ(1, product->getWriteGlobalLimiter());

    // Made without an editor factory, as every test makes it: no editor.
    EXPECT_EQ(nullptr, product->getEditor());
    EXPECT_EQ(nullptr, product->editor);
    EXPECT_EQ(512, product->getBusCapacity());
    EXPECT_EQ(0, product->getFilterMode());
    // Default slopes are 24 dB per octave; the all-pass pairs follow.
    EXPECT_EQ(24, product->getLowPassPair().left.getSlope());
    EXPECT_EQ(24, product->getHighPassPair().right.getSlope());
    EXPECT_EQ(24, product->getLowAllPassPair().left.getSlope());
    EXPECT_EQ(24, product->getHighAllPassPair().right.getSlope());
    EXPECT_EQ(DSP::FilterCache::HighPassCache, product->getHighPassPair().left.getType());
    EXPECT_EQ(DSP::FilterCache::AllPassCache, product->getLowAllPassPair().right.getType());
    EXPECT_EQ(22000.0, product->getLowPassPair().left.getFrequency());
    EXPECT_EQ(10.0, product->getHighPassPair().left.getFrequency());

    // The chain delays nothing, and nothing reaches the host from inside the construction.
    EXPECT_EQ(0, product->getLatency());
    EXPECT_EQ(0, callback.latencyCalls.load());
    EXPECT_EQ(0, callback.ioChangedCalls.load());
}

// An editor that records what the product asks of it.
class RecordingEditor : public AEffEditor, public BruskoEditorServices
{
public:
    explicit RecordingEditor(CBrusko* product) : product(product) {}
    ~RecordingEditor() override { ++*deleted; }
    AEffEditor* getVstEditor() override { return this; }
    void UpdateFromAudioBlock() override
    {
        ++blocks;
        lastFrames = product->getDisplayFrames();
    }
    void EditorClearEnvelopeDisplay() override { ++envelopeClears; }
    void EditorClearLevelDisplay() override { ++levelClears; }

    static int* deleted;
    CBrusko* product;
    int blocks = 0;
    int32_t lastFrames = 0;
    int envelopeClears = 0;
    int levelClears = 0;
};
int* RecordingEditor::deleted = nullptr;

TEST(BruskoEditorServices, TheEditorFromTheFactoryIsMadeInTheConstructorAndHearsBlocksAndResets)
{
    static CBrusko* made = nullptr;
    int deleted = 0;
    RecordingEditor::deleted = &deleted;
    auto product = std::make_unique<CBrusko>(nullptr,
                                             [](CBrusko* p) -> BruskoEditorServices*
                                             {
                                                 made = p;
                                                 return new RecordingEditor(p);
                                             });
    ASSERT_NE(nullptr, product->getEditor());
    EXPECT_EQ(product.get(), made);
    auto* editor = static_cast<RecordingEditor*>(product->getEditor());
    EXPECT_EQ(static_cast<AEffEditor*>(editor), product->editor);
    const int clearsAfterConstruction = editor->envelopeClears;

    StereoBuffer in(512), out(512);
    RunBlock(*product, in.channels, out.channels, 512);
    EXPECT_EQ(6, editor->blocks) << "once per sub-block of 88 frames";
    EXPECT_EQ(72, editor->lastFrames);

    product->reset();
    EXPECT_EQ(clearsAfterConstruction + 1, editor->envelopeClears);
    EXPECT_EQ(clearsAfterConstruction + 1, editor->levelClears);
    // A state restored leaves the displays as they are.
    void* data = nullptr;
    const int32_t size = product->getChunk(&data);
    std::vector<uint8_t> state(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    ASSERT_TRUE(product->setChunk(state.data(), size));
    EXPECT_EQ(clearsAfterConstruction + 1, editor->envelopeClears);

    product.reset();
    EXPECT_EQ(1, deleted) << "the product owns its editor";
}

TEST_F(BruskoTest, LookupsGoThroughTheManager)
{
    EXPECT_EQ(product->getParameter(kRowLowPassFreq), product->findParameter("LOWPASSFREQ"));
    EXPECT_EQ(nullptr, product->findParameter("lowpassfreq"));
    EXPECT_EQ(nullptr, product->findParameter(nullptr));
    EXPECT_EQ(nullptr, product->getParameter(41));
    EXPECT_EQ(nullptr, product->getParameter(-1));
    // "RATE_FLIP" is not automatable: host index 33 is "LimitRelease".
    EXPECT_STREQ("LimitRelease", product->getHostParameter(33)->key);
    EXPECT_EQ(nullptr, product->getHostParameter(40));
}

TEST_F(BruskoTest, LinkedCutoffsKeepTheirRatioBothWays)
{
    Set(kRowLowPassFreq, 8000.0f);
    Set(kRowHighPassFreq, 2000.0f);
    Set(kRowLinkFilters, 1.0f);

    Set(kRowLowPassFreq, 4000.0f);
    EXPECT_FLOAT_EQ(1000.0f, Get(kRowHighPassFreq));
    Set(kRowHighPassFreq, 3000.0f);
    EXPECT_FLOAT_EQ(12000.0f, Get(kRowLowPassFreq));
    EXPECT_FLOAT_EQ(3000.0f, Get(kRowHighPassFreq));

    // Limits: LP never below 40 Hz, HP never above 22050 Hz; the ratio stays the one taken.
    Set(kRowHighPassFreq, 5.0f);
    EXPECT_EQ(40.0f, Get(kRowLowPassFreq));
    Set(kRowLowPassFreq, 22050.0f);
    EXPECT_FLOAT_EQ(5512.5f, Get(kRowHighPassFreq));
    Set(kRowHighPassFreq, 20000.0f);
    EXPECT_EQ(22050.0f, Get(kRowLowPassFreq));

    // Unlinked, each cutoff moves alone.
    Set(kRowLinkFilters, 0.0f);
    Set(kRowLowPassFreq, 1000.0f);
    EXPECT_EQ(20000.0f, Get(kRowHighPassFreq));
}

TEST_F(BruskoTest, LinkRatioIsTakenWhenLinkingIsSwitchedOn)
{
    Set(kRowLinkFilters, 1.0f); // ratio 22050 / 0.001
    Set(kRowLowPassFreq, 1000.0f);
    EXPECT_EQ(0.001f, Get(kRowHighPassFreq));
    Set(kRowLinkFilters, 0.0f);
    Set(kRowHighPassFreq, 500.0f);
    EXPECT_EQ(1000.0f, Get(kRowLowPassFreq));
    Set(kRowLinkFilters, 1.0f);
    Set(kRowLowPassFreq, 2000.0f);
    EXPECT_FLOAT_EQ(1000.0f, Get(kRowHighPassFreq));
}

TEST_F(BruskoTest, FilterModeSwapExchangesKnobPositions)
{
    struct Case
    {
        int32_t low, high;
    };
    const Case pairs[] = {{kRowLowPassFreq, kRowHighPassFreq},
                          {kRowLowPassQ, kRowHighPassQ},
                          {kRowLowPassQWidth, kRowHighPassQWidth},
                          {kRowLowPassSlope, kRowHighPassSlope}};
    Set(kRowLowPassQ, 0.25f);
    Set(kRowHighPassQ, 0.75f);
    Set(kRowLowPassQWidth, 0.6f);
    Set(kRowHighPassQWidth, 1.4f);
    Set(kRowLowPassSlope, 4.0f);
    Set(kRowHighPassSlope, 1.0f);
    float positions[4][2];
    for (int i = 0; i < 4; ++i)
    {
        positions[i][0] = PlainToNormalized(product->getParameter(pairs[i].low));
        positions[i][1] = PlainToNormalized(product->getParameter(pairs[i].high));
    }

    Set(kRowFilterMode, 1.0f);
    EXPECT_EQ(1, product->getFilterMode());
    // LP at its maximum and HP at its minimum change places.
    EXPECT_EQ(40.0f, Get(kRowLowPassFreq));
    EXPECT_EQ(22050.0f, Get(kRowHighPassFreq));
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(positions[i][1], PlainToNormalized(product->getParameter(pairs[i].low)), 1e-5) << i;
        EXPECT_NEAR(positions[i][0], PlainToNormalized(product->getParameter(pairs[i].high)), 1e-5) << i;
    }
    EXPECT_EQ(12, product->getLowPassPair().left.getSlope());
    EXPECT_EQ(96, product->getHighPassPair().left.getSlope());

    // Positions, not Hz: the cutoffs have different skews.
    Set(kRowLowPassFreq, 1000.0f);
    const float position = PlainToNormalized(product->getParameter(kRowLowPassFreq));
    Set(kRowFilterMode, 0.0f);
    EXPECT_EQ(0, product->getFilterMode());
    EXPECT_NEAR(position, PlainToNormalized(product->getParameter(kRowHighPassFreq)), 1e-5);
    EXPECT_GT(std::fabs(Get(kRowHighPassFreq) - 1000.0f), 10.0f);
}

TEST_F(BruskoTest, SwapDoesNotLinkAndLeavesLinkRatioOfSwappedCutoffs)
{
    Set(kRowLowPassFreq, 8000.0f);
    Set(kRowHighPassFreq, 2000.0f);
    Set(kRowLinkFilters, 1.0f);
    Set(kRowFilterMode, 1.0f);
    const float low = Get(kRowLowPassFreq);
    const float high = Get(kRowHighPassFreq);
    // After the swap the ratio is that of the swapped cutoffs.
    Set(kRowLowPassFreq, low * 0.5f);
    EXPECT_NEAR(high * 0.5f, Get(kRowHighPassFreq), high * 1e-5f);
}

// Hosts write the current mode again (automation played back, a controller catching up): the
// audio runs on as if nothing was written; a new mode resets the filters and the buses.
TEST_F(BruskoTest, OnlyANewFilterModeResets)
{
    Set(kRowLowPassFreq, 200.0f);
    Set(kRowLowPassSlope, 4.0f);
    product->reset();
    auto reference = MakeProduct();
    SetValue(reference->getParameter(kRowLowPassFreq), 200.0f, nullptr);
    SetValue(reference->getParameter(kRowLowPassSlope), 4.0f, nullptr);
    reference->reset();

    StereoBuffer loud(512), out(512), expected(512);
    FillSine(loud, 150.0, 44100.0, 0.9f);
    for (int32_t block = 0; block < 4; ++block)
    {
        Set(kRowFilterMode, 0.0f);
        RunBuffer(*product, loud, out);
        RunBuffer(*reference, loud, expected);
        ASSERT_EQ(expected.left, out.left) << block;
    }
    ASSERT_FALSE(product->getMainBus().isSilent(88));

    Set(kRowFilterMode, 1.0f);
    EXPECT_TRUE(product->getMainBus().isSilent(512));
    Set(kRowFilterMode, 0.0f);
    // The filters' state is gone too: silence in gives (next to) nothing out.
    StereoBuffer silence(512), after(512);
    RunBuffer(*product, silence, after);
    for (int32_t i = 0; i < 512; ++i)
        ASSERT_LT(std::fabs(after.left[static_cast<size_t>(i)]), 1e-12f) << i;
}

TEST_F(BruskoTest, SlopeStepsAtAndAroundTheBoundaries)
{
    struct Case
    {
        float value;
        int32_t slope;
    };
    const Case cases[] = {{1.0f, 12}, {1.5f, 12},  {1.9f, 12},   {1.91f, 24},  {2.0f, 24},
                          {2.5f, 24}, {2.9f, 48},  {3.0f, 48},   {3.89f, 48},  {3.9f, 96},
                          {4.0f, 96}, {2.89f, 24}, {1.899f, 12}, {1.8999f, 12}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.slope, CBrusko::SlopeForValue(c.value)) << c.value;
        Set(kRowLowPassSlope, c.value);
        Set(kRowHighPassSlope, c.value);
        // The text names the step that runs: 1..4 for 12, 24, 48 and 96 dB per octave.
        char text[32];
        const std::string step = std::to_string(static_cast<int>(std::log2(c.slope / 12)) + 1);
        for (int32_t row : {kRowLowPassSlope, kRowHighPassSlope})
        {
            ValueToText(product->getParameter(row), text, sizeof text, true, false, true);
            EXPECT_EQ(step, text) << "row " << row << " at " << c.value;
        }
        EXPECT_EQ(c.slope, product->getLowPassPair().left.getSlope()) << c.value;
        EXPECT_EQ(c.slope, product->getLowPassPair().right.getSlope()) << c.value;
        EXPECT_EQ(c.slope, product->getLowAllPassPair().left.getSlope()) << c.value;
        EXPECT_EQ(c.slope, product->getHighPassPair().right.getSlope()) << c.value;
        EXPECT_EQ(c.slope, product->getHighAllPassPair().right.getSlope()) << c.value;
    }
    // The trap: in float 1.9 + 0.1 is 2.
    EXPECT_EQ(2.0f, 1.9f + 0.1f);
}

TEST_F(BruskoTest, FilterModeTextNamesTheModeThatRuns)
{
    for (float value : {0.0f, 0.01f, 0.5f, 0.85f, 0.89f, 0.9f, 0.9000001f, 0.95f, 1.0f})
    {
        Set(kRowFilterMode, value);
        RunSilentBlock();
        char text[32];
        ValueToText(product->getParameter(kRowFilterMode), text, sizeof text, true, false, true);
        EXPECT_STREQ(product->getFilterMode() == 0 ? "Bandpass" : "Notch", text) << value;
        EXPECT_EQ(CBrusko::ModeForValue(value), product->getFilterMode()) << value;
    }
}

TEST_F(BruskoTest, FirstBlockOfACutoffStepGlidesBySlope)
{
    struct Case
    {
        float slopeValue;
        int32_t row;
        float target;
        float expected;
    };
    // Down from 22050 Hz: a factor of at most 1.0405 per block for the steep slopes, else half
    // the way. Up from the HP minimum: from 10 Hz by at most 1.0405 or 8.05.
    const Case cases[] = {
        {1.0f, kRowLowPassFreq, 100.0f, 22050.0f + (100.0f - 22050.0f) * 0.505f},
        {2.0f, kRowLowPassFreq, 100.0f, 22050.0f + (100.0f - 22050.0f) * 0.505f},
        {3.0f, kRowLowPassFreq, 100.0f, 22050.0f * (1.0f / 1.0405f)},
        {4.0f, kRowLowPassFreq, 100.0f, 22050.0f * (1.0f / 1.0405f)},
        {1.0f, kRowHighPassFreq, 1000.0f, 10.0f * 8.05f},
        {2.0f, kRowHighPassFreq, 1000.0f, 10.0f * 8.05f},
        {3.0f, kRowHighPassFreq, 1000.0f, 10.0f * 1.0405f},
        {4.0f, kRowHighPassFreq, 1000.0f, 10.0f * 1.0405f},
    };
    for (const Case& c : cases)
    {
        product = MakeProduct();
        const bool low = c.row == kRowLowPassFreq;
        Set(low ? kRowLowPassSlope : kRowHighPassSlope, c.slopeValue);
        product->reset();
        Set(c.row, c.target);
        RunSilentBlock();
        const float smoothed = low ? product->getLowCutoffSmoothed() : product->getHighCutoffSmoothed();
        EXPECT_FLOAT_EQ(c.expected, smoothed) << c.slopeValue << " " << c.row;
        const DSP::FilterCachePair& pair = low ? product->getLowPassPair() : product->getHighPassPair();
        const DSP::FilterCachePair& allPass =
            low ? product->getLowAllPassPair() : product->getHighAllPassPair();
        EXPECT_EQ(std::floor(static_cast<double>(c.expected)), pair.left.getFrequency());
        EXPECT_EQ(pair.left.getFrequency(), pair.right.getFrequency());
        EXPECT_EQ(pair.left.getFrequency(), allPass.right.getFrequency());
        EXPECT_EQ(c.target, low ? product->getLowCutoffApplied() : product->getHighCutoffApplied());
        const DSP::ResonancePeak& peak = low ? product->getLowPassPeak() : product->getHighPassPeak();
        EXPECT_FLOAT_EQ(std::min(c.expected, 18000.0f), peak.frequency);
    }
    // The 96 dB step from 22050 Hz lands at about 21191.7 Hz, the caches at 21191 Hz.
    EXPECT_NEAR(21191.7f, 22050.0f * (1.0f / 1.0405f), 0.05f);
}

TEST_F(BruskoTest, GlideReachesTheTargetAndStopsWithinOneHertz)
{
    Set(kRowLowPassSlope, 4.0f);
    product->reset();
    Set(kRowLowPassFreq, 1000.0f);
    int32_t blocks = 0;
    while (std::fabs(product->getLowCutoffSmoothed() - 1000.0f) > 1.0f && blocks < 1000)
    {
        RunSilentBlock();
        ++blocks;
    }
    // ln(22.05) / ln(1.0405) is about 78 blocks at the step limit, then the 0.105 glide.
    EXPECT_GT(blocks, 78);
    EXPECT_LT(blocks, 200);
    // Within 1 Hz the caches and the peak frequency stay; the peak's gain still follows.
    const float smoothed = product->getLowCutoffSmoothed();
    const double cache = product->getLowPassPair().left.getFrequency();
    Set(kRowLowPassFreq, smoothed + 0.5f);
    Set(kRowLowPassQ, 1.0f);
    RunSilentBlock();
    EXPECT_EQ(smoothed, product->getLowCutoffSmoothed());
    EXPECT_EQ(cache, product->getLowPassPair().left.getFrequency());
    EXPECT_GT(product->getLowPassPeak().gainDb, 0.0f);
}

TEST_F(BruskoTest, PeakShapeFollowsTheTargetCutoff)
{
    struct Case
    {
        float cutoff;
        float gainDb;
        float width;
    };
    // Resonance 1 after a reset (no smoothing left), width parameter 1.
    const Case cases[] = {
        {1000.0f, 24.0f, 1.0f},
        {40.0f, 24.0f * 0.35f, 1.0f},
        {70.0f, 24.0f * 0.65f, 1.0f},
        {22050.0f, 19.0f, 0.4f},
    };
    for (const Case& c : cases)
    {
        product = MakeProduct();
        Set(kRowLowPassFreq, c.cutoff);
        Set(kRowLowPassQ, 1.0f);
        product->reset();
        EXPECT_NEAR(c.gainDb, product->getLowPassPeak().gainDb, 1e-3) << c.cutoff;
        EXPECT_NEAR(c.width, product->getLowPassPeak().q, 1e-5) << c.cutoff;
    }
}

class ChainAudioTest : public BruskoTest
{
protected:
    // Magnitude of the chain at one frequency in dB: a sine through it, measured in its own
    // frequency bin (Hann window) once the filters have settled.
    double GainDbAt(double frequency, double rate)
    {
        const int32_t n = static_cast<int32_t>(rate); // one second
        StereoBuffer in(n), out(n);
        FillSine(in, frequency, rate, 0.5f);
        RunBuffer(*product, in, out);
        const int32_t from = n / 2;
        return BinDb(out.left, from, n, frequency, rate) - BinDb(in.left, from, n, frequency, rate);
    }
};

TEST_F(ChainAudioTest, SerialWideOpenPassesAOneKilohertzTone)
{
    EXPECT_NEAR(0.0, GainDbAt(1000.0, 44100.0), 0.1);
}

TEST_F(ChainAudioTest, ParallelWideOpenAddsBothPaths)
{
    Set(kRowFilterMode, 1.0f);
    Set(kRowLowPassFreq, 22050.0f);
    Set(kRowHighPassFreq, 0.001f);
    product->reset();
    // Both branches pass the tone: about twice the input.
    EXPECT_NEAR(20.0 * std::log10(2.0), GainDbAt(1000.0, 44100.0), 0.1);
}

TEST_F(ChainAudioTest, ParallelBandRejectBetweenTheCutoffs)
{
    Set(kRowFilterMode, 1.0f);
    Set(kRowLowPassFreq, 200.0f);
    Set(kRowHighPassFreq, 8000.0f);
    Set(kRowLowPassSlope, 4.0f);
    Set(kRowHighPassSlope, 4.0f);
    product->reset();
    EXPECT_LT(GainDbAt(1500.0, 44100.0), -80.0);
    EXPECT_NEAR(0.0, GainDbAt(60.0, 44100.0), 0.5);
}

TEST_F(ChainAudioTest, GainsScaleTheOutputAndTheHostInputIsLeftAlone)
{
    Set(kRowInputGain, 2.0f);
    Set(kRowOutputGain, 0.5f);
    product->reset();
    StereoBuffer in(4096), out(4096);
    FillSine(in, 1000.0, 44100.0, 0.25f);
    const std::vector<float> original = in.left;
    RunBuffer(*product, in, out);
    EXPECT_EQ(original, in.left);
    EXPECT_NEAR(0.0, RmsDb(out.left, 2048, 4096) - RmsDb(in.left, 2048, 4096), 0.1);
    float maxLeft = 0.0f, maxRight = 0.0f;
    product->getInputStage().getMaxima(&maxLeft, &maxRight);
    EXPECT_NEAR(0.5f, maxLeft, 1e-3f);
    product->getOutputStage().getMaxima(&maxLeft, &maxRight);
    EXPECT_NEAR(0.25f, maxRight, 2e-3f);
}

// A NaN or an infinity from the host passes as silence and leaves nothing behind in the
// filters: the following audio comes out as it would have without it.
TEST_F(ChainAudioTest, NonFiniteInputLeavesTheFiltersUsable)
{
    Set(kRowLowPassFreq, 2000.0f);
    Set(kRowLowPassQ, 0.8f);
    Set(kRowLowPassSlope, 4.0f);
    product->reset();
    auto reference = MakeProduct();
    for (int32_t row : {kRowLowPassFreq, kRowLowPassQ, kRowLowPassSlope})
        SetValue(reference->getParameter(row), product->getParameter(row)->value, nullptr);
    reference->reset();

    StereoBuffer in(8192), out(8192), expected(8192);
    FillSine(in, 440.0, 44100.0, 0.5f);
    StereoBuffer cleaned(8192);
    FillSine(cleaned, 440.0, 44100.0, 0.5f);
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
    for (size_t k = 0; k < 3; ++k)
    {
        in.left[100 + 37 * k] = bad[k];
        in.right[900 + 11 * k] = bad[k];
        cleaned.left[100 + 37 * k] = 0.0f;
        cleaned.right[900 + 11 * k] = 0.0f;
    }
    RunBuffer(*product, in, out);
    RunBuffer(*reference, cleaned, expected);
    for (size_t i = 0; i < out.left.size(); ++i)
    {
        ASSERT_TRUE(std::isfinite(out.left[i]) && std::isfinite(out.right[i])) << i;
        ASSERT_EQ(expected.left[i], out.left[i]) << i;
        ASSERT_EQ(expected.right[i], out.right[i]) << i;
    }
    EXPECT_GT(RmsDb(out.left, 4096, 8192), -12.0);
}

TEST_F(ChainAudioTest, MeasuredLowPassMatchesItsDesign)
{
    // One octave above the cutoff: a 24 dB cache is the order-2 design run twice.
    for (double rate : {44100.0, 48000.0, 96000.0})
    {
        product = MakeProduct();
        product->setSampleRate(static_cast<float>(rate));
        Set(kRowLowPassFreq, 1000.0f);
        product->reset();
        DSP::FilterDesigner designer;
        designer.setSampleRate(rate);
        designer.setButterworth();
        designer.setOrder(2);
        designer.setFrequency(1000.0);
        designer.setType(DSP::LowPass);
        double b0[DSP::FilterDesigner::kMaxSections], b1[DSP::FilterDesigner::kMaxSections],
            b2[DSP::FilterDesigner::kMaxSections], a1[DSP::FilterDesigner::kMaxSections],
            a2[DSP::FilterDesigner::kMaxSections];
        designer.design(b0, b1, b2, a1, a2);
        const double frequency = 2000.0;
        double designed = 0.0;
        DSP::addMagnitudeResponseDb(b0, b1, b2, a1, a2, 1, &frequency, &designed, 1, rate);
        EXPECT_NEAR(2.0 * designed, GainDbAt(2000.0, rate), 1.0) << rate;

        product = MakeProduct();
        product->setSampleRate(static_cast<float>(rate));
        Set(kRowLowPassFreq, 1000.0f);
        Set(kRowLowPassSlope, 4.0f);
        product->reset();
        EXPECT_LE(GainDbAt(2000.0, rate), -90.0) << rate;
    }
}

TEST_F(BruskoTest, InPlaceProcessingGivesTheSameResult)
{
    for (float mode : {0.0f, 1.0f})
    {
        auto apart = MakeProduct();
        auto inPlace = MakeProduct();
        StereoBuffer in(20000), out(20000), shared(20000);
        std::mt19937 random(7);
        std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
        for (int32_t i = 0; i < in.frames(); ++i)
        {
            in.left[static_cast<size_t>(i)] = noise(random);
            in.right[static_cast<size_t>(i)] = noise(random);
        }
        shared.left = in.left;
        shared.right = in.right;
        for (CBrusko* p : {apart.get(), inPlace.get()})
        {
            SetRow(*p, kRowFilterMode, mode);
            SetRow(*p, kRowLowPassFreq, 3000.0f);
            SetRow(*p, kRowHighPassFreq, 300.0f);
            SetRow(*p, kRowLowPassQ, 0.7f);
            SetRow(*p, kRowInputGain, 1.5f);
        }
        for (int32_t done = 0; done < in.frames(); done += 500)
        {
            float* a[2] = {in.channels[0] + done, in.channels[1] + done};
            float* b[2] = {out.channels[0] + done, out.channels[1] + done};
            float* c[2] = {shared.channels[0] + done, shared.channels[1] + done};
            RunBlock(*apart, a, b, 500);
            RunBlock(*inPlace, c, c, 500);
            // Move the cutoff while running.
            SetRow(*apart, kRowLowPassFreq, 3000.0f + done * 0.1f);
            SetRow(*inPlace, kRowLowPassFreq, 3000.0f + done * 0.1f);
        }
        EXPECT_EQ(out.left, shared.left) << mode;
        EXPECT_EQ(out.right, shared.right) << mode;
    }
}

TEST_F(BruskoTest, LongBlocksRunInPiecesOfTheBusSize)
{
    auto pieces = MakeProduct();
    auto whole = MakeProduct();
    whole->setBlockSize(3000);
    EXPECT_EQ(512, pieces->getBusCapacity());
    EXPECT_EQ(3000, whole->getBusCapacity());
    StereoBuffer in(3000), a(3000), b(3000);
    FillSine(in, 440.0, 44100.0, 0.5f);
    for (CBrusko* p : {pieces.get(), whole.get()})
    {
        SetRow(*p, kRowLowPassFreq, 2000.0f);
        SetRow(*p, kRowLowPassQ, 0.5f);
    }
    RunBlock(*pieces, in.channels, a.channels, 3000, 3000);
    RunBlock(*whole, in.channels, b.channels, 3000, 3000);
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.right, b.right);
    EXPECT_EQ(512, pieces->getBusCapacity());
    EXPECT_EQ(3000 - 5 * 512, pieces->getDisplayFrames());
    EXPECT_EQ(3000, whole->getDisplayFrames());
}

TEST_F(BruskoTest, BlockSizeGrowsTheBusesAndNeverShrinksThem)
{
    product->setBlockSize(1024);
    EXPECT_EQ(1024, product->getBlockSize());
    EXPECT_EQ(1024, product->getBusCapacity());
    product->setBlockSize(64);
    EXPECT_EQ(64, product->getBlockSize());
    EXPECT_EQ(1024, product->getBusCapacity());
    // Sub-blocks shorter than the buses reallocate nothing and leave the block size alone.
    const float* before = product->getMainBus().left();
    RunSilentBlock(37);
    RunSilentBlock(88);
    EXPECT_EQ(before, product->getMainBus().left());
    EXPECT_EQ(64, product->getBlockSize());
    EXPECT_EQ(88, product->getDisplayFrames());
    // Contents go with a block-size call.
    StereoBuffer in(88), out(88);
    FillSine(in, 1000.0, 44100.0, 0.5f);
    RunBlock(*product, in.channels, out.channels, 88);
    ASSERT_FALSE(product->getMainBus().isSilent(88));
    product->setBlockSize(88);
    EXPECT_TRUE(product->getMainBus().isSilent(88));
}

TEST_F(BruskoTest, EmptyOrMissingContextsDoNothing)
{
    product->process(nullptr);
    StereoBuffer in(64), out(64);
    out.left.assign(64, 3.0f);
    DSP::ProcessContext empty(1, in.channels, out.channels, 1, 0);
    product->process(&empty);
    EXPECT_EQ(3.0f, out.left[0]);
    EXPECT_EQ(512, product->getBlockSize());
    // No input pair: the chain runs on silence.
    DSP::ProcessContext noInput(0, nullptr, out.channels, 1, 64);
    product->process(&noInput);
    // Only the cascades' anti-denormal offsets remain.
    EXPECT_LT(std::fabs(out.left[0]), 1e-15f);
    EXPECT_LT(std::fabs(out.right[63]), 1e-15f);
}

TEST_F(BruskoTest, SampleRateReachesTheFiltersAndAnInvalidOneIsRefused)
{
    product->setSampleRate(48000.0f);
    EXPECT_EQ(48000.0, product->getLowPassPair().left.getSampleRate());
    EXPECT_EQ(48000.0, product->getHighAllPassPair().right.getSampleRate());
    EXPECT_EQ(48000.0f, product->getLowPassPeak().sampleRate);
    EXPECT_EQ(48000.0f, product->getSampleRate());
    // The same rate again keeps the designs already made.
    Set(kRowLowPassFreq, 5000.0f);
    product->reset();
    const int32_t record = 5000 / DSP::FilterCache::kStepHz;
    ASSERT_TRUE(product->getLowPassPair().left.getRecord(record).valid);
    product->setSampleRate(48000.0f);
    EXPECT_TRUE(product->getLowPassPair().left.getRecord(record).valid);
    product->setSampleRate(96000.5f);
    EXPECT_EQ(96000.5, product->getLowPassPair().left.getSampleRate());
    EXPECT_EQ(96000.0f, product->getHighPassPeak().sampleRate);
    // Rates outside 1 kHz..1 MHz are refused like 0: one of 1e10 Hz would size the limiter's
    // look-ahead line to gigabytes, one of 0.5 Hz leaves the ring modulator's output NaN.
    for (float bad : {0.0f, -44100.0f, NAN, INFINITY, 0.5f, 999.0f, 1.0e6f * 1.0001f, 1.0e10f, 3.4e38f})
    {
        product->setSampleRate(bad);
        EXPECT_EQ(96000.5, product->getLowPassPair().left.getSampleRate());
        EXPECT_EQ(96000.5f, product->getSampleRate());
    }
    for (float edge : {1000.0f, 1.0e6f})
    {
        product->setSampleRate(edge);
        EXPECT_EQ(edge, product->getSampleRate());
    }
    EXPECT_EQ(0, product->getLatency());
    EXPECT_EQ(0, callback.latencyCalls.load());
}

TEST_F(BruskoTest, ResetSnapsTheGlidesToTheTargets)
{
    Set(kRowLowPassFreq, 500.0f);
    Set(kRowHighPassFreq, 300.0f);
    Set(kRowLowPassQ, 0.5f);
    EXPECT_EQ(22050.0f, product->getLowCutoffSmoothed());
    product->reset();
    EXPECT_EQ(500.0f, product->getLowCutoffSmoothed());
    EXPECT_EQ(300.0f, product->getHighCutoffSmoothed());
    EXPECT_EQ(500.0, product->getLowPassPair().left.getFrequency());
    EXPECT_EQ(300.0, product->getHighPassPair().right.getFrequency());
    EXPECT_EQ(500.0, product->getLowAllPassPair().right.getFrequency());
    EXPECT_EQ(500.0f, product->getLowPassPeak().frequency);
    EXPECT_NEAR(12.0f, product->getLowPassPeak().gainDb, 1e-4);
}

} // namespace
