// The plug-in object with a host thread automating, suspending and resuming while the audio
// thread renders: the claim keeps the engine to one thread at a time, no value is lost or
// overtaken by an older one, and a suspend during a block resets after it.

#include "tests/host/vst2/vst2_plugin.h"
#include "tests/host/vst2/vst2_render.h"
#include "tests/synth/plugin/recording_engine.h"
#include "tests/synth/plugin/test_host.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace
{

using namespace synthtest;

// The audio thread's side: a note list and output blocks made before it starts.
class AudioSide
{
public:
    explicit AudioSide(AEffect* effect)
        : effect_(effect), notes_({{20, 0x90, 60, 100}, {220, 0x80, 60, 100}}), left_(300), right_(300)
    {
    }

    void block(VstInt32 frames)
    {
        effect_->dispatcher(effect_, effProcessEvents, 0, 0, notes_.list(), 0.0f);
        float* outputs[2] = {left_.data(), right_.data()};
        effect_->processReplacing(effect_, nullptr, outputs, frames);
    }

private:
    AEffect* effect_;
    MidiList notes_;
    std::vector<float> left_, right_;
};

// Renders a 300-frame block on an audio thread of its own and holds it inside its first
// sub-block while hostSide runs here; hostSide lets the block go on by calling release (from
// any thread), after which the block still takes 20 ms, and may hand back a thread to join
// once the block is done. Answers the engine calls other than events, in order.
std::vector<EngineCall::Kind> AroundABlock(TestPlugin& plugin,
                                           const std::function<std::thread(std::function<void()>)>& hostSide)
{
    RecordingEngine& engine = plugin.engine();
    AudioSide audio(plugin.effect());
    audio.block(128);
    engine.calls.clear();
    std::atomic<bool> inBlock{false}, released{false};
    engine.onSubBlock = [&](int32_t start, int32_t)
    {
        if (start != 0 || inBlock.exchange(true))
            return;
        while (!released.load())
            std::this_thread::yield();
        // Give the host side every chance to go ahead while the block still runs.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    };
    std::thread audioThread([&] { audio.block(300); });
    while (!inBlock.load())
        std::this_thread::yield();
    std::thread other = hostSide([&] { released.store(true); });
    audioThread.join();
    if (other.joinable())
        other.join();
    engine.onSubBlock = nullptr;
    std::vector<EngineCall::Kind> kinds;
    for (const EngineCall& c : engine.calls)
        if (c.kind != EngineCall::kDispatch)
            kinds.push_back(c.kind);
    return kinds;
}

TEST(SynthPluginThreads, HostThreadsAutomateSuspendAndResumeWhileBlocksRender)
{
    TestPlugin plugin;
    plugin.start(44100.0f, 256);
    AEffect* effect = plugin.effect();
    AudioSide audio(effect);
    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};

    std::thread audioThread(
        [&]
        {
            while (!stop.load())
            {
                audio.block(blocks.load() % 3 == 0 ? 300 : 100);
                blocks.fetch_add(1);
            }
        });
    std::thread automation(
        [&]
        {
            for (int round = 0; round < 4000; ++round)
                effect->setParameter(effect, round % 20, static_cast<float>(round % 97) / 96.0f);
        });
    // The main thread suspends and resumes, now and then at a new block length (a rebuild).
    for (int cycle = 0; cycle < 50; ++cycle)
    {
        plugin.dispatch(effMainsChanged, 0, 0);
        plugin.dispatch(effSetBlockSize, 0, cycle % 2 == 0 ? 256 : 64);
        plugin.dispatch(effMainsChanged, 0, 1);
        (void)effect->getParameter(effect, cycle % 20);
    }
    automation.join();
    while (blocks.load() < 200)
        std::this_thread::yield();
    stop.store(true);
    audioThread.join();

    // One more block takes what is still posted: the engine ends on the values the host reads.
    audio.block(100);
    for (VstInt32 i = 0; i < OSVEL::kParameterCount; ++i)
        EXPECT_EQ(effect->getParameter(effect, i), plugin.engine().lastValues[i]) << i;
}

TEST(SynthPluginThreads, TheEngineEndsOnTheLastValueOfEveryParameter)
{
    TestPlugin plugin;
    plugin.start(44100.0f, 128);
    AEffect* effect = plugin.effect();
    AudioSide audio(effect);
    RecordingEngine& engine = plugin.engine();
    std::atomic<bool> done{false};
    std::thread automation(
        [&]
        {
            for (int round = 0; round < 20000; ++round)
                effect->setParameter(effect, round % OSVEL::kParameterCount,
                                     static_cast<float>(round) / 20000.0f);
            done.store(true);
        });
    while (!done.load())
        audio.block(128);
    automation.join();
    audio.block(128);
    for (VstInt32 i = 0; i < OSVEL::kParameterCount; ++i)
    {
        const int lastRound = (20000 - 1 - i) / OSVEL::kParameterCount * OSVEL::kParameterCount + i;
        EXPECT_EQ(static_cast<float>(lastRound) / 20000.0f, effect->getParameter(effect, i)) << i;
        EXPECT_EQ(effect->getParameter(effect, i), engine.lastValues[i]) << i;
    }
}

TEST(SynthPluginThreads, ASuspendDuringABlockResetsWhenTheBlockEnds)
{
    TestPlugin plugin;
    plugin.start(44100.0f, 512);
    // The block waits until the suspend has returned: suspend must not wait for the block.
    const auto kinds = AroundABlock(plugin,
                                    [&](const std::function<void()>& release)
                                    {
                                        plugin.dispatch(effMainsChanged, 0, 0);
                                        release();
                                        return std::thread();
                                    });
    EXPECT_EQ((std::vector<EngineCall::Kind>{EngineCall::kSubBlock, EngineCall::kSubBlock,
                                             EngineCall::kSubBlock, EngineCall::kResetEngine}),
              kinds);
}

TEST(SynthPluginThreads, AResumeWaitsForTheRunningBlockBeforeItRebuilds)
{
    TestPlugin plugin;
    plugin.start(44100.0f, 512);
    const auto kinds = AroundABlock(plugin,
                                    [&](const std::function<void()>& release)
                                    {
                                        plugin.dispatch(effSetSampleRate, 0, 0, nullptr, 48000.0f);
                                        return std::thread(
                                            [&plugin, release]
                                            {
                                                release();
                                                plugin.dispatch(effMainsChanged, 0, 1);
                                            });
                                    });
    EXPECT_EQ(
        (std::vector<EngineCall::Kind>{EngineCall::kSubBlock, EngineCall::kSubBlock, EngineCall::kSubBlock,
                                       EngineCall::kBuild, EngineCall::kResetVoicesAndKnobs}),
        kinds);
}

TEST(SynthPluginThreads, TheLibraryRendersWhileASecondThreadAutomates)
{
    std::string error;
    auto plugin = testhost::Vst2Plugin::Load(MARVANE1_PLUGIN, testhost::HostOptions(), &error);
    ASSERT_TRUE(plugin) << error;
    testhost::AudioBuffer silence, output;
    silence.sampleRate = 44100.0;
    testhost::RenderSettings settings;
    settings.blockSize = 96;
    settings.threaded = {{5, {0.1f, 0.9f}}, {148, {0.0f, 1.0f}}, {242, {0.3f, 0.7f}}};
    settings.midi = {{0, {0x90, 60, 100}}, {10000, {0x80, 60, 0}}};
    testhost::RenderReport report;
    ASSERT_TRUE(testhost::Render(*plugin, silence, 22050, settings, &output, &report, &error)) << error;
    EXPECT_GT(report.threadedCalls, 0u);
    const float value = plugin->getParameter(5);
    EXPECT_TRUE(value == 0.1f || value == 0.9f) << value;
}

TEST(SynthPluginThreads, TheLibraryPlaysWhileASecondThreadSuspendsAndResumesIt)
{
    std::string error;
    auto plugin = testhost::Vst2Plugin::Load(MARVANE1_PLUGIN, testhost::HostOptions(), &error);
    ASSERT_TRUE(plugin) << error;
    plugin->setSampleRate(44100.0);
    plugin->setBlockSize(256);
    plugin->resume();
    AEffect* effect = plugin->effect();
    // Reverb and echo on: their tails are what a reset clears.
    for (VstInt32 effectSwitch : {220, 224})
        plugin->setParameter(effectSwitch, 1.0f);
    MidiList notes({{0, 0x90, 60, 100}, {40, 0x90, 67, 90}, {200, 0x80, 60, 0}, {220, 0xB0, 123, 0}});
    std::atomic<bool> done{false};
    std::atomic<int> blocks{0};
    bool finite = true;
    std::thread audio(
        [&]
        {
            std::vector<float> left(256), right(256);
            float* outputs[2] = {left.data(), right.data()};
            while (!done.load())
            {
                effect->dispatcher(effect, effProcessEvents, 0, 0, notes.list(), 0.0f);
                effect->processReplacing(effect, nullptr, outputs, 256);
                for (float v : left)
                    finite = finite && std::isfinite(v);
                blocks.fetch_add(1);
            }
        });
    // The host's main thread suspends and resumes while blocks render: a suspend that finds a
    // block running leaves the reset to that block's end.
    for (int i = 0; i < 200; ++i)
    {
        const int seen = blocks.load();
        while (blocks.load() < seen + 1 + i % 3)
            std::this_thread::yield();
        effect->dispatcher(effect, effMainsChanged, 0, 0, nullptr, 0.0f);
        if (i % 4 != 3)
            std::this_thread::yield();
        effect->dispatcher(effect, effMainsChanged, 0, 1, nullptr, 0.0f);
    }
    done = true;
    audio.join();
    EXPECT_TRUE(finite);
    EXPECT_GT(blocks.load(), 200);
}

} // namespace
