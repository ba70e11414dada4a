// The envelope window's graphs: a column per zoom's worth of blocks holding their peak, the
// scroll, the zoom, values above 1 at the top, flat graphs before any block and after a clear;
// and the audio feed reaching the envelope, limiter and ring-modulator windows through the
// editor's views sink in block order.

#include "tests/effect/editor/windows_test_frame.h"

#include "tests/effect/product/brusko_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

using Tessim::CRect;
using windowstest::WindowsFrame;

// The envelope window open on its own, drawn into memory by a clock of the test's.
struct OpenEnvelope
{
    OpenEnvelope()
    {
        f.envelope->setOpen(true);
        draw();
    }
    void draw() { canvas.draw(f.envelope); }
    // The highest row of the column at x (inside the upper graph) that the curve's area covers:
    // the first from the top whose pixel differs from the graph's empty top.
    double curveTop(int x) const
    {
        const CRect& graph = f.envelope->getUpperGraph();
        const int top = static_cast<int>(graph.top) + 2;
        const guitest::Bgra empty = canvas.at(x, top);
        for (int y = top; y < static_cast<int>(graph.bottom); ++y)
        {
            if (canvas.at(x, y) != empty)
                return y;
        }
        return graph.bottom;
    }
    double heightAt(double share) const
    {
        const CRect& graph = f.envelope->getUpperGraph();
        return graph.bottom - share * (graph.bottom - graph.top);
    }

    WindowsFrame f;
    windowstest::Canvas canvas;
};

TEST(EnvelopeWindow, TenBlocksMakeOneColumnOfTheirPeak)
{
    OpenEnvelope e;
    Tessim::CEnvelopeWindow* envelope = e.f.envelope;
    const int lastColumn = static_cast<int>(envelope->getUpperGraph().right) - 1;
    EXPECT_EQ(10, envelope->getBlocksPerColumn());
    EXPECT_GE(e.curveTop(lastColumn), e.heightAt(0.0) - 2.0) << "flat before any block";
    EXPECT_GE(e.curveTop(lastColumn - 40), e.heightAt(0.0) - 2.0);

    const float lows[10] = {0.2f, 0.9f, 0.1f, 0.3f, 0.05f, 0.4f, 0.0f, 0.6f, 0.2f, 0.1f};
    for (int i = 0; i < 9; ++i)
        envelope->addEnvelopeValues(lows[i], 0.5f * lows[i]);
    const int n = envelope->getHistoryLength();
    EXPECT_EQ(0.0f, envelope->getUpperHistory()[n - 1]) << "no column before the tenth block";
    envelope->addEnvelopeValues(lows[9], 0.05f);
    EXPECT_EQ(0.9f, envelope->getUpperHistory()[n - 1]);
    EXPECT_FLOAT_EQ(0.45f, envelope->getLowerHistory()[n - 1]);
    EXPECT_EQ(0.0f, envelope->getUpperHistory()[n - 2]);
    e.draw();
    EXPECT_NEAR(e.heightAt(0.9), e.curveTop(lastColumn), 2.5);
    EXPECT_GE(e.curveTop(lastColumn - 40), e.heightAt(0.0) - 2.0);

    // Ten more blocks scroll it one column to the left; the peak starts over with each column.
    for (int i = 0; i < 10; ++i)
        envelope->addEnvelopeValues(0.25f, 0.0f);
    EXPECT_EQ(0.9f, envelope->getUpperHistory()[n - 2]);
    EXPECT_EQ(0.25f, envelope->getUpperHistory()[n - 1]);

    // Above 1 at the top edge.
    for (int i = 0; i < 10; ++i)
        envelope->addEnvelopeValues(1.7f, 0.0f);
    e.draw();
    EXPECT_NEAR(e.heightAt(1.0), e.curveTop(lastColumn), 2.5);

    // A clear flattens both graphs at once and starts the column over.
    for (int i = 0; i < 4; ++i)
        envelope->addEnvelopeValues(0.8f, 0.8f);
    envelope->clearHistory();
    e.draw();
    EXPECT_GE(e.curveTop(lastColumn), e.heightAt(0.0) - 2.0);
    for (int i = 0; i < 9; ++i)
        envelope->addEnvelopeValues(0.1f, 0.1f);
    EXPECT_EQ(0.0f, envelope->getUpperHistory()[n - 1]) << "the blocks before the clear count no more";
    envelope->addEnvelopeValues(0.1f, 0.1f);
    EXPECT_EQ(0.1f, envelope->getUpperHistory()[n - 1]) << "nor do their peaks";
}

