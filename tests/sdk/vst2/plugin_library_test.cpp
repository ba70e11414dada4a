// The test plug-in as a built library, loaded through its exported entry by the test host:
// the exports, the identity a host sees, the host opcodes the layer calls, audio, MIDI,
// chunks and the editor window.

#include "tests/host/common/signal_generator.h"
#include "tests/host/common/x11_window.h"
#include "tests/host/vst2/vst2_exports.h"
#include "tests/host/vst2/vst2_plugin.h"
#include "tests/host/vst2/vst2_render.h"
#include "tests/sdk/vst2/plugin/test_effect.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

namespace
{

using namespace testhost;
namespace t = vst2test;

std::unique_ptr<Vst2Plugin> LoadTestPlugin(const HostOptions& options = HostOptions())
{
    std::string error;
    auto plugin = Vst2Plugin::Load(TEST_VST2_PLUGIN, options, &error);
    EXPECT_TRUE(plugin) << error;
    return plugin;
}

VstIntPtr Command(Vst2Plugin& plugin, VstInt32 command, VstIntPtr argument = 0, float opt = 0.0f,
                  void* ptr = nullptr)
{
    return plugin.dispatch(effVendorSpecific, command, argument, ptr, opt);
}

TEST(PluginLibrary, ExportsOnlyItsEntry)
{
    EXPECT_EQ("", Vst2ExportProblems(TEST_VST2_PLUGIN));
}

TEST(PluginLibrary, IdentityAsAHostSeesIt)
{
    auto plugin = LoadTestPlugin();
    ASSERT_TRUE(plugin);
    AEffect* e = plugin->effect();
    EXPECT_EQ(kEffectMagic, e->magic);
    EXPECT_EQ(t::kUniqueId, e->uniqueID);
    EXPECT_EQ(effFlagsHasEditor | effFlagsCanReplacing | effFlagsProgramChunks | effFlagsCanDoubleReplacing,
              e->flags);
    EXPECT_EQ(2, e->numInputs);
    EXPECT_EQ(2, e->numOutputs);
    EXPECT_EQ(t::kParameterCount, e->numParams);
    EXPECT_EQ(2, e->numPrograms);
    EXPECT_EQ(std::string(t::kEffectName).substr(0, 32), plugin->effectName());
    EXPECT_EQ(std::string(t::kVendor).substr(0, 64), plugin->vendorString());
    EXPECT_EQ(t::kProduct, plugin->productString());
    EXPECT_EQ(t::kVendorVersion, plugin->vendorVersion());
    EXPECT_EQ(2400, plugin->dispatch(effGetVstVersion));
    EXPECT_EQ(1, plugin->canDo("bypass"));
    EXPECT_EQ(-1, plugin->canDo("sendVstEvents"));

    EXPECT_EQ("Gain", plugin->parameterName(t::kGain));
    EXPECT_EQ("x", plugin->parameterLabel(t::kGain));
    EXPECT_EQ("1.000", plugin->parameterDisplay(t::kGain));
    EXPECT_EQ(24u, plugin->parameterName(t::kLongText).size());
    EXPECT_TRUE(plugin->canBeAutomated(t::kGain));
    EXPECT_FALSE(plugin->canBeAutomated(t::kMix));
    EXPECT_TRUE(plugin->log().unanswered.empty());
    EXPECT_EQ(std::vector<VstInt32>{audioMasterVersion}, plugin->log().duringEntry)
        << "inside its entry the plug-in only asks for the host's version";

    plugin->setProgram(1);
    EXPECT_EQ(1, plugin->program());
    EXPECT_EQ(24u, plugin->programName().size());
    EXPECT_EQ("Init", plugin->programNameIndexed(0));

    auto fresh = LoadTestPlugin();
    for (VstInt32 i = 0; i < t::kParameterCount; ++i)
    {
        fresh->parameterName(i);
        fresh->parameterLabel(i);
        fresh->parameterDisplay(i);
    }
    EXPECT_EQ(25u, fresh->longestText()) << "24 characters and the terminator, never more";
}

TEST(PluginLibrary, NoEffectForAHostWithoutAVersion)
{
    HostOptions options;
    options.hostVersion = 0;
    std::string error;
    EXPECT_FALSE(Vst2Plugin::Load(TEST_VST2_PLUGIN, options, &error));
    EXPECT_NE(std::string::npos, error.find("no effect")) << error;
}

TEST(PluginLibrary, AFailingCreationGivesNullNotAnException)
{
    setenv("VST2_TEST_PLUGIN_FAIL", "1", 1);
    std::string error;
    std::unique_ptr<Vst2Plugin> plugin;
    EXPECT_NO_THROW(plugin = Vst2Plugin::Load(TEST_VST2_PLUGIN, HostOptions(), &error));
    unsetenv("VST2_TEST_PLUGIN_FAIL");
    EXPECT_FALSE(plugin);
}

TEST(PluginLibrary, TheHostAnswersWhatThePluginAsks)
{
    HostOptions options;
    options.sampleRate = 48000.0;
    options.blockSize = 256;
    auto plugin = LoadTestPlugin(options);
    ASSERT_TRUE(plugin);

    EXPECT_EQ(1, Command(*plugin, t::kGesture, t::kGain, 0.75f));
    EXPECT_EQ(1, Command(*plugin, t::kAutomate, t::kLongText, 0.5f));
    EXPECT_EQ(0.75f, plugin->getParameter(t::kGain));
    HostLog log = plugin->log();
    ASSERT_EQ(2u, log.automation.size());
    EXPECT_EQ(t::kGain, log.automation[0].index);
    EXPECT_EQ(0.75f, log.automation[0].value);
    EXPECT_TRUE(log.automation[0].insideEdit);
    EXPECT_FALSE(log.automation[1].insideEdit);
    ASSERT_EQ(2u, log.edits.size());
    EXPECT_TRUE(log.edits[0].begin);
    EXPECT_FALSE(log.edits[1].begin);

    EXPECT_EQ(1, Command(*plugin, t::kDisplay));
    EXPECT_EQ(1, Command(*plugin, t::kLatency, 88));
    EXPECT_EQ(88, plugin->effect()->initialDelay);
    EXPECT_EQ(1, Command(*plugin, t::kSize, 320, 240.0f));
    EXPECT_EQ(48000, Command(*plugin, t::kRate));
    EXPECT_EQ(256, Command(*plugin, t::kBlock));
    char vendor[kVstMaxVendorStrLen + 1] = {};
    EXPECT_EQ(1, Command(*plugin, t::kHostVendor, 0, 0.0f, vendor));
    EXPECT_STREQ("Kestrune test host", vendor);

    log = plugin->log();
    EXPECT_EQ(1, log.updateDisplay);
    EXPECT_EQ(1, log.ioChanged);
    EXPECT_EQ(1, log.sizeWindow);
    EXPECT_EQ(320, log.windowWidth);
    EXPECT_EQ(240, log.windowHeight);
    EXPECT_TRUE(log.unanswered.empty());
}

TEST(PluginLibrary, TimeInfoFollowsTheTransport)
{
    auto plugin = LoadTestPlugin();
    ASSERT_TRUE(plugin);
    AudioBuffer input;
    std::string error;
    ASSERT_TRUE(GenerateSignal("silence", 44100.0, 512, 2, &input, &error));
    RenderSettings settings;
    AudioBuffer output;

    plugin->setTempo(90.0);
    plugin->setPosition(1000.0);
    plugin->setPlaying(true);
    ASSERT_TRUE(Render(*plugin, input, 512, settings, &output, nullptr, &error)) << error;
    EXPECT_EQ(90000, Command(*plugin, t::kLastTempo));
    EXPECT_EQ(1000, Command(*plugin, t::kLastPosition));
    VstIntPtr flags = Command(*plugin, t::kLastFlags);
    EXPECT_TRUE(flags & kVstTransportPlaying);
    EXPECT_TRUE(flags & kVstTransportChanged);
    EXPECT_TRUE(flags & kVstTempoValid);
    EXPECT_DOUBLE_EQ(1000.0 / 44100.0 * 1.5, plugin->lastTimeInfo().ppqPos);

    ASSERT_TRUE(Render(*plugin, input, 512, settings, &output, nullptr, &error));
    EXPECT_EQ(1512, Command(*plugin, t::kLastPosition)) << "a playing transport moves on by the block";
    EXPECT_FALSE(Command(*plugin, t::kLastFlags) & kVstTransportChanged);

    plugin->setPlaying(false);
    ASSERT_TRUE(Render(*plugin, input, 1024, settings, &output, nullptr, &error));
    EXPECT_EQ(2024, Command(*plugin, t::kLastPosition)) << "a stopped transport stays where it is";
    EXPECT_FALSE(Command(*plugin, t::kLastFlags) & kVstTransportPlaying);

    HostOptions noTime;
    noTime.answerTime = false;
    auto timeless = LoadTestPlugin(noTime);
    ASSERT_TRUE(Render(*timeless, input, 512, settings, &output, nullptr, &error));
    EXPECT_EQ(-1, Command(*timeless, t::kLastFlags)) << "the plug-in saw no time info";
}

TEST(PluginLibrary, AudioParametersAndMidiLandInTheirBlocks)
{
    auto plugin = LoadTestPlugin();
    ASSERT_TRUE(plugin);
    AudioBuffer input;
    std::string error;
    ASSERT_TRUE(GenerateSignal("dc:0.25", 44100.0, 2048, 1, &input, &error));
    RenderSettings settings;
    settings.blockSize = 512;
    settings.changes = {{0, t::kGain, 0.25f}, {1100, t::kGain, 1.0f}};
    settings.midi = {{700, {0x90, 60, 127}}, {710, {0x80, 60, 0}}};
    AudioBuffer output;
    RenderReport report;
    ASSERT_TRUE(Render(*plugin, input, 2048, settings, &output, &report, &error)) << error;
    ASSERT_EQ(2u, output.channelCount());
    ASSERT_EQ(2048u, output.frameCount());
    EXPECT_EQ(4u, report.blocks);
    EXPECT_EQ(2u, report.midiSent);
    EXPECT_EQ(2, Command(*plugin, t::kMidiCount));
    for (size_t i = 0; i < 2048; ++i)
    {
        // Gain 0.5 until the block that holds frame 1100 (it starts at 1024), then 2.
        float expected = i < 1024 ? 0.125f : 0.5f;
        if (i == 700)
            expected += 1.0f;
        ASSERT_EQ(expected, output.channels[0][i]) << "frame " << i;
        ASSERT_EQ(expected, output.channels[1][i]) << "frame " << i;
    }
}

TEST(PluginLibrary, DoublePrecisionRendersTheSameAudio)
{
    auto plugin = LoadTestPlugin();
    ASSERT_TRUE(plugin);
    AudioBuffer input;
    std::string error;
    ASSERT_TRUE(GenerateSignal("sine:100", 44100.0, 1000, 2, &input, &error));
    RenderSettings settings;
    settings.changes = {{0, t::kGain, 0.25f}};
    AudioBuffer single, twice;
    ASSERT_TRUE(Render(*plugin, input, 1000, settings, &single, nullptr, &error)) << error;
    EXPECT_EQ(kVstProcessPrecision32, Command(*plugin, t::kPrecision));
    settings.doublePrecision = true;
    ASSERT_TRUE(Render(*plugin, input, 1000, settings, &twice, nullptr, &error)) << error;
    EXPECT_EQ(kVstProcessPrecision64, Command(*plugin, t::kPrecision)) << "set while suspended";
    EXPECT_EQ(single.channels, twice.channels);
    EXPECT_NE(0.0f, twice.channels[0][10]);
}

TEST(PluginLibrary, ParametersFromAnotherThreadWhileAudioRuns)
{
    auto plugin = LoadTestPlugin();
    ASSERT_TRUE(plugin);
    AudioBuffer input;
    std::string error;
    ASSERT_TRUE(GenerateSignal("noise", 44100.0, 44100, 2, &input, &error));
    RenderSettings settings;
    settings.blockSize = 64;
    settings.threaded = {{t::kGain, {0.1f, 0.9f}}, {t::kMix, {0.0f, 1.0f}}};
    AudioBuffer output;
    RenderReport report;
    ASSERT_TRUE(Render(*plugin, input, 44100, settings, &output, &report, &error)) << error;
    EXPECT_GE(report.threadedCalls, 4u);
    float last = plugin->getParameter(t::kGain);
    EXPECT_TRUE(last == 0.1f || last == 0.9f);
}

TEST(PluginLibrary, ChunksRestoreEveryParameter)
{
    auto plugin = LoadTestPlugin();
    ASSERT_TRUE(plugin);
    plugin->setParameter(t::kGain, 0.125f);
    plugin->setParameter(t::kMix, 0.375f);
    plugin->setParameter(t::kLongText, 0.875f);
    std::vector<uint8_t> bank, program;
    ASSERT_TRUE(plugin->getChunk(false, &bank));
    ASSERT_TRUE(plugin->getChunk(true, &program));
    EXPECT_NE(bank, program) << "bank and program chunks are told apart";

    for (VstInt32 i : {t::kGain, t::kMix, t::kLongText})
        plugin->setParameter(i, 0.5f);
    std::vector<uint8_t> truncated(bank.begin(), bank.end() - 1);
    EXPECT_EQ(0, plugin->setChunk(truncated, false));
    EXPECT_EQ(0, plugin->setChunk(program, false));
    EXPECT_EQ(0.5f, plugin->getParameter(t::kGain)) << "a refused chunk changes nothing";

    EXPECT_EQ(static_cast<VstIntPtr>(bank.size()), plugin->setChunk(bank, false));
    EXPECT_EQ(0.125f, plugin->getParameter(t::kGain));
    EXPECT_EQ(0.375f, plugin->getParameter(t::kMix));
    EXPECT_EQ(0.875f, plugin->getParameter(t::kLongText));
    EXPECT_EQ(1, plugin->log().updateDisplay);
}

TEST(PluginLibrary, TwoInstancesEachTalkToTheirOwnHost)
{
    auto first = LoadTestPlugin();
    auto second = LoadTestPlugin();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->effect(), second->effect());
    Command(*first, t::kDisplay);
    Command(*second, t::kDisplay);
    Command(*second, t::kDisplay);
    EXPECT_EQ(1, first->log().updateDisplay);
    EXPECT_EQ(2, second->log().updateDisplay);
}

