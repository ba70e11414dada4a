// The voice counts cross from the audio thread to the editors: one thread plays envelopes
// into the sounding-voice counter while another reads the counts as an editor's idle does.
// The thread sanitizer runs this test.

#include "synth/modules/mod_active_voices.h"
#include "tests/synth/support/module_rig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{

using namespace OSVEL;

TEST(VoiceCountsThreads, AnEditorReadsTheCountsWhileVoicesComeAndGo)
{
    synthtest::ModuleRig rig;
    auto counter = rig.Make<CModActiveVoices>("ActiveVoices", 0);
    counter->polyphony = 16;
    counter->ScheduleEvent(0, kActivityIdle, 2, 0.0f, CModActiveVoices::kOscA1);
    counter->ScheduleEvent(0, kActivityIdle, 1, 0.0f, CModActiveVoices::kOscB1);
    std::atomic<bool> done{false};

    std::thread audio(
        [&]
        {
            for (int32_t round = 0; round < 20000; ++round)
            {
                const int32_t port = round % 2 == 0 ? CModActiveVoices::kADSR1 : CModActiveVoices::kADSR2;
                counter->ScheduleEvent(round % 128, kActivityIdle, round % 7 < 4 ? 1 : 0, 0.0f, port);
            }
            // Every voice ends.
            for (int32_t i = 0; i < 20000; ++i)
                counter->ScheduleEvent(0, kActivityIdle, 0, 0.0f,
                                       i % 2 == 0 ? CModActiveVoices::kADSR1 : CModActiveVoices::kADSR2);
            done = true;
        });

    uint32_t seenActive = 0, seenMaximum = 0;
    int32_t active = 0, maximum = 0, reads = 0;
    const auto idle = [&]
    {
        if (rig.m_Displays.activeVoices.TakeIfNewer(&seenActive, &active))
            ++reads;
        rig.m_Displays.maximumVoices.TakeIfNewer(&seenMaximum, &maximum);
        EXPECT_GE(active, 0);
        EXPECT_LE(active, 3 * 16);
        EXPECT_TRUE(maximum == 0 || maximum == 3 * 16) << maximum;
    };
    while (!done)
        idle();
    audio.join();
    idle();
    EXPECT_GT(reads, 0);
    EXPECT_EQ(0, active);
    EXPECT_EQ(3 * 16, maximum);
}

} // namespace
