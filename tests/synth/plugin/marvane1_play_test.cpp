// "Marvane1.so" plays as a host drives it: the "Init" program sounds each note at its pitch,
// and the audio thread allocates nothing, whatever MIDI, program changes and resets it meets.

#include "tests/host/common/process_runner.h"
#include "tests/host/common/scratch_folder.h"
#include "tests/host/common/wav_file.h"
#include "tests/host/vst2/vst2_plugin.h"
#include "tests/host/vst2/vst2_render.h"
#include "tests/support/counting_allocator.h"
#include "tests/synth/plugin/test_host.h"
#include "tests/synth/support/zero_crossings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{

using namespace testhost;

std::unique_ptr<Vst2Plugin> Load()
{
    std::string error;
    auto plugin = Vst2Plugin::Load(MARVANE1_PLUGIN, HostOptions(), &error);
    EXPECT_TRUE(plugin) << error;
    return plugin;
}

TEST(Marvane1Plays, TheInitProgramPlaysANoteAtItsPitch)
{
    const struct
    {
        uint8_t note;
        double hertz;
        double rate;
    } notes[] = {{69, 440.0, 44100.0}, {57, 220.0, 48000.0}, {81, 880.0, 44100.0}, {45, 110.0, 96000.0}};
    for (const auto& n : notes)
    {
        auto plugin = Load();
        ASSERT_TRUE(plugin);
        AudioBuffer silence, output;
        silence.sampleRate = n.rate;
        RenderSettings settings;
        settings.blockSize = 300;
        settings.midi = {{1000, {0x90, n.note, 100}}};
        RenderReport report;
        std::string error;
        const auto frames = static_cast<size_t>(n.rate);
        ASSERT_TRUE(Render(*plugin, silence, frames, settings, &output, &report, &error)) << error;
        for (const std::vector<float>& channel : output.channels)
        {
            ASSERT_EQ(frames, channel.size());
            for (size_t k = 0; k < 1000; ++k)
                ASSERT_EQ(0.0f, channel[k]) << k;
            float loudest = 0.0f;
            for (float v : channel)
                loudest = std::max(loudest, std::fabs(v));
            EXPECT_GT(loudest, 0.05f) << int(n.note);
            EXPECT_LT(loudest, 1.0f) << int(n.note);
            EXPECT_NEAR(n.hertz, synthtest::FrequencyByCrossings(channel, n.rate, frames / 4), n.hertz * 2e-3)
                << int(n.note) << " at " << n.rate;
        }
    }
}

TEST(Marvane1Plays, Vst2hostPlaysANoteAtItsPitchIntoAWav)
{
    ScratchFolder folder;
    ASSERT_TRUE(folder.made());
    const std::string wav = folder.path("note.wav");
    const ProcessResult r = RunProcess({VST2HOST_PROGRAM, "render", MARVANE1_PLUGIN, "--in", "silence",
                                        "--seconds", "1", "--out", wav, "--note", "0:69:100:30000"},
                                       120.0);
    ASSERT_EQ(0, r.exitCode) << r.errors;
    AudioBuffer audio;
    std::string error;
    ASSERT_TRUE(ReadWav(wav, &audio, &error)) << error;
    ASSERT_EQ(2u, audio.channels.size());
    for (const std::vector<float>& channel : audio.channels)
    {
        EXPECT_NEAR(440.0,
                    synthtest::FrequencyByCrossings(
                        std::vector<float>(channel.begin(), channel.begin() + 30000), audio.sampleRate, 5000),
                    1.0);
        // After the note's release, silence.
        EXPECT_EQ(0.0f, channel.back());
    }
}

TEST(Marvane1Plays, TheAudioThreadAllocatesNothingThroughProgramChangesAllSoundOffAndResets)
{
    auto plugin = Load();
    ASSERT_TRUE(plugin);
    plugin->setSampleRate(44100.0);
    plugin->setBlockSize(512);
    plugin->resume();
    // A sound with every effect and unison, so that every module family runs.
    for (VstInt32 effectSwitch = 217; effectSwitch <= 224; ++effectSwitch)
        plugin->setParameter(effectSwitch, 1.0f);
    for (VstInt32 voices : {90, 102, 114, 126})
        plugin->setParameter(voices, 1.0f);
    plugin->setParameter(139, 1.0f);
    std::vector<float> left(512), right(512);
    float* outputs[2] = {left.data(), right.data()};
    plugin->processBlock(nullptr, outputs, 512);

    // Each list is made before the counting starts, as a host keeps its own.
    std::vector<synthtest::MidiList> script;
    script.emplace_back(
        std::vector<synthtest::Midi>{{0, 0x90, 60, 100}, {10, 0x90, 64, 90}, {20, 0x90, 67, 80}});
    script.emplace_back(std::vector<synthtest::Midi>{
        {5, 0xB0, 64, 127}, {6, 0x80, 64, 0}, {100, 0xE0, 0, 100}, {200, 0xD0, 90, 0}});
    script.emplace_back(
        std::vector<synthtest::Midi>{{0, 0xB0, 1, 70}, {300, 0xC0, 9, 0}}); // mod wheel, program
    script.emplace_back(std::vector<synthtest::Midi>{{0, 0x90, 72, 100}, {50, 0xB0, 0, 2}});  // bank change
    script.emplace_back(std::vector<synthtest::Midi>{{0, 0xB0, 64, 0}, {400, 0xB0, 120, 0}}); // all sound off
    script.emplace_back(std::vector<synthtest::Midi>{{0, 0x90, 48, 100}, {1, 0x90, 52, 100}});
    script.emplace_back(std::vector<synthtest::Midi>{{0, 0xB0, 123, 0}, {2, 0x90, 55, 100}});
    AEffect* effect = plugin->effect();
    // The first round is not counted: the test host's log takes room for each kind of call
    // the plug-in makes of it the first time (updateDisplay on the main thread, for one).
    int64_t allocations = 0;
    float loudest = 0.0f;
    for (int round = 0; round < 4; ++round)
    {
        for (synthtest::MidiList& messages : script)
        {
            for (int block = 0; block < 20; ++block)
            {
                testsupport::AllocationScope scope;
                if (block == 0)
                    effect->dispatcher(effect, effProcessEvents, 0, 0, messages.list(), 0.0f);
                effect->processReplacing(effect, nullptr, outputs, 512);
                allocations += round > 0 ? scope.allocations() : 0;
                for (float v : left)
                    loudest = std::max(loudest, std::fabs(v));
            }
        }
        // The host suspends (the engine resets then) and resumes at the same rate and size.
        {
            testsupport::AllocationScope scope;
            plugin->suspend();
            allocations += round > 0 ? scope.allocations() : 0;
        }
        plugin->resume();
    }
    EXPECT_EQ(0, allocations);
    EXPECT_GT(loudest, 0.05f);
}

} // namespace
