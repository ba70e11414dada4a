// Two engines at two rates build their graphs and play notes at the same moment on two
// threads, as two plug-in instances in one host may: each takes the shared wave tables and its
// own rate's pitch and fade tables while the other does, steals and kills voices, and plays in
// tune. The thread sanitizer runs this test.

#include "synth/engine/mod_engine.h"
#include "tests/synth/engine/test_voices.h"
#include "tests/synth/support/module_rig.h"
#include "tests/synth/support/zero_crossings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{

using namespace OSVEL;
using synthtest::NoteOff;
using synthtest::NoteOn;

struct Played
{
    bool built = false;
    std::vector<float> left;
};

// Builds an engine at rate, plays a chord of 17 notes (one steal), narrows the polyphony (kills),
// then note 69 alone, and keeps the last second of it.
Played Play(float rate, std::atomic<int>& ready)
{
    Played out;
    CModEngine engine;
    ready.fetch_add(1);
    while (ready.load() < 2)
        std::this_thread::yield();
    out.built = engine.Resume(rate, 128);
    if (!out.built)
        return out;
    synthtest::SendSinePartA(engine);

    synthtest::Timeline timeline;
    const int64_t second = static_cast<int64_t>(rate);
    for (int32_t n = 0; n < 17; ++n)
        timeline.At(n * 10,
                    [&engine, n](int32_t t) { engine.m_pVoiceMan->HandleMidiEvent(t, NoteOn(48 + n)); });
    for (int32_t n = 0; n < 17; ++n)
        timeline.At(second / 4,
                    [&engine, n](int32_t t) { engine.m_pVoiceMan->HandleMidiEvent(t, NoteOff(48 + n)); });
    timeline.At(second / 4 + 100, [&engine](int32_t t) { engine.m_pVoiceMan->SetPolyphony(t, 2); });
    timeline.At(second / 2, [&engine](int32_t t) { engine.m_pVoiceMan->HandleMidiEvent(t, NoteOn(69)); });
    synthtest::SubBlockClock clock(engine.m_BlockLength, &timeline);
    for (int64_t done = 0; done < 2 * second; done += 333)
        clock.HostBlock(333,
                        [&](int32_t start, int32_t count)
                        {
                            engine.ProcessSubBlock(start, count);
                            if (clock.elapsed() >= second)
                                for (int32_t k = start; k < start + count; ++k)
                                    out.left.push_back(synthtest::VoicesLeft(engine, k));
                        });
    return out;
}

TEST(VoicesThreads, TwoEnginesAtTwoRatesPlayInTuneAtOnce)
{
    const float rates[2] = {44100.0f, 48000.0f};
    Played played[2];
    std::atomic<int> ready{0};
    std::thread a([&] { played[0] = Play(rates[0], ready); });
    std::thread b([&] { played[1] = Play(rates[1], ready); });
    a.join();
    b.join();
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(rates[i]);
        ASSERT_TRUE(played[i].built);
        ASSERT_GT(played[i].left.size(), 40000u);
        // Within the pitch table's steps of 440 Hz: a table of the other rate would be 9 % off.
        EXPECT_NEAR(440.0, synthtest::FrequencyByCrossings(played[i].left, rates[i]), 0.2);
    }
    EXPECT_NEAR(439.90, synthtest::FrequencyByCrossings(played[0].left, rates[0]), 0.005);
}

} // namespace
