// The command-line host on the test plug-in, as the tests of the real plug-ins and the
// README's demo use it.

#include "tests/host/common/process_runner.h"
#include "tests/host/common/signal_generator.h"
#include "tests/host/common/wav_file.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>

namespace
{

using namespace testhost;

ProcessResult Host(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), VST2HOST_PROGRAM);
    return RunProcess(arguments, 120.0);
}

std::string Temp(const char* name)
{
    return "/tmp/vst2host_" + std::to_string(getpid()) + "_" + name;
}

// Removes the files when the test ends, also when it fails half-way.
struct TempFiles
{
    std::vector<std::string> paths;
    ~TempFiles()
    {
        for (const auto& p : paths)
            std::remove(p.c_str());
    }
};

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST(Vst2Host, InfoListsIdentityAndParameters)
{
    auto r = Host({"info", TEST_VST2_PLUGIN, "--set", "Gain=0.25"});
    ASSERT_EQ(0, r.exitCode) << r.errors;
    for (const char* line :
         {"unique id: Tst2 (0x54737432)\n", "program 1: \"A second program whose n\"\n",
          "flags: 0x1031 (editor replacing chunks double)\n", "inputs: 2\n", "outputs: 2\n",
          "vst version: 2400\n", "canDo bypass: 1\n", "parameters: 4\n",
          "set: 0 \"Gain\" = 0.250000 (\"0.500\" x)\n",
          "param 0: name=\"Gain\" label=\"x\" display=\"0.500\" value=0.250000 automatable=1\n",
          "param 2: name=\"A parameter name far lon\""})
        EXPECT_TRUE(Has(r.output, line)) << line << "\n" << r.output;
}

TEST(Vst2Host, RendersAWavFileThroughThePlugin)
{
    AudioBuffer input;
    std::string error;
    ASSERT_TRUE(GenerateSignal("sine:1000", 48000.0, 4800, 2, &input, &error));
    std::string in = Temp("in.wav"), out = Temp("out.wav"), chunk = Temp("chunk.bin");
    TempFiles cleanup{{in, out, chunk}};
    ASSERT_TRUE(WriteWav(in, input, &error)) << error;
    auto r = Host({"render", TEST_VST2_PLUGIN, "--in-wav", in, "--out", out, "--block", "100", "--set", "0=1",
                   "--note", "250:64:127:10", "--save-chunk", chunk});
    ASSERT_EQ(0, r.exitCode) << r.errors;
    EXPECT_TRUE(Has(r.output, "4800 frames at 48000 Hz in 48 blocks of 100")) << r.output;
    AudioBuffer output;
    ASSERT_TRUE(ReadWav(out, &output, &error)) << error;
    ASSERT_EQ(2u, output.channelCount());
    ASSERT_EQ(4800u, output.frameCount());
    for (size_t i = 0; i < 4800; ++i)
        ASSERT_EQ(input.channels[0][i] * 2.0f + (i == 250 ? 1.0f : 0.0f), output.channels[1][i]) << i;

    // The saved state comes back in another run.
    r = Host({"info", TEST_VST2_PLUGIN, "--load-chunk", chunk});
    EXPECT_EQ(0, r.exitCode) << r.errors;
    EXPECT_TRUE(Has(r.output, "param 0: name=\"Gain\" label=\"x\" display=\"2.000\" value=1.000000"))
        << r.output;
}

TEST(Vst2Host, RendersAGeneratedSignalWithAutomationFromAThread)
{
    std::string out = Temp("thread.wav");
    TempFiles cleanup{{out}};
    auto r = Host({"render", TEST_VST2_PLUGIN, "--in", "noise:0.5", "--seconds", "0.5", "--out", out,
                   "--block", "32", "--set-thread", "Mix=0,1", "--tempo", "140", "--playing"});
    ASSERT_EQ(0, r.exitCode) << r.errors;
    EXPECT_TRUE(Has(r.output, "22050 frames at 44100 Hz")) << r.output;
    EXPECT_TRUE(Has(r.output, "changes from a second thread")) << r.output;
}

TEST(Vst2Host, OpensTheEditorAndClosesItAgain)
{
    if (getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X display (the test command runs the tests under xvfb-run)";
    std::string shot = Temp("editor.png");
    TempFiles cleanup{{shot}};
    auto r = Host({"editor", TEST_VST2_PLUGIN, "--idle", "3", "--interval-ms", "1", "--screenshot", shot});
    ASSERT_EQ(0, r.exitCode) << r.errors;
    EXPECT_TRUE(Has(r.output, "editor: 200x120")) << r.output;
    EXPECT_TRUE(Has(r.output, "editor: 3 idle calls, 1 child windows")) << r.output;
    EXPECT_TRUE(Has(r.output, "editor: closed, 0 child windows left")) << r.output;
    EXPECT_EQ(0, access(shot.c_str(), R_OK));
}

TEST(Vst2Host, ListsTheExportedSymbols)
{
    auto r = Host({"symbols", TEST_VST2_PLUGIN});
    ASSERT_EQ(0, r.exitCode) << r.errors;
    EXPECT_TRUE(Has(r.output, " function VSTPluginMain\n"));
    EXPECT_TRUE(Has(r.output, " function main\n"));
    EXPECT_TRUE(Has(r.output, "2 exported symbols\n"));
}

TEST(Vst2Host, ReportsFailuresWithTheirExitCodes)
{
    struct Case
    {
        std::vector<std::string> arguments;
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        {{"info", "/nonexistent/plugin.so"}, 1, "cannot load"},
        {{"info", TEST_VST2_PLUGIN, "--host-version", "0"}, 1, "no effect"},
        {{"info", TEST_VST2_PLUGIN, "--set", "Nothing=0.5"}, 2, "no parameter named"},
        {{"info", TEST_VST2_PLUGIN, "--set", "0=1.5"}, 2, "normalized"},
        {{"info", TEST_VST2_PLUGIN, "--frobnicate"}, 2, "unknown option"},
        {{"render", TEST_VST2_PLUGIN, "--in", "sine:440"}, 2, "needs --out"},
        {{"render", TEST_VST2_PLUGIN, "--in", "square:1", "--out", "/tmp/x.wav"}, 1, "unknown signal"},
        {{"dance", TEST_VST2_PLUGIN}, 2, "unknown command"},
        {{"info"}, 2, "usage"},
    };
    for (const Case& c : cases)
    {
        auto r = Host(c.arguments);
        EXPECT_EQ(c.exitCode, r.exitCode) << c.arguments[0] << ": " << r.errors;
        EXPECT_TRUE(Has(r.errors, c.message)) << r.errors;
    }
}

} // namespace
