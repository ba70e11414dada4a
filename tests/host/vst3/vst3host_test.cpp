// The command-line VST 3 host on the fixture bundle, as the tests of the real plug-in and the
// README's demo use it: what info lists, a render's audio and report, comparing two files, and
// the exit codes of failures.

#include "tests/host/common/audio_buffer.h"
#include "tests/host/common/process_runner.h"
#include "tests/host/common/scratch_folder.h"
#include "tests/host/common/wav_file.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{

using namespace testhost;

ProcessResult Host(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), VST3HOST_PROGRAM);
    return RunProcess(arguments, 120.0);
}

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST(Vst3Host, InfoListsClassBusesAndParameters)
{
    auto r = Host({"info", FIXTURE_BUNDLE, "--set", "gain=0.75"});
    ASSERT_EQ(0, r.exitCode) << r.errors;
    for (const char* line :
         {"plugin: Layer Fixture (Kestrune Test Lab), 1 in / 1 out audio buses, 2 parameters\n",
          "name: Layer Fixture\n", "vendor: Kestrune Test Lab\n", "category: Audio Module Class\n",
          "audio input 0: \"Stereo In\", 2 channels, main\n",
          "audio output 0: \"Stereo Out\", 2 channels, main\n", "set: 0 \"Gain\" = 0.750000 (\"0.7500\" x)\n",
          "parameters: 2\n",
          "param 0: id=0 title=\"Gain\" short=\"\" units=\"x\" display=\"0.7500\" value=0.750000 "
          "automatable=1\n",
          "param 1: id=1 title=\"Peak\" short=\"\" units=\"\" display=\"0.0000\" value=0.000000 "
          "automatable=0\n"})
        EXPECT_TRUE(Has(r.output, line)) << line << "\n" << r.output;
    EXPECT_FALSE(Has(r.output, "event ")) << "the fixture has no event bus\n" << r.output;
}

// A mono file reaches both channels of the bus; the last --set of a parameter counts, from the
// first frame on; the last block is a short one.
TEST(Vst3Host, RendersAFileWithTheSetValuesFromTheFirstFrame)
{
    ScratchFolder files;
    ASSERT_TRUE(files.made());
    AudioBuffer input;
    input.sampleRate = 48000.0;
    input.resize(1, 250);
    for (size_t i = 0; i < 250; ++i)
        input.channels[0][i] = static_cast<float>(i) / 1000.0f - 0.1f;
    std::string error;
    ASSERT_TRUE(WriteWav(files.path("in.wav"), input, &error)) << error;

    auto r = Host({"render", FIXTURE_BUNDLE, "--in-wav", files.path("in.wav"), "--out", files.path("out.wav"),
                   "--block", "100", "--set", "Gain=0.25", "--set", "0=1"});
    ASSERT_EQ(0, r.exitCode) << r.errors;
    for (const char* line : {"set: 0 \"Gain\" = 0.250000", "set: 0 \"Gain\" = 1.000000",
                             "out.wav, 250 frames at 48000 Hz in 3 blocks of 100\n",
                             "events: 1 parameter changes, 3 reported by the plug-in\n",
                             "input 1: peak 0.149000", "output 1: peak 0.298000", "output 2: peak 0.298000",
                             "after: 0 \"Gain\" = 1.000000 (\"1.0000\" x)\n"})
        EXPECT_TRUE(Has(r.output, line)) << line << "\n" << r.output;

    AudioBuffer output;
    ASSERT_TRUE(ReadWav(files.path("out.wav"), &output, &error)) << error;
    EXPECT_EQ(48000.0, output.sampleRate);
    ASSERT_EQ(2u, output.channelCount());
    ASSERT_EQ(250u, output.frameCount());
    for (size_t c = 0; c < 2; ++c)
        for (size_t i = 0; i < 250; ++i)
            ASSERT_EQ(input.channels[0][i] * 2.0f, output.channels[c][i])
                << "channel " << c << ", frame " << i;
}

