#include "tests/host/common/signal_generator.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace
{

using testhost::AudioBuffer;
using testhost::GenerateSignal;

float Peak(const std::vector<float>& s)
{
    float peak = 0.0f;
    for (float v : s)
        peak = std::max(peak, std::fabs(v));
    return peak;
}

TEST(SignalGenerator, ShapesAndLevels)
{
    AudioBuffer audio;
    std::string error;
    ASSERT_TRUE(GenerateSignal("sine:441:0.8", 44100.0, 1000, 2, &audio, &error)) << error;
    ASSERT_EQ(2u, audio.channelCount());
    EXPECT_EQ(audio.channels[0], audio.channels[1]);
    EXPECT_NEAR(0.8f, Peak(audio.channels[0]), 1e-4);
    EXPECT_NEAR(0.0f, audio.channels[0][100], 1e-5) << "441 Hz at 44.1 kHz repeats every 100 frames";

    ASSERT_TRUE(GenerateSignal("impulse:250", 44100.0, 1000, 1, &audio, &error));
    std::vector<size_t> ones;
    for (size_t i = 0; i < audio.frameCount(); ++i)
        if (audio.channels[0][i] != 0.0f)
            ones.push_back(i);
    EXPECT_EQ((std::vector<size_t>{0, 250, 500, 750}), ones);

    ASSERT_TRUE(GenerateSignal("dc:-0.25", 48000.0, 10, 3, &audio, &error));
    EXPECT_EQ(3u, audio.channelCount());
    EXPECT_EQ(std::vector<float>(10, -0.25f), audio.channels[2]);
    EXPECT_EQ(48000.0, audio.sampleRate);

    ASSERT_TRUE(GenerateSignal("sweep:20:20000", 44100.0, 44100, 1, &audio, &error));
    EXPECT_NEAR(0.5f, Peak(audio.channels[0]), 1e-3);
}

TEST(SignalGenerator, NoiseIsTheSameEveryRun)
{
    AudioBuffer a, b;
    std::string error;
    ASSERT_TRUE(GenerateSignal("noise:1", 44100.0, 4096, 1, &a, &error));
    ASSERT_TRUE(GenerateSignal("noise:1", 44100.0, 4096, 1, &b, &error));
    EXPECT_EQ(a.channels, b.channels);
    EXPECT_LE(Peak(a.channels[0]), 1.0f);
    EXPECT_GT(Peak(a.channels[0]), 0.9f);
}

TEST(SignalGenerator, RefusesWhatItDoesNotKnow)
{
    AudioBuffer audio;
    std::string error;
    for (const char* bad : {"square:440", "sine", "sine:abc", "sweep:0:100", "impulse:-3", "dc:"})
    {
        error.clear();
        EXPECT_FALSE(GenerateSignal(bad, 44100.0, 10, 2, &audio, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
    EXPECT_FALSE(GenerateSignal("silence", 0.0, 10, 2, &audio, &error));
}

} // namespace
