// "KRX brusko.vst3" rendered by the command-line VST 3 host gives the samples "KRX brusko.so"
// gives in the VST 2.4 host for the same settings, as the README's demo shows.

#include "tests/host/common/audio_buffer.h"
#include "tests/host/common/process_runner.h"
#include "tests/host/common/scratch_folder.h"
#include "tests/host/common/wav_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

using namespace testhost;

TEST(BruskoVst3Host, RenderEqualsTheVst2HostsForTheSameSettings)
{
    ScratchFolder files;
    ASSERT_TRUE(files.made());
    const std::vector<std::string> common = {"--in", "sweep:40:16000:0.5", "--seconds", "0.3", "--block",
                                             "256"};
    // A VST 3 host hands the values to the plug-in in the first block; "@1" makes the VST 2.4
    // host set them just before that block too, rather than before resuming the plug-in.
    const char* const settings[][2] = {
        {"LowPass.Freq.", "0.6"}, {"LowPass.Res.", "0.7"}, {"HighPass.Slope", "1"}};

    std::vector<std::string> vst3 = {VST3HOST_PROGRAM, "render", BRUSKO_BUNDLE, "--out",
                                     files.path("vst3.wav")};
    std::vector<std::string> vst2 = {VST2HOST_PROGRAM, "render", BRUSKO_VST2_PLUGIN, "--out",
                                     files.path("vst2.wav")};
    vst3.insert(vst3.end(), common.begin(), common.end());
    vst2.insert(vst2.end(), common.begin(), common.end());
    for (const auto& set : settings)
    {
        vst3.insert(vst3.end(), {"--set", std::string(set[0]) + "=" + set[1]});
        vst2.insert(vst2.end(), {"--set", std::string(set[0]) + "=" + set[1] + "@1"});
    }
    for (const auto* command : {&vst3, &vst2})
    {
        const ProcessResult r = RunProcess(*command, 120.0);
        ASSERT_EQ(0, r.exitCode) << (*command)[0] << ": " << r.errors;
    }

    AudioBuffer viaVst3, viaVst2;
    std::string error;
    ASSERT_TRUE(ReadWav(files.path("vst3.wav"), &viaVst3, &error)) << error;
    ASSERT_TRUE(ReadWav(files.path("vst2.wav"), &viaVst2, &error)) << error;
    ASSERT_EQ(2u, viaVst3.channelCount());
    ASSERT_EQ(viaVst2.channelCount(), viaVst3.channelCount());
    ASSERT_EQ(13230u, viaVst3.frameCount());
    ASSERT_EQ(viaVst2.frameCount(), viaVst3.frameCount());
    for (size_t c = 0; c < 2; ++c)
        for (size_t i = 0; i < viaVst3.frameCount(); ++i)
            ASSERT_NEAR(viaVst2.channels[c][i], viaVst3.channels[c][i], 1e-6)
                << "channel " << c << ", frame " << i;

    // The settings were taken: the sweep's last 1000 frames, above 8 kHz, are far above the
    // low-pass cutoff near 1 kHz (the sweep itself has an rms of 0.35).
    double sum = 0.0;
    for (size_t i = viaVst3.frameCount() - 1000; i < viaVst3.frameCount(); ++i)
        sum += static_cast<double>(viaVst3.channels[0][i]) * viaVst3.channels[0][i];
    EXPECT_LT(std::sqrt(sum / 1000.0), 0.01);
}

} // namespace