TEST(Vst3Host, RendersAGeneratedSignalOfTheGivenLength)
{
    ScratchFolder files;
    ASSERT_TRUE(files.made());
    auto r = Host({"render", FIXTURE_BUNDLE, "--in", "dc:0.25", "--seconds", "0.01", "--rate", "8000",
                   "--out", files.path("dc.wav")});
    ASSERT_EQ(0, r.exitCode) << r.errors;
    EXPECT_TRUE(Has(r.output, "render: dc:0.25 -> ")) << r.output;
    EXPECT_TRUE(Has(r.output, "80 frames at 8000 Hz in 1 blocks of 512\n")) << r.output;
    EXPECT_TRUE(Has(r.output, "output 2: peak 0.250000 rms 0.250000\n")) << r.output;
}

TEST(Vst3Host, ComparesTwoFiles)
{
    ScratchFolder files;
    ASSERT_TRUE(files.made());
    AudioBuffer a;
    a.resize(2, 10);
    AudioBuffer b = a, shorter = a;
    b.channels[1][3] = 0.5f;
    b.channels[0][7] = -0.25f;
    shorter.resize(2, 9);
    std::string error;
    const std::pair<const char*, const AudioBuffer*> written[] = {
        {"a.wav", &a}, {"b.wav", &b}, {"short.wav", &shorter}};
    for (const auto& file : written)
        ASSERT_TRUE(WriteWav(files.path(file.first), *file.second, &error)) << error;

    auto r = Host({"compare", files.path("a.wav"), files.path("a.wav")});
    ASSERT_EQ(0, r.exitCode) << r.errors;
    EXPECT_EQ("equal: largest sample difference 0 over 2 channels of 10 frames\n", r.output);
    r = Host({"compare", files.path("a.wav"), files.path("b.wav")});
    ASSERT_EQ(0, r.exitCode) << r.errors;
    EXPECT_EQ(
        "different: largest sample difference 0.5 at channel 2, frame 3, over 2 channels of 10 frames\n",
        r.output);
    r = Host({"compare", files.path("a.wav"), files.path("short.wav")});
    EXPECT_EQ(1, r.exitCode);
    EXPECT_TRUE(Has(r.errors, "differ in shape")) << r.errors;
}

TEST(Vst3Host, ReportsFailuresWithTheirExitCodes)
{
    struct Case
    {
        std::vector<std::string> arguments;
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        {{"info", "/nonexistent/Plugin.vst3"}, 1, "cannot open"},
        {{"info", FIXTURE_BUNDLE, "--set", "Nothing=0.5"}, 2, "no parameter named"},
        {{"info", FIXTURE_BUNDLE, "--set", "2=0.5"}, 2, "no parameter 2"},
        {{"info", FIXTURE_BUNDLE, "--set", "0=1.5"}, 2, "normalized"},
        {{"info", FIXTURE_BUNDLE, "--set", "0=0.5@100"}, 2, "not a number"},
        {{"info", FIXTURE_BUNDLE, "--block", "0"}, 2, "must be positive"},
        {{"info", FIXTURE_BUNDLE, "--channels", "1"}, 2, "unknown option"},
        {{"render", FIXTURE_BUNDLE, "--in", "sine:440"}, 2, "needs --out"},
        {{"render", FIXTURE_BUNDLE, "--in", "square:1", "--out", "/tmp/vst3host-never.wav"},
         1,
         "unknown signal"},
        {{"dance", FIXTURE_BUNDLE}, 2, "unknown command"},
        {{"info"}, 2, "usage"},
        {{"compare", "a.wav"}, 2, "usage"},
        {{"compare", "/nonexistent/a.wav", "/nonexistent/b.wav"}, 1, "a.wav"},
    };
    for (const Case& c : cases)
    {
        auto r = Host(c.arguments);
        EXPECT_EQ(c.exitCode, r.exitCode) << c.arguments[0] << ": " << r.errors;
        EXPECT_TRUE(Has(r.errors, c.message)) << r.errors;
    }
}

} // namespace
