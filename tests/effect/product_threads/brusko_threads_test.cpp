// The product driven from two or three threads at once, as hosts do: an audio thread running
// process, and other threads changing parameters, restoring and taking states. The thread
// sanitizer runs these tests too.

#include "effect/framework/chunk_container.h"
#include "effect/framework/property_manager.h"
#include "tests/effect/product/brusko_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

namespace
{

using namespace brusko_test;
using namespace Tovrik;

using Bytes = std::vector<uint8_t>;

// The audio thread: host blocks of 512 frames in sub-blocks of 88, with an optional hook run
// before each block in this thread (host automation). It counts its blocks and the unclean
// samples it put out.
class AudioThread
{
public:
    template <typename BeforeBlock>
    AudioThread(CBrusko& product, int64_t frames, uint32_t seed, BeforeBlock before)
        : thread_(
              [this, &product, frames, seed, before]() mutable
              {
                  StressSignal signal(seed);
                  StereoBuffer in(512), out(512);
                  for (int64_t done = 0; done < frames; done += 512)
                  {
                      before(blocks_.load());
                      signal.fill(in, done, 44100.0);
                      RunBlock(product, in.channels, out.channels, 512);
                      unclean_.fetch_add(CountUncleanSamples(out));
                      blocks_.fetch_add(1);
                  }
                  finished_.store(true);
              })
    {
    }
    AudioThread(CBrusko& product, int64_t frames, uint32_t seed)
        : AudioThread(product, frames, seed, [](int64_t) {})
    {
    }
    ~AudioThread()
    {
        if (thread_.joinable())
            thread_.join();
    }

