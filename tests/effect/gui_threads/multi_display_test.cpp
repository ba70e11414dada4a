#include "effect/gui/multi_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <thread>

namespace
{

using Tessim::CMultiDisplay;

// An audio thread stores frames of captured samples while the flag is clear and then sets it;
// the editor reads a frame once it sees the flag and clears it when drawn. Each frame the
// editor sees must be whole and newer than the last: the flag has to carry the samples with it
// (under the thread sanitizer, a flag without ordering is reported as a race).
TEST(MultiDisplay, FrameReadyHandsOverTheWholeFrame)
{
    CMultiDisplay display;
    std::array<float, 512> frame{};
    std::atomic<bool> stop{false};
    std::thread audio(
        [&]
        {
            float sequence = 0.0f;
            while (!stop.load())
            {
                if (display.isFrameReady())
                {
                    std::this_thread::yield();
                    continue;
                }
                sequence += 1.0f;
                frame.fill(sequence);
                SetFrameReady(display, true);
            }
        });

    float last = 0.0f;
    for (int drawn = 0; drawn < 2000;)
    {
        if (!display.isFrameReady())
        {
            std::this_thread::yield();
            continue;
        }
        const float first = frame[0];
        EXPECT_GT(first, last);
        EXPECT_TRUE(std::all_of(frame.begin(), frame.end(), [first](float v) { return v == first; }))
            << "frame " << first << " came over torn";
        last = first;
        ++drawn;
        SetFrameReady(display, false);
    }
    stop.store(true);
    audio.join();
}

} // namespace
