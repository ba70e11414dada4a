// A host automating the adapter from other threads while its audio thread processes: every
// host thread reads back what it set at once, the last values land, and the audio thread is
// never held up.

#include "tests/effect/hosts/vst2/adapter/test_host.h"

#include <atomic>
#include <cmath>
#include <gtest/gtest.h>
#include <thread>

namespace
{

using namespace hosttest;

constexpr int kSteps = 4000;

TEST(TovrikVSTThreads, AutomationFromTwoThreadsWhileAudioRuns)
{
    TestHost host;
    ASSERT_TRUE(host.load());
    host.start(44100.0f, 64);
    TestProduct* product = host.product();
    std::atomic<bool> running{true};
    std::atomic<int> blocks{0};

    std::thread audio(
        [&]
        {
            std::vector<float> inL(64, 0.5f), inR(64, -0.5f), outL(64), outR(64);
            float* in[2] = {inL.data(), inR.data()};
            float* out[2] = {outL.data(), outR.data()};
            while (running.load())
            {
                host.effect->processReplacing(host.effect, in, out, 64);
                blocks.fetch_add(1);
            }
        });

    std::atomic<int> readBackMismatches{0};
    auto automate = [&](VstInt32 index)
    {
        for (int step = 1; step <= kSteps; ++step)
        {
            const float value = static_cast<float>(step) / kSteps;
            host.setParameter(index, value);
            if (std::fabs(host.getParameter(index) - value) > 1e-4f)
                readBackMismatches.fetch_add(1);
        }
    };
    std::thread gain(automate, 0);
    std::thread cutoff(automate, 1);
    std::thread texts(
        [&]
        {
            for (int i = 0; i < kSteps; ++i)
            {
                char text[64];
                host.adapter()->getParameterDisplay(i % 3, text);
            }
        });
    gain.join();
    cutoff.join();
    texts.join();
    // Let the audio thread run a few more blocks, then stop it.
    const int seen = blocks.load();
    while (blocks.load() < seen + 4)
        std::this_thread::yield();
    running = false;
    audio.join();

    EXPECT_EQ(0, readBackMismatches.load());
    EXPECT_EQ(2.0f, product->params[TestProduct::kGain].value);
    EXPECT_EQ(20000.0f, product->params[TestProduct::kCutoff].value);
    EXPECT_EQ(1.0f, host.getParameter(0));
    EXPECT_EQ(1.0f, host.getParameter(1));
}

TEST(TovrikVSTThreads, AStateCallLandsChangesWhileTheAudioThreadComesAndGoes)
{
    TestHost host;
    ASSERT_TRUE(host.load());
    host.start(44100.0f, 64);
    TestProduct* product = host.product();
    std::atomic<bool> running{true};
    // Bursts of blocks with pauses longer than the adapter's wait, so that some state calls find
    // the audio thread gone and land the changes themselves while a burst may start.
    std::thread audio(
        [&]
        {
            std::vector<float> inL(64, 0.5f), inR(64, -0.5f), outL(64), outR(64);
            float* in[2] = {inL.data(), inR.data()};
            float* out[2] = {outL.data(), outR.data()};
            while (running.load())
            {
                for (int i = 0; i < 20; ++i)
                    host.effect->processReplacing(host.effect, in, out, 64);
                std::this_thread::sleep_for(std::chrono::milliseconds(25));
            }
        });
    for (int step = 1; step <= 12; ++step)
    {
        host.setParameter(0, static_cast<float>(step) / 16.0f);
        void* data = nullptr;
        host.dispatch(effGetChunk, 1, 0, &data);
    }
    running = false;
    audio.join();
    EXPECT_EQ(2.0f * 12.0f / 16.0f, product->params[TestProduct::kGain].value);
}

} // namespace