    void join() { thread_.join(); }
    bool finished() const { return finished_.load(); }
    int64_t blocks() const { return blocks_.load(); }
    int64_t unclean() const { return unclean_.load(); }

private:
    std::atomic<int64_t> blocks_{0};
    std::atomic<int64_t> unclean_{0};
    std::atomic<bool> finished_{false};
    std::thread thread_;
};

Bytes ChunkOf(CBrusko& product)
{
    void* data = nullptr;
    const int32_t size = product.getChunk(&data);
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    return size > 0 ? Bytes(bytes, bytes + size) : Bytes();
}

// The parameter values a state holds, read back independently of the product.
std::vector<float> ValuesOf(const Bytes& chunk)
{
    ChunkContainer container;
    container.SetTag("KRX-brusko-Preset");
    if (container.Read(chunk.data(), static_cast<int32_t>(chunk.size())) != ChunkContainer::kReadDone)
        return {};
    int32_t size = 0;
    const void* parameters = container.FindChunk("Parameters", &size);
    CPropertyManager reader;
    RegisterBruskoParameters(&reader, nullptr);
    if (parameters == nullptr || !reader.ReadParameterChunk(parameters, size))
        return {};
    std::vector<float> values;
    for (int32_t row = 0; row < reader.GetParameterCount(); ++row)
        values.push_back(reader.GetParameter(row)->value);
    return values;
}

TEST(BruskoThreads, TenMinutesAutomatedFromAnotherThreadThroughTheHandOver)
{
    auto product = MakeProduct();
    // A loaded machine may leave this thread asleep while the audio thread runs through all ten
    // minutes: the audio thread waits whenever this one has not had a round in 32 blocks, so the
    // two really overlap.
    std::atomic<int64_t> rounds{0};
    AudioThread audio(*product, kTenMinutesAt44k1, 3,
                      [&rounds](int64_t blocks)
                      {
                          while (blocks > 32 * rounds.load())
                              std::this_thread::yield();
                      });
    std::mt19937 random(4);
    int64_t seen = 0;
    while (!audio.finished())
    {
        const int64_t blocks = audio.blocks();
        if (blocks == seen)
        {
            std::this_thread::yield();
            continue;
        }
        seen = blocks;
        const int64_t round = rounds.fetch_add(1) + 1;
        AutomateEveryRow(*product, random);
        // Now and then the other calls of the host's threads: a state taken and restored, a reset.
        if (round % 64 == 0)
        {
            const Bytes chunk = ChunkOf(*product);
            EXPECT_EQ(41u, ValuesOf(chunk).size());
            product->setChunk(const_cast<uint8_t*>(chunk.data()), static_cast<int32_t>(chunk.size()));
        }
        if (round % 97 == 0)
            product->reset();
    }
    audio.join();
    EXPECT_GE(audio.blocks() * 512, kTenMinutesAt44k1);
    EXPECT_EQ(0, audio.unclean());
    EXPECT_GT(rounds.load(), 1000);
}

// Two writers at once: host automation applied in the audio thread before each block, the
// editor's changes and state restores from another.
TEST(BruskoThreads, AudioThreadAndEditorThreadWriteAtOnce)
{
    auto product = MakeProduct();
    std::mt19937 audioRandom(5);
    AudioThread audio(*product, 60 * 44100, 6, [&](int64_t) { AutomateEveryRow(*product, audioRandom); });
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    int64_t rounds = 0;
    while (!audio.finished())
    {
        ++rounds;
        for (int32_t row = 0; row < kBruskoParameterCount; row += 3)
            SkewMap(product->getParameter(row), unit(random), nullptr);
        if (rounds % 50 == 0)
        {
            const Bytes chunk = ChunkOf(*product);
            product->setChunk(const_cast<uint8_t*>(chunk.data()), static_cast<int32_t>(chunk.size()));
        }
        std::this_thread::yield();
    }
    audio.join();
    EXPECT_EQ(0, audio.unclean());
}

// A linked change and a bulk change (the way preset loading sets many values) are each one
// change: every state taken while audio runs and another thread writes shows the linked
// cutoffs at their ratio of 2 and the modulation rows all at their minimum or all at their
// maximum, never a mix.
TEST(BruskoThreads, StatesTakenWhileOthersWriteAreConsistentSnapshots)
{
    auto product = MakeProduct();
    SetRow(*product, kRowLowPassFreq, 4000.0f);
    SetRow(*product, kRowHighPassFreq, 2000.0f);
    SetRow(*product, kRowLinkFilters, 1.0f);
    auto bulkChange = [&](bool toMax)
    {
        product->beginLoad();
        for (int32_t row = kRowLpAttack; row < kBruskoParameterCount; ++row)
        {
            CParameter* p = product->getParameter(row);
            SetValue(p, toMax ? p->max : p->min, nullptr);
        }
        product->endLoad();
    };
    bulkChange(false);

    AudioThread audio(*product, 30 * 44100, 8);
    std::atomic<bool> stop{false};
    std::thread writer(
        [&]
        {
            std::mt19937 random(9);
            std::uniform_real_distribution<float> cutoff(100.0f, 20000.0f);
            for (int64_t round = 0; !stop.load(); ++round)
            {
                SetRow(*product, kRowLowPassFreq, cutoff(random));
                if (round % 20 == 0)
                    bulkChange((round / 20) % 2 == 1);
                // A user's or a host's changes come with pauses between them.
                std::this_thread::yield();
            }
        });
    const int32_t rows = kBruskoParameterCount - kRowLpAttack;
    // Enough states are taken however the threads are scheduled: a loaded machine may finish
    // the audio before many were taken, so the taking goes on past it while the writer runs.
    const int64_t wanted = 200;
    int64_t checked = 0;
    while (!audio.finished() || checked < wanted)
    {
        const std::vector<float> values = ValuesOf(ChunkOf(*product));
        ASSERT_EQ(41u, values.size());
        EXPECT_NEAR(2.0f, values[kRowLowPassFreq] / values[kRowHighPassFreq], 1e-5f);
        int32_t atMin = 0, atMax = 0;
        for (int32_t row = kRowLpAttack; row < kBruskoParameterCount; ++row)
        {
            const CParameter* p = product->getParameter(row);
            atMin += values[static_cast<size_t>(row)] == p->min ? 1 : 0;
            atMax += values[static_cast<size_t>(row)] == p->max ? 1 : 0;
        }
        EXPECT_TRUE(atMin == rows || atMax == rows) << atMin << " " << atMax;
        ++checked;
    }
    stop.store(true);
    writer.join();
    audio.join();
    EXPECT_GE(checked, wanted);
    EXPECT_EQ(0, audio.unclean());
}

// The mode change and its swap of the two sides' settings are one change as well.
TEST(BruskoThreads, ModeAndItsSwapAreSeenTogether)
{
    auto product = MakeProduct();
    SetRow(*product, kRowLowPassQ, 0.25f);
    SetRow(*product, kRowHighPassQ, 0.75f);
    SetRow(*product, kRowLowPassSlope, 1.0f);
    SetRow(*product, kRowHighPassSlope, 4.0f);

    AudioThread audio(*product, 30 * 44100, 10);
    std::atomic<bool> stop{false};
    std::thread writer(
        [&]
        {
            for (int64_t round = 0; !stop.load(); ++round)
            {
                SetRow(*product, kRowFilterMode, static_cast<float>(round % 2));
                std::this_thread::yield();
            }
        });
    // Enough states are taken however the threads are scheduled: a loaded machine may finish
    // the audio before many were taken, so the taking goes on past it while the writer runs.
    const int64_t wanted = 200;
    int64_t checked = 0;
    while (!audio.finished() || checked < wanted)
    {
        const std::vector<float> values = ValuesOf(ChunkOf(*product));
        ASSERT_EQ(41u, values.size());
        const bool swapped = values[kRowFilterMode] >= 0.5f;
        EXPECT_FLOAT_EQ(swapped ? 0.75f : 0.25f, values[kRowLowPassQ]);
        EXPECT_FLOAT_EQ(swapped ? 0.25f : 0.75f, values[kRowHighPassQ]);
        EXPECT_EQ(swapped ? 4.0f : 1.0f, values[kRowLowPassSlope]);
        EXPECT_EQ(swapped ? 1.0f : 4.0f, values[kRowHighPassSlope]);
        ++checked;
    }
    stop.store(true);
    writer.join();
    audio.join();
    EXPECT_GE(checked, wanted);
    EXPECT_EQ(0, audio.unclean());
}

// The host takes its state in its own thread while the editor saves presets and moves
// parameters in another, and audio runs: the two never share a buffer.
TEST(BruskoThreads, HostStatesAndPresetStatesAtOnce)
{
    auto product = MakeProduct();
    AudioThread audio(*product, 20 * 44100, 11);
    std::atomic<bool> stop{false};
    std::atomic<int64_t> presets{0};
    std::thread editor(
        [&]
        {
            std::mt19937 random(12);
            std::vector<uint8_t> chunk;
            while (!stop.load())
            {
                AutomateEveryRow(*product, random);
                if (product->getPresetChunk(chunk) &&
                    ValuesOf(Bytes(chunk.begin(), chunk.end())).size() == 41u)
                    presets.fetch_add(1);
            }
        });
    int64_t states = 0;
    while (!audio.finished())
    {
        ASSERT_EQ(41u, ValuesOf(ChunkOf(*product)).size());
        ++states;
    }
    stop.store(true);
    editor.join();
    audio.join();
    EXPECT_GT(states, 10);
    EXPECT_GT(presets.load(), 10);
    EXPECT_EQ(0, audio.unclean());
}

// Changes made while no audio runs are applied at once by the thread that makes them; while
// audio runs they wait for the audio thread's next sub-block.
TEST(BruskoThreads, ChangesReachTheFiltersWithOrWithoutAudio)
{
    auto product = MakeProduct();
    std::thread([&] { SetRow(*product, kRowLowPassSlope, 4.0f); }).join();
    EXPECT_EQ(96, product->getLowPassPair().left.getSlope());

    std::atomic<bool> stop{false};
    std::atomic<int64_t> blocks{0};
    std::thread audio(
        [&]
        {
            StereoBuffer in(512), out(512);
            while (!stop.load())
            {
                RunBlock(*product, in.channels, out.channels, 512);
                blocks.fetch_add(1);
            }
        });
    while (blocks.load() < 2)
        std::this_thread::yield();
    SetRow(*product, kRowLowPassSlope, 1.0f);
    SetRow(*product, kRowFilterMode, 1.0f);
    const int64_t after = blocks.load();
    while (blocks.load() < after + 2)
        std::this_thread::yield();
    stop.store(true);
    audio.join();
    EXPECT_EQ(1, product->getFilterMode());
    // The mode swap moved the slopes: LP takes the high-pass side's 24 dB, HP the 12 dB.
    EXPECT_EQ(24, product->getLowPassPair().left.getSlope());
    EXPECT_EQ(12, product->getHighPassPair().right.getSlope());
}

} // namespace
