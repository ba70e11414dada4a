// The meter's levels cross from the audio thread to the editors: one thread renders the
// engine while two others read the displays as editors' idles and values by identifier do.
// The thread sanitizer runs this test.

#include "synth/engine/mod_engine.h"
#include "tests/synth/engine/test_voices.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{

using namespace OSVEL;

TEST(EngineDisplaysThreads, EditorsReadTheLevelsWhileBlocksRender)
{
    CModEngine engine;
    ASSERT_TRUE(engine.Resume(8000.0f, 128)); // short windows: many reports
    synthtest::SendSinePartA(engine);
    engine.ApplyParameter(0, 2, 0.0f); // "AmpEnv A Release": at once
    std::atomic<bool> done{false};
    // Both editors must be reading before the audio starts, and each must have seen a level
    // before it stops, however the machine schedules the threads.
    std::atomic<int> editorsReading{0};
    std::atomic<int> editorsServed{0};

    std::thread audio(
        [&]
        {
            while (editorsReading.load() < 2)
                std::this_thread::yield();
            for (int32_t block = 0; block < 3000 || (editorsServed.load() < 2 && block < 3000000); ++block)
            {
                // A note now and then, held for a few blocks, keeps the meter moving.
                if (block % 13 == 0)
                    synthtest::Midi(engine, synthtest::NoteOn(60 + block % 5, 20 + block % 100));
                if (block % 13 == 6)
                    synthtest::Midi(engine, synthtest::Controller(123, 0));
                engine.ProcessSubBlock(0, 64);
                engine.ProcessSubBlock(64, 64);
            }
            done = true;
        });

    const auto editor = [&](std::vector<float>* shown)
    {
        uint32_t seenL = 0, seenR = 0;
        editorsReading.fetch_add(1);
        bool served = false;
        while (!done)
        {
            float level;
            if (engine.m_Displays.outputLevelL.TakeIfNewer(&seenL, &level))
                shown->push_back(level);
            if (engine.m_Displays.outputLevelR.TakeIfNewer(&seenR, &level))
                shown->push_back(level);
            if (!served && !shown->empty())
            {
                served = true;
                editorsServed.fetch_add(1);
            }
            std::this_thread::yield();
        }
    };
    std::vector<float> first, second;
    std::thread editorA(editor, &first);
    std::thread editorB(editor, &second);
    audio.join();
    editorA.join();
    editorB.join();

    EXPECT_FALSE(first.empty());
    EXPECT_FALSE(second.empty());
    for (float level : first)
    {
        EXPECT_GE(level, 0.0f);
        EXPECT_LE(level, 1.0f);
    }
}

} // namespace
