// "KRX brusko.so" in the test host with a second thread automating while the audio runs.

#include "tests/host/common/signal_generator.h"
#include "tests/host/vst2/vst2_plugin.h"
#include "tests/host/vst2/vst2_render.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{

using namespace testhost;

TEST(BruskoLibraryThreads, ASecondThreadAutomatesWhileAudioRuns)
{
    std::string error;
    auto plugin = Vst2Plugin::Load(BRUSKO_VST2_PLUGIN, HostOptions(), &error);
    ASSERT_TRUE(plugin) << error;
    AudioBuffer noise, output;
    ASSERT_TRUE(GenerateSignal("noise:0.5", 44100.0, 44100, 2, &noise, &error)) << error;
    RenderSettings settings;
    settings.blockSize = 256;
    // Cutoffs, a slope and the filter mode: changes that reconfigure the filters, too.
    settings.threaded = {{1, {0.2f, 0.9f, 0.5f}}, {4, {0.0f, 1.0f}}, {11, {0.0f, 1.0f}}, {9, {0.3f, 0.6f}}};
    settings.changes = {{0, 2, 0.7f}, {22050, 2, 0.1f}};
    RenderReport report;
    ASSERT_TRUE(Render(*plugin, noise, noise.frameCount(), settings, &output, &report, &error)) << error;
    EXPECT_GT(report.threadedCalls, 0u);
    for (const auto& channel : output.channels)
        for (float v : channel)
            ASSERT_TRUE(std::isfinite(v));
    // Whatever the second thread set last is what the host reads back and the next block applies.
    const float gain = plugin->getParameter(9);
    EXPECT_TRUE(std::fabs(gain - 0.3f) < 1e-6f || std::fabs(gain - 0.6f) < 1e-6f) << gain;
    EXPECT_TRUE(plugin->log().automation.empty());
}

} // namespace
