// The multi display fed from an audio thread while the GUI thread draws it: levels, blocks and
// resets arrive there and host automation changes the filter parameters there too, while the
// GUI thread draws, runs the frame's idle pass and resets the display as well. Under the thread
// sanitizer every hand-over must be clean; afterwards the display shows what was fed last.

#include "effect/framework/parameter.h"
#include "effect/gui/multi_display.h"
#include "tests/effect/gui/control_rig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace
{

using Tessim::CMultiDisplay;
using Tessim::CRect;
using Tessim::MultiDisplayCurves;
using Tovrik::CParameter;

TEST(MultiDisplayThreads, AFeedingThreadDuringDrawingHandsOverCleanly)
{
    CParameter parameters[CMultiDisplay::kParameterCount];
    CMultiDisplay::CInfo record;
    record.size = CRect(0, 0, 300, 200);
    for (int32_t i = 0; i < CMultiDisplay::kParameterCount; ++i)
        record.parameters[i] = &parameters[i];
    CParameter& lowPass = parameters[CMultiDisplay::LowPassFrequency];
    Tovrik::SetMax(&lowPass, 22050.0f);
    Tovrik::SetValue(&lowPass, 1000.0f);
    Tovrik::SetMax(&parameters[CMultiDisplay::LowPassSlope], 4.0f);
    Tovrik::SetMin(&parameters[CMultiDisplay::LowPassSlope], 1.0f);
    Tovrik::SetMax(&parameters[CMultiDisplay::HighPassFrequency], 22050.0f);

    guitest::FrameRig rig;
    record.construct();
    auto* display = rig.add(static_cast<CMultiDisplay*>(record.object));

    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};
    std::thread audio(
        [&]
        {
            std::vector<float> block(512);
            int64_t t = 0;
            for (int n = 0; !stop.load(std::memory_order_relaxed); ++n)
            {
                for (float& sample : block)
                    sample =
                        static_cast<float>(0.1 * std::sin(2.0 * 3.14159265358979 * 1000.0 * t++ / 44100.0));
                display->setInputLevels(0.5f, 0.25f);
                display->setOutputLevels(0.1f, 0.1f);
                display->feedSpectrum(block.data(), block.data(), 512);
                if (n % 50 == 25)
                    display->resetDisplay();
                if (n % 8 == 0)
                    Tovrik::SetValue(&lowPass, 500.0f + static_cast<float>(n % 40) * 50.0f);
                blocks.fetch_add(1, std::memory_order_relaxed);
                std::this_thread::yield();
            }
            // The last settings the GUI thread is to show.
            Tovrik::SetValue(&lowPass, 4321.0f);
            Tovrik::SetValue(&parameters[CMultiDisplay::LowPassSlope], 4.0f);
        });

    guitest::FrameRig::Context context;
    for (int frame = 0; frame < 150 || blocks.load() < 200; ++frame)
    {
        display->draw(context);
        rig.frame->idle();
        if (frame % 40 == 39)
            display->resetDisplay();
    }
    stop.store(true);
    audio.join();

    // A window the audio thread left is taken (or dropped, from before a reset); then the last
    // automation and a last window of the sine.
    display->draw(context);
    std::vector<float> block(512);
    for (int i = 0; i < 8; ++i)
    {
        for (int32_t j = 0; j < 512; ++j)
            block[static_cast<size_t>(j)] =
                static_cast<float>(0.1 * std::sin(2.0 * 3.14159265358979 * 1000.0 * (i * 512 + j) / 44100.0));
        display->feedSpectrum(block.data(), block.data(), 512);
    }
    display->setInputLevels(0.5f, 0.5f);
    display->draw(context);
    EXPECT_EQ(display->getCurves().cutoff(MultiDisplayCurves::LowPass), 4321.0);
    EXPECT_EQ(display->getCurves().order(MultiDisplayCurves::LowPass), 8);
    EXPECT_NEAR(display->getMeter(CMultiDisplay::InputLeft).getLevel(), 20.0 * std::log10(0.5), 0.01);
    const int32_t width = static_cast<int32_t>(display->getCurveArea().getWidth());
    int32_t peak = 0;
    for (int32_t c = 1; c < width; ++c)
        if (display->getAnalyser().columnValue(c, width) > display->getAnalyser().columnValue(peak, width))
            peak = c;
    EXPECT_NEAR(peak, width * std::log(40.0) / std::log(720.0), 2.0) << "the 1 kHz sine";
}

} // namespace