TEST(PluginLibrary, EditorOpensInTheHostWindowAndLeavesNothingBehind)
{
    std::string error;
    auto window = X11Window::Create(10, 10, "editor test", &error);
    if (!window)
        GTEST_SKIP() << error << " (the test command runs the tests under xvfb-run)";
    {
        auto plugin = LoadTestPlugin();
        ASSERT_TRUE(plugin);
        ASSERT_TRUE(plugin->hasEditor());
        ERect rect{};
        ASSERT_TRUE(plugin->editorRect(&rect));
        window->resize(rect.right - rect.left, rect.bottom - rect.top);
        ASSERT_TRUE(plugin->openEditor(window->parentHandle()));
        EXPECT_EQ(1u, window->childWindows().size());
        for (int i = 0; i < 3; ++i)
        {
            window->processEvents();
            plugin->idleEditor();
        }
        EXPECT_EQ(3, Command(*plugin, t::kIdleCount));
        plugin->closeEditor();
        EXPECT_TRUE(window->childWindows().empty());

        ASSERT_TRUE(plugin->openEditor(window->parentHandle()));
        EXPECT_EQ(1u, window->childWindows().size());
    } // the host closes the open editor before it unloads the plug-in
    EXPECT_TRUE(window->childWindows().empty());
}

} // namespace
