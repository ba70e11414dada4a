// The open editor's multi display fed by the product's blocks: what the audio thread processed
// reaches its meters and spectrum at the idle pass, a reset of the effect empties them between
// the blocks before and after it, and close lets the display go.

#include "effect/editor/brusko_editor.h"
#include "effect/editor/my_frame.h"
#include "effect/gui/draw_context.h"
#include "effect/gui/multi_display.h"
#include "effect/product/brusko.h"
#include "tests/effect/editor/editor_test_support.h"
#include "tests/effect/product/brusko_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <thread>

namespace
{

using brusko_test::RunBlock;
using brusko_test::StereoBuffer;
using editortest::EditorOf;
using editortest::MakeProductWithTestEditor;
using editortest::TestEditor;
using Tessim::CMultiDisplay;

constexpr double kPi = 3.14159265358979323846;

double Db(double amplitude)
{
    return 20.0 * std::log10(amplitude);
}

class DisplayedFeed : public ::testing::Test
{
protected:
    void SetUp() override
    {
        product->setSampleRate(44100.0f);
        ASSERT_TRUE(editor->openInTestWindow());
        CMultiDisplay::CInfo record;
        record.size = Tessim::CRect(100, 50, 400, 250);
        record.construct();
        display = static_cast<CMultiDisplay*>(record.object);
        ASSERT_NE(nullptr, display);
        editor->getMyFrame()->addView(display);
        editor->setMultiDisplay(display);
    }

    // Host blocks of 64 frames: a sine of that frequency and amplitude in both channels, its
    // phase running on over the calls.
    void runSine(int32_t blocks, double hz, float amplitude)
    {
        for (int32_t b = 0; b < blocks; ++b)
        {
            StereoBuffer in(64), out(64);
            for (size_t i = 0; i < 64; ++i, ++t)
                in.left[i] = in.right[i] =
                    amplitude *
                    static_cast<float>(std::sin(2.0 * kPi * hz * static_cast<double>(t) / 44100.0));
            RunBlock(*product, in.channels, out.channels, 64);
        }
    }
    void idleLater()
    {
        editor->now += 40;
        editor->idle();
    }
    // Draws the display as the frame would, which analyses a window handed over.
    void draw()
    {
        auto* context = new Tessim::CDrawContext(nullptr, nullptr);
        display->draw(context);
        context->forget();
    }
    float level(CMultiDisplay::Meter which) const { return display->getMeter(which).getLevel(); }
    int32_t peakColumn(int32_t width) const
    {
        int32_t peak = 0;
        for (int32_t c = 1; c < width; ++c)
            if (display->getAnalyser().columnValue(c, width) >
                display->getAnalyser().columnValue(peak, width))
                peak = c;
        return peak;
    }

    std::unique_ptr<CBrusko> product = MakeProductWithTestEditor();
    TestEditor* editor = EditorOf(*product);
    CMultiDisplay* display = nullptr;
    int64_t t = 0;
};

TEST_F(DisplayedFeed, TheMetersAndTheSpectrumShowTheProcessedBlocksAtIdle)
{
    runSine(40, 1000.0, 0.5f);
    EXPECT_EQ(Tessim::MultiDisplayMeter::kInitialLevel, level(CMultiDisplay::InputLeft))
        << "nothing reaches the display from the audio thread";
    idleLater();
    // Every block of the sine peaks near 0.5: the smoother stepped up at once and stays.
    EXPECT_NEAR(Db(0.5), level(CMultiDisplay::InputLeft), 0.1);
    EXPECT_NEAR(Db(0.5), level(CMultiDisplay::InputRight), 0.1);
    EXPECT_GT(level(CMultiDisplay::OutputLeft), -60.0f);
    EXPECT_GT(level(CMultiDisplay::OutputRight), -60.0f);

    draw();
    constexpr int32_t kWidth = 300;
    EXPECT_NEAR(kWidth * std::log(40.0) / std::log(720.0), peakColumn(kWidth), 2.0)
        << "the processed sine peaks at 1 kHz";
    EXPECT_GT(display->getAnalyser().columnValue(peakColumn(kWidth), kWidth), -60.0f);
}

TEST_F(DisplayedFeed, AResetEmptiesTheMetersAndTheSpectrumBetweenItsBlocks)
{
    runSine(40, 1000.0, 0.5f);
    idleLater();
    draw();
    ASSERT_NEAR(Db(0.5), level(CMultiDisplay::InputLeft), 0.1);

    // A reset from another thread, then a quiet block: the meter starts over from rest and
    // shows the quiet block's own level, where without the reset it would fall 1 % from -6 dB.
    std::thread([&] { product->reset(); }).join();
    runSine(1, 1000.0, 0.01f);
    idleLater();
    EXPECT_LT(level(CMultiDisplay::InputLeft), -35.0f);
    EXPECT_NEAR(Db(0.5), display->getMeter(CMultiDisplay::InputLeft).getHold(), 0.1) << "the hold stays";

    // The spectrum is emptied at the next draw and stays empty until a whole window came.
    draw();
    for (int32_t k = 0; k < Tessim::SpectrumAnalyser::kBinCount; k += 64)
        ASSERT_EQ(Tessim::SpectrumAnalyser::kEmptyBin, display->getAnalyser().getBin(k)) << k;
    runSine(40, 1000.0, 0.5f);
    idleLater();
    draw();
    EXPECT_GT(display->getAnalyser().columnValue(peakColumn(300), 300), -60.0f);
}

TEST_F(DisplayedFeed, CloseLetsTheDisplayGoAndTheNextOpenFeedsOnlyTheNewOne)
{
    runSine(4, 1000.0, 0.5f);
    editor->close();
    EXPECT_EQ(nullptr, editor->getMultiDisplay());
    EXPECT_EQ(nullptr, editor->getFeedSink());
    runSine(40, 1000.0, 0.5f);
    editor->idle(); // closed: the old display, retired with its frame, is not reached

    ASSERT_TRUE(editor->openInTestWindow());
    CMultiDisplay::CInfo record;
    record.size = Tessim::CRect(0, 0, 300, 200);
    record.construct();
    auto* second = static_cast<CMultiDisplay*>(record.object);
    editor->getMyFrame()->addView(second);
    editor->setMultiDisplay(second);
    idleLater();
    EXPECT_EQ(Tessim::MultiDisplayMeter::kInitialLevel, second->getMeter(CMultiDisplay::InputLeft).getLevel())
        << "nothing from before the open";
    runSine(1, 1000.0, 0.25f);
    idleLater();
    EXPECT_GT(second->getMeter(CMultiDisplay::InputLeft).getLevel(), -20.0f);
}

} // namespace