TEST(EnvelopeWindow, TheZoomSetsTheBlocksPerColumn)
{
    WindowsFrame f;
    Tessim::CEnvelopeWindow* envelope = f.envelope;
    Tovrik::CParameter* zoom = envelope->getZoomParameter();
    EXPECT_STREQ("PPZOOM", zoom->key);
    EXPECT_STREQ("Zoom", zoom->shortLabel);
    EXPECT_EQ(1.0f, zoom->min);
    EXPECT_EQ(15.0f, zoom->max);
    EXPECT_EQ(10.0f, zoom->defaultValue);
    EXPECT_EQ(10.0f, zoom->value.load());
    EXPECT_EQ(zoom, envelope->getZoomDial()->getDialParameter());
    EXPECT_EQ(nullptr, envelope->getZoomDial()->getFrame()) << "its gestures go nowhere";
    EXPECT_EQ(f.frame, envelope->getSlotDial(0)->getFrame());

    const struct
    {
        float zoom;
        int32_t blocks;
    } cases[] = {{1.0f, 1}, {4.95f, 5}, {15.0f, 15}, {20.0f, 15}, {0.0f, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.zoom);
        Tovrik::SetValue(zoom, c.zoom);
        EXPECT_EQ(c.blocks, envelope->getBlocksPerColumn());
    }

    // Zoom 1: every block is a column.
    Tovrik::SetValue(zoom, 1.0f);
    envelope->clearHistory();
    const int n = envelope->getHistoryLength();
    envelope->addEnvelopeValues(0.5f, 0.1f);
    envelope->addEnvelopeValues(0.25f, 0.2f);
    EXPECT_EQ(0.5f, envelope->getUpperHistory()[n - 2]);
    EXPECT_EQ(0.25f, envelope->getUpperHistory()[n - 1]);
    EXPECT_EQ(0.2f, envelope->getLowerHistory()[n - 1]);
}

// One host block of a loud constant signal.
void RunLoud(CBrusko& product)
{
    brusko_test::StereoBuffer in(64), out(64);
    for (size_t i = 0; i < in.left.size(); ++i)
        in.left[i] = in.right[i] = (i % 2 == 0) ? 0.9f : -0.9f;
    brusko_test::RunBlock(product, in.channels, out.channels, 64);
}

TEST(EnvelopeWindow, TheFeedReachesTheWindowsInBlockOrder)
{
    WindowsFrame f;
    CBrusko& product = *f.product;
    Tovrik::SetValue(f.envelope->getZoomParameter(), 1.0f);
    Tovrik::SetValue(f.parameter(39), 1.0f); // the ring modulator follows the low-pass

    // What each block leaves for the editor, as its per-block update reads it.
    std::vector<float> lows, highs, gains;
    for (int i = 0; i < 6; ++i)
    {
        RunLoud(product);
        lows.push_back(product.getLowEnvelopeValue());
        highs.push_back(product.getHighEnvelopeValue());
        gains.push_back(product.getLimiterMeterGain());
    }
    EXPECT_EQ(0.0f, f.envelope->getUpperHistory()[f.envelope->getHistoryLength() - 1])
        << "nothing reaches a window from the audio thread";
    f.editor->now += 1000;
    f.editor->idle();

    const int n = f.envelope->getHistoryLength();
    float gain = 1.0f;
    for (size_t i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(lows[i], f.envelope->getUpperHistory()[n - 6 + static_cast<int>(i)]);
        EXPECT_EQ(highs[i], f.envelope->getLowerHistory()[n - 6 + static_cast<int>(i)]);
        const float x = gains[i];
        gain = static_cast<float>(static_cast<double>(gain + (x - gain) * (x > gain ? 0.01f : 1.0f)) + 1e-19);
    }
    EXPECT_GT(lows.back(), 0.0f) << "a loud block moves the follower";
    EXPECT_EQ(gain, f.limiter->getGain());
    Tovrik::CParameter* linked = f.ringMod->getLinkedFrequencyParameter();
    EXPECT_EQ(Tovrik::ClampToRange(linked, product.getRingModFrequency()), linked->value.load());

    // A reset of the effect clears the envelope's graphs at the next pass.
    product.reset();
    f.editor->now += 1000;
    f.editor->idle();
    for (int i = 0; i < n; ++i)
        ASSERT_EQ(0.0f, f.envelope->getUpperHistory()[i]) << i;

    // Close lets the windows go with the other views.
    f.editor->close();
    EXPECT_EQ(nullptr, f.editor->getViewsSink().getEnvelopeWindow());
    EXPECT_EQ(nullptr, f.editor->getViewsSink().getLimiterWindow());
    EXPECT_EQ(nullptr, f.editor->getViewsSink().getRingModWindow());
    RunLoud(product);
    f.editor->idle();
}

} // namespace
