// Programs, chunks, values by identifier and MIDI learn with the host's main thread and the
// audio thread at work at once, as a session has them: the main thread selects, loads, saves,
// edits and learns while blocks render and the engine changes programs from MIDI, learns
// controllers and publishes its held notes. The thread sanitizer watches every hand-over.

#include "synth/plugin/program_randomiser.h"
#include "synth/plugin/vst_effect.h"
#include "tests/synth/plugin/recording_engine.h"
#include "tests/synth/plugin/test_host.h"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <set>
#include <thread>
#include <vector>

namespace
{

using namespace synthtest;
using OSVEL::CVSTEffect;

TEST(SynthProgramsThreads, TheMainThreadWorksOnProgramsWhileTheEngineRendersAndLearns)
{
    TestPlugin plugin;
    plugin.start(44100.0f, 256);
    CVSTEffect& object = plugin.object();
    RecordingEngine& engine = plugin.engine();
    engine.calls.clear();
    std::atomic<bool> done{false};
    std::atomic<int> learned{0};

    // What the engine does inside a block: a program change from MIDI now and then, the
    // controllers through the learn table, the held notes published.
    int32_t subBlocks = 0;
    OSVEL::HeldNoteList held;
    engine.onSubBlock = [&](int32_t, int32_t)
    {
        ++subBlocks;
        if (subBlocks % 7 == 0)
            object.SetProgramAtTime(3, subBlocks % 512);
        OSVEL::AddHeldNote(held, static_cast<uint32_t>(subBlocks % 128), 100);
        if (held.count > 10)
            OSVEL::RemoveHeldNote(held, held.entries[0].note);
        object.PublishHeldNotes(held);
        if (object.MidiLearn().IsLearning())
            object.MidiLearn().SetLearnTarget(20, 0.5f);
        int32_t index = -1;
        float value = 0.0f;
        bool handled = false;
        if (object.MidiLearn().HandleLearnController(30 + subBlocks % 4, 64, &index, &value, &handled))
        {
            float off = 0.0f;
            object.SetValueById(&off, 17);
            learned.fetch_add(1);
        }
        if (handled)
            object.SetParameterFromMidi(index, value);
    };
    std::thread audio(
        [&]
        {
            std::vector<float> left(256), right(256);
            float* outputs[2] = {left.data(), right.data()};
            while (!done.load())
                plugin.effect()->processReplacing(plugin.effect(), nullptr, outputs, 256);
        });

    RecordingEditor editor;
    EXPECT_TRUE(object.SetValueById(static_cast<OSVEL::CEditorServices*>(&editor), 24));
    void* chunk = nullptr;
    const VstIntPtr bankSize = plugin.dispatch(effGetChunk, 0, 0, &chunk);
    std::vector<uint8_t> bank(static_cast<uint8_t*>(chunk), static_cast<uint8_t*>(chunk) + bankSize);
    for (int round = 0; round < 60; ++round)
    {
        plugin.dispatch(effSetProgram, 0, round * 13 % 512);
        object.setParameter(round % 243, 0.25f);
        std::string name = "Round " + std::to_string(round);
        plugin.dispatch(effSetProgramName, 0, 0, &name[0]);
        if (round % 10 == 0)
        {
            EXPECT_EQ(1, plugin.dispatch(effSetChunk, 0, bankSize, bank.data()));
        }
        void* program = nullptr;
        const VstIntPtr programSize = plugin.dispatch(effGetChunk, 1, 0, &program);
        std::vector<uint8_t> copy(static_cast<uint8_t*>(program),
                                  static_cast<uint8_t*>(program) + programSize);
        EXPECT_EQ(1, plugin.dispatch(effSetChunk, 1, programSize, copy.data()));
        for (int32_t command : {28, 30, 29, 31, 33, 34})
            object.SetValueById(nullptr, command);
        int32_t midi[2] = {round % 50, OSVEL::PackMidi(0x90, 60, 100)};
        object.SetValueById(midi, 26);
        if (round % 20 == 5)
        {
            float on = 1.0f;
            object.SetValueById(&on, 17);
        }
        if (round == 45)
        {
            float reset = 1.0f;
            object.SetValueById(&reset, 27);
        }
        object.ApplyEditorUpdates(&editor);
        plugin.dispatch(effEditIdle);
        std::this_thread::yield();
    }
    done.store(true);
    audio.join();
    engine.onSubBlock = nullptr;
    object.ApplyEditorUpdates(&editor);
    EXPECT_GT(subBlocks, 0);
    EXPECT_TRUE(OSVEL::ProgramBank::IsProgram(object.getProgram()));
    for (int32_t i = 0; i < OSVEL::kParameterCount; ++i)
    {
        const float v = object.getParameter(i);
        EXPECT_TRUE(v >= 0.0f && v <= 1.0f) << i;
    }
}

TEST(SynthProgramsThreads, InstancesRandomisingAtOnceShareOneSequence)
{
    OSVEL::SetRandomiserState(0);
    constexpr int kDraws = 5000;
    std::vector<uint32_t> first(kDraws), second(kDraws);
    std::thread a([&] { std::generate(first.begin(), first.end(), OSVEL::DrawRandom24); });
    std::thread b([&] { std::generate(second.begin(), second.end(), OSVEL::DrawRandom24); });
    a.join();
    b.join();
    // Together they drew the sequence's first numbers, each exactly once.
    std::set<uint32_t> drawn(first.begin(), first.end());
    drawn.insert(second.begin(), second.end());
    std::set<uint32_t> expected;
    uint32_t state = 0;
    for (int n = 0; n < 2 * kDraws; ++n)
    {
        state = (0u - 3957053u - state * 179203u) & 0xFFFFFFu;
        expected.insert(state);
    }
    EXPECT_EQ(expected, drawn);
}

} // namespace
