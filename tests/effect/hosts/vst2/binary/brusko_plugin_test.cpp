// "KRX brusko.so" as a host sees it: loaded through its exported entry by the test host, its
// identity, parameters, sub-blocks, tempo grid, state and audio, compared with the product run
// directly; and Ardour's scanner listing it.

#include "effect/framework/value_text.h"
#include "effect/hosts/common/sub_blocks.h"
#include "effect/hosts/common/tempo_functions.h"
#include "effect/product/brusko.h"
#include "effect/product/parameter_table.h"
#include "os/byte_order.h"
#include "tests/effect/hosts/vst2/adapter/test_host.h"
#include "tests/host/common/ardour_scanner.h"
#include "tests/host/common/signal_generator.h"
#include "tests/host/vst2/vst2_exports.h"
#include "tests/host/vst2/vst2_plugin.h"
#include "tests/host/vst2/vst2_render.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{

using namespace testhost;
using Tovrik::CParameter;

// These are host indices: positions among the automatable rows only. They go to TableView::at,
// getHostParameter and the plug-in's own calls, while product->getParameter and beginEdit take a
// Tovrik::kRow number, so the two must not be mixed.
constexpr VstInt32 kLowPassFreq = 1, kLowPassRes = 2, kLowPassSlope = 4, kHighPassFreq = 5, kOutputGain = 9,
                   kFilterMode = 11;

// Each call gives a separate instance. A failed load is recorded by EXPECT_TRUE, which does not
// stop the test, and a null pointer is returned, so callers check it with ASSERT_TRUE before using
// it.
std::unique_ptr<Vst2Plugin> Load(const HostOptions& options = HostOptions())
{
    std::string error;
    auto plugin = Vst2Plugin::Load(BRUSKO_VST2_PLUGIN, options, &error);
    EXPECT_TRUE(plugin) << error;
    return plugin;
}

// The table's parameters as the host should see them: the automatable rows, at their defaults.
struct TableView
{
    // The table is registered without a product behind it. Each value is set to the clamped
    // default here because PlainToNormalized and ValueToText, called with the row alone, read the
    // row's current value.
    TableView()
    {
        Tovrik::RegisterBruskoParameters(&manager, nullptr);
        for (int32_t i = 0; i < manager.GetAutomatableCount(); ++i)
        {
            CParameter* p = manager.GetAutomatableParameter(i);
            p->value = Tovrik::ClampToRange(p, p->defaultValue);
        }
    }
    CParameter* at(int32_t hostIndex) const { return manager.GetAutomatableParameter(hostIndex); }
    Tovrik::CPropertyManager manager;
};

TEST(BruskoPlugin, ExportsExactlyItsEntry)
{
    EXPECT_EQ("", Vst2ExportProblems(BRUSKO_VST2_PLUGIN));
}

TEST(BruskoPlugin, IdentityAsAHostSeesIt)
{
    auto plugin = Load();
    ASSERT_TRUE(plugin);
    const AEffect* e = plugin->effect();
    EXPECT_EQ(kEffectMagic, e->magic);
    EXPECT_EQ(VstFourCC('H', 'q', '3', 'w'), e->uniqueID);
    // Compared as a whole, so a flag too many fails as surely as a missing one.
    EXPECT_EQ(effFlagsHasEditor | effFlagsCanReplacing | effFlagsProgramChunks, e->flags);
    EXPECT_EQ(2, e->numInputs);
    EXPECT_EQ(2, e->numOutputs);
    EXPECT_EQ(40, e->numParams);
    EXPECT_EQ(1, e->numPrograms);
    EXPECT_EQ(1, e->version);
    EXPECT_EQ("KRX brusko", plugin->effectName());
    EXPECT_EQ("Vormex", plugin->vendorString());
    EXPECT_EQ("Kestrunia", plugin->productString());
    EXPECT_EQ(0x10001, plugin->vendorVersion());
    EXPECT_EQ(2400, plugin->dispatch(effGetVstVersion));
    EXPECT_EQ(0, plugin->dispatch(effGetPlugCategory));
    for (const char* yes : {"receiveVstTimeInfo", "bypass"})
        EXPECT_EQ(1, plugin->canDo(yes)) << yes;
    for (const char* no : {"receiveVstMidiEvent", "receiveVstEvents", "sendVstEvents", "offline"})
        EXPECT_EQ(0, plugin->canDo(no)) << no;
    // The log must hold exactly this one request: a second call to the host from inside the entry,
    // even a repeated version query, makes the lists differ.
    EXPECT_EQ(std::vector<VstInt32>{audioMasterVersion}, plugin->log().duringEntry)
        << "inside its entry the plug-in only asks for the host's version";
    EXPECT_TRUE(plugin->log().unanswered.empty());
}

TEST(BruskoPlugin, NoEffectWhenTheHostAnswersVersion0)
{
    // A VST 2 entry asks the host for its version first and gives no effect when the answer is 0.
    // The loader is called directly here because the Load helper would record the expected null as
    // a failure.
    HostOptions options;
    options.hostVersion = 0;
    std::string error;
    EXPECT_FALSE(Vst2Plugin::Load(BRUSKO_VST2_PLUGIN, options, &error));
}

TEST(BruskoPlugin, FortyParametersWithTheNamesLabelsAndTextsOfTheTable)
{
    auto plugin = Load();
    ASSERT_TRUE(plugin);
    TableView table;
    ASSERT_EQ(40, table.manager.GetAutomatableCount());
    for (VstInt32 i = 0; i < 40; ++i)
    {
        CParameter* p = table.at(i);
        char label[64], display[64];
        Tovrik::GetUnitText(p, label, sizeof label);
        Tovrik::ValueToText(p, display, sizeof display, true, false, true);
        EXPECT_EQ(p->longName, plugin->parameterName(i)) << i;
        EXPECT_EQ(label, plugin->parameterLabel(i)) << i;
        EXPECT_EQ(display, plugin->parameterDisplay(i)) << i;
        EXPECT_FLOAT_EQ(Tovrik::PlainToNormalized(p), plugin->getParameter(i)) << i;
        EXPECT_TRUE(plugin->canBeAutomated(i)) << i;
    }
    // Checked after the loop, when the name, label and display of all 40 parameters have been
    // fetched.
    EXPECT_LE(plugin->longestText(), 25u) << "24 characters and the terminator at most";
    // A few by their own words, so that the table and the plug-in cannot agree on a fault.
    EXPECT_EQ("Input Gain", plugin->parameterName(0));
    EXPECT_EQ("dB", plugin->parameterLabel(0));
    EXPECT_EQ("+0.00", plugin->parameterDisplay(0));
    EXPECT_EQ("LowPass.Freq.", plugin->parameterName(kLowPassFreq));
    EXPECT_EQ("Hz", plugin->parameterLabel(kLowPassFreq));
    EXPECT_EQ("22050.0", plugin->parameterDisplay(kLowPassFreq));
    EXPECT_EQ("Bandpass", plugin->parameterDisplay(kFilterMode));
    EXPECT_EQ("Limiter.Release", plugin->parameterName(33)) << "the row the host does not see is skipped";
}

TEST(BruskoPlugin, Bit31DisplaysAGivenValueAndReadsTheRange)
{
    auto plugin = Load();
    ASSERT_TRUE(plugin);
    struct Case
    {
        VstInt32 index;
        float value;
        const char* text;
    };
    // The values are plain ones, not normalized: 1234.5 is shown as it is, 1 Hz is raised to the
    // row's minimum of 40, and a gain of 0.5 gives 20*log10(0.5) = -6.02 dB. The filter mode reads
    // "On" here, whereas the ordinary display names the mode, such as "Bandpass".
    for (const Case& c : {Case{kLowPassFreq, 1234.5f, "1234.5Hz"}, Case{kLowPassFreq, 1.0f, "40.0Hz"},
                          Case{kOutputGain, 0.5f, "-6.02dB"}, Case{kFilterMode, 1.0f, "On"}})
    {
        // The buffer carries data both ways: the float's four bytes go in at its start, and the
        // text comes back over them. memcpy puts them there without treating a char array as a
        // float.
        char buffer[64] = {};
        std::memcpy(buffer, &c.value, sizeof c.value);
        // Setting the top bit makes the index negative as a VstInt32 but leaves the low 31 bits as
        // the parameter index: 1 becomes 0x80000001.
        plugin->dispatch(effGetParamDisplay, c.index | static_cast<VstInt32>(0x80000000u), 0, buffer);
        EXPECT_STREQ(c.text, buffer) << c.index << " " << c.value;
    }
    EXPECT_EQ("22050.0", plugin->parameterDisplay(kLowPassFreq)) << "the parameter is not touched";

    TableView table;
    for (VstInt32 i = 0; i < 40; ++i)
    {
        VstParameterProperties p{};
        // With bit 31 set, the answer is read as raw bytes from the structure's reserved tail,
        // which starts at offset 136: three little-endian floats for minimum, maximum and default,
        // then one byte that must be 1. A change to the structure's layout or packing would move
        // these offsets.
        ASSERT_TRUE(plugin->parameterProperties(i | static_cast<VstInt32>(0x80000000u), &p)) << i;
        const auto* bytes = reinterpret_cast<const uint8_t*>(&p);
        EXPECT_EQ(table.at(i)->min, os::LoadFloatLE(bytes + 136)) << i;
        EXPECT_EQ(table.at(i)->max, os::LoadFloatLE(bytes + 140)) << i;
        EXPECT_EQ(table.at(i)->defaultValue, os::LoadFloatLE(bytes + 144)) << i;
        EXPECT_EQ(1, bytes[148]) << i;
        // The same index without the bit gives the ordinary properties, written into the same
        // structure.
        ASSERT_TRUE(plugin->parameterProperties(i, &p));
        EXPECT_EQ(i, p.displayIndex);
        EXPECT_EQ(std::string(table.at(i)->shortLabel), p.label) << i;
        // The short label field has eight bytes, so at most seven characters and the terminator
        // fit. The longer label field above holds the text whole.
        EXPECT_EQ(std::string(table.at(i)->shortLabel).substr(0, 7), p.shortLabel) << i;
    }
    VstParameterProperties p{};
    // Index 40 is one past the last parameter, so the query must be refused.
    EXPECT_FALSE(plugin->parameterProperties(40, &p));
}

// The first frame where two renders differ; the length when they do not.
size_t FirstDifference(const std::vector<float>& a, const std::vector<float>& b)
{
    // The comparison is exact, with no tolerance. A NaN counts as a difference even against
    // another NaN, while +0 and -0 count as equal.
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i])
            return i;
    // When one render is only a shorter copy of the other, this is the shorter length, so a caller
    // that wants equality compares the result with the full size it expects.
    return std::min(a.size(), b.size());
}

TEST(BruskoPlugin, QueuedChangesLandBeforeTheirSubBlockOnTheTempoGrid)
{
    struct Case
    {
        double rate;
        bool playing;
        double position;
        // The expected frame is the distance to the boundary rounded down to a whole number of
        // sub-blocks. At 200 frames, 88-frame sub-blocks give 2 * 88 = 176 and 96-frame ones 2 *
        // 96 = 192; at 50 frames the result is 0. Position 10000 leaves 1025 frames to the
        // boundary, beyond the 512-frame block, so the change lands at 0.
        size_t firstChanged;
    };
    // 120 bpm: an eighth note is 11025 frames at 44.1 kHz, 12000 at 48 kHz. A boundary 200
    // frames ahead is due before the third sub-block (88 or 96 frames each); stopped, or with
    // the boundary beyond the block, a change lands before the first.
    const Case cases[] = {
        {44100.0, true, 11025.0 - 200.0, 176}, {48000.0, true, 12000.0 - 200.0, 192},
        {44100.0, true, 11025.0 - 50.0, 0},    {48000.0, true, 12000.0 - 100.0, 96},
        {44100.0, false, 11025.0 - 200.0, 0},  {44100.0, true, 10000.0, 0},
    };
    for (const Case& c : cases)
    {
        AudioBuffer noise;
        std::string error;
        ASSERT_TRUE(GenerateSignal("noise:0.5", c.rate, 512, 2, &noise, &error)) << error;
        std::vector<float> outputs[2];
        // Both passes use a fresh instance, the same noise and the same transport, so the gain
        // change is the only thing that can make the outputs differ.
        for (int withChange = 0; withChange < 2; ++withChange)
        {
            HostOptions options;
            options.sampleRate = c.rate;
            auto plugin = Load(options);
            ASSERT_TRUE(plugin);
            plugin->resume();
            plugin->setTempo(120.0);
            plugin->setPlaying(c.playing);
            plugin->setPosition(c.position);
            if (withChange)
                plugin->setParameter(kOutputGain, 0.2f);
            std::vector<float> in[2] = {noise.channels[0], noise.channels[1]};
            std::vector<float> out[2] = {std::vector<float>(512), std::vector<float>(512)};
            float* inputs[2] = {in[0].data(), in[1].data()};
            float* outputsOfBlock[2] = {out[0].data(), out[1].data()};
            plugin->processBlock(inputs, outputsOfBlock, 512);
            outputs[withChange] = out[0];
        }
        // The first differing frame is therefore where the queued change took effect. One channel
        // is enough for that.
        EXPECT_EQ(c.firstChanged, FirstDifference(outputs[0], outputs[1]))
            << c.rate << " Hz, position " << c.position << (c.playing ? " playing" : " stopped");
    }
}

TEST(BruskoPlugin, HostChangesAndStateLoadsAreNeverReportedAsAutomation)
{
    auto plugin = Load();
    ASSERT_TRUE(plugin);
    std::vector<uint8_t> state;
    // Taken before the render changes anything, so loading it later moves the three changed
    // parameters back and would show up in the log if a state load were reported as automation.
    ASSERT_TRUE(plugin->getChunk(true, &state));
    AudioBuffer noise, out;
    std::string error;
    ASSERT_TRUE(GenerateSignal("noise:0.5", 44100.0, 4096, 2, &noise, &error));
    RenderSettings settings;
    settings.changes = {{0, kLowPassFreq, 0.3f}, {1000, kOutputGain, 0.4f}, {3000, kFilterMode, 1.0f}};
    ASSERT_TRUE(Render(*plugin, noise, 4096, settings, &out, nullptr, &error)) << error;
    plugin->setChunk(state, true);
    EXPECT_TRUE(plugin->log().automation.empty());
    EXPECT_GE(plugin->log().updateDisplay, 1) << "a loaded state refreshes the host's display";
}

TEST(BruskoPlugin, TheProductsGesturesAreReportedInsideBeginAndEndEdit)
{
    // The product's own gestures come from its editor; here they are made on the adapter with the
    // real product in-process, as the editor makes them.
    hosttest::TestHost host;
    ASSERT_TRUE(host.load([](Tovrik::TovrikCallback* callback) -> Tovrik::TovrikOS*
                          { return new CBrusko(callback); }));
    Tovrik::TovrikOS* product = host.adapter()->product();
    CParameter* gain = product->getParameter(Tovrik::kRowOutputGain);
    // A value set outside beginEdit and endEdit is not a gesture, so the host must hear nothing of
    // it.
    Tovrik::SetValue(gain, 0.5f);
    EXPECT_TRUE(host.automation.empty());
    product->beginEdit(Tovrik::kRowOutputGain);
    Tovrik::SetValue(gain, 0.25f);
    Tovrik::SetValue(gain, 0.125f);
    product->endEdit(Tovrik::kRowOutputGain);
    ASSERT_EQ(2u, host.automation.size());
    for (const hosttest::Automation& a : host.automation)
    {
        EXPECT_EQ(kOutputGain, a.index);
        EXPECT_TRUE(a.insideEdit);
    }
    // The host gets normalized values: the plain gain 0.125 arrives as 0.0625, half of it.
    EXPECT_FLOAT_EQ(0.0625f, host.automation[1].value);
    EXPECT_EQ(2u, host.edits.size());
    // The row the host does not see has no gesture for it.
    product->beginEdit(Tovrik::kRowRateFlip);
    // The host's logs are cumulative, so counts still at 2 mean that this gesture added nothing.
    Tovrik::SetValue(product->getParameter(Tovrik::kRowRateFlip), 1.0f);
    product->endEdit(Tovrik::kRowRateFlip);
    EXPECT_EQ(2u, host.edits.size());
    EXPECT_EQ(2u, host.automation.size());
}

TEST(BruskoPlugin, AStateRoundTripRestoresEveryParameter)
{
    auto source = Load();
    ASSERT_TRUE(source);
    // The values wrap at 1 and spread over the range: index 0 gets 0.05, index 6 gets 0.872, and
    // index 7, at 1.009, wraps to about 0.009.
    for (VstInt32 i = 0; i < 40; ++i)
        source->setParameter(i, std::fmod(0.137f * static_cast<float>(i) + 0.05f, 1.0f));
    for (bool isPreset : {true, false})
    {
        std::vector<uint8_t> state;
        ASSERT_TRUE(source->getChunk(isPreset, &state));
        // A new target for each kind of state starts from the defaults, so values restored by the
        // program pass cannot hide a fault in the bank pass.
        auto target = Load();
        ASSERT_TRUE(target);
        EXPECT_EQ(static_cast<VstIntPtr>(state.size()), target->setChunk(state, isPreset));
        for (VstInt32 i = 0; i < 40; ++i)
        {
            // Compared with what the source reports, not with the number set above, so only the
            // round trip is tested. The match must be exact.
            EXPECT_EQ(source->getParameter(i), target->getParameter(i))
                << i << (isPreset ? " program" : " bank");
            EXPECT_EQ(source->parameterDisplay(i), target->parameterDisplay(i)) << i;
        }
    }
}

// The product alone, driven as the adapter drives it: the same set-up calls, the host's changes
// applied in the queue's order before the block they fall into, and the same sub-block cut.
AudioBuffer RenderDirectly(const AudioBuffer& input, VstInt32 block,
                           const std::vector<ParameterChange>& changes)
{
    const float rate = static_cast<float>(input.sampleRate);
    std::unique_ptr<CBrusko> product(new CBrusko(nullptr));
    // Later calls replace these values, but the whole sequence is repeated so that the product
    // goes through the same steps as in the plug-in. The comparison is sample for sample, so
    // anything a set-up call leaves behind would count.
    product->setSampleRate(44100.0f); // the adapter's construction
    product->setBlockSize(1024);
    product->setSampleRate(44100.0f); // the test host's loading
    product->setBlockSize(512);
    product->setSampleRate(rate); // the rendering's set-up, then resume
    product->setBlockSize(block);
    product->reset();
    AudioBuffer output;
    output.sampleRate = input.sampleRate;
    output.resize(2, input.frameCount());
    std::vector<float> in[2] = {std::vector<float>(static_cast<size_t>(block)),
                                std::vector<float>(static_cast<size_t>(block))};
    size_t next = 0;
    for (size_t start = 0; start < input.frameCount(); start += static_cast<size_t>(block))
    {
        // The last block may be short: 44100 frames in blocks of 512 are 86 full blocks and one of
        // 68. Only n frames are copied, processed and written, so old samples at the end of the
        // input buffers are not used.
        const size_t n = std::min(static_cast<size_t>(block), input.frameCount() - start);
        std::vector<const ParameterChange*> due;
        // The changes must be sorted by frame, because next only moves forward. A change applies
        // from the start of the block it falls into: frame 20000 lies in the block from 19968 to
        // 20479 and takes effect at 19968.
        for (; next < changes.size() && changes[next].frame < static_cast<int64_t>(start + n); ++next)
            due.push_back(&changes[next]);
        // The last change due is applied first. Of two changes to one parameter in the same block
        // the earlier would therefore stay in force; the list used below has no such pair.
        for (auto it = due.rbegin(); it != due.rend(); ++it)
        {
            CParameter* p = product->getHostParameter((*it)->index);
            Tovrik::SetValue(p, Tovrik::ClampToRange(p, Tovrik::NormalizedToPlain(p, (*it)->value)));
        }
        for (int c = 0; c < 2; ++c)
            std::copy(input.channels[c].begin() + static_cast<std::ptrdiff_t>(start),
                      input.channels[c].begin() + static_cast<std::ptrdiff_t>(start + n), in[c].begin());
        float* inputs[2] = {in[0].data(), in[1].data()};
        float* outputs[2] = {output.channels[0].data() + start, output.channels[1].data() + start};
        DSP::ProcessContext context(1, inputs, outputs, 1, static_cast<int32_t>(n));
        context.tempo = 120.0f;
        context.transportChanged = start == 0;
        // The position is 0.0 for every block, so the distance to the next beat stays the same
        // throughout the render.
        context.samplesToNextBeat = Tovrik::SamplesToNextBeat(rate, 120.0, 0.0);
        Tovrik::ProcessInSubBlocks(&context, static_cast<int32_t>(n), Tovrik::SubBlockLength(rate), nullptr,
                                   [&](DSP::ProcessContext* subBlock, int32_t, int32_t)
                                   { product->process(subBlock); });
    }
    return output;
}

TEST(BruskoPlugin, AudioThroughTheLibraryIsTheProductsSampleForSample)
{
    for (double rate : {44100.0, 48000.0})
    {
        AudioBuffer noise;
        std::string error;
        ASSERT_TRUE(GenerateSignal("noise:0.5", rate, static_cast<size_t>(rate), 2, &noise, &error)) << error;
        // Stereo that differs per channel.
        for (size_t i = 0; i < noise.frameCount(); ++i)
            noise.channels[1][i] *= -0.5f;
        RenderSettings settings;
        settings.blockSize = 512;
        // Kept in frame order, as RenderDirectly needs. The changes at frames 20000 and 30000 fall
        // inside blocks, so the test also covers where a change in mid-block is applied.
        settings.changes = {{0, kLowPassFreq, 0.45f},   {0, kLowPassRes, 0.6f},
                            {0, kLowPassSlope, 1.0f},   {0, kHighPassFreq, 0.25f},
                            {0, kOutputGain, 0.45f},    {20000, kLowPassFreq, 0.2f},
                            {20000, kFilterMode, 1.0f}, {30000, kLowPassRes, 0.1f}};
        HostOptions options;
        options.sampleRate = rate;
        auto plugin = Load(options);
        ASSERT_TRUE(plugin);
        AudioBuffer throughLibrary;
        ASSERT_TRUE(Render(*plugin, noise, noise.frameCount(), settings, &throughLibrary, nullptr, &error))
            << error;
        const AudioBuffer direct = RenderDirectly(noise, settings.blockSize, settings.changes);
        ASSERT_EQ(2u, throughLibrary.channelCount());
        for (size_t c = 0; c < 2; ++c)
        {
            // Equal renders give the full length, so a failure prints the first frame that
            // differs.
            EXPECT_EQ(direct.channels[c].size(),
                      FirstDifference(direct.channels[c], throughLibrary.channels[c]))
                << rate << " Hz, channel " << c;
            // Without this check, two renders that both passed the input through untouched would
            // count as a match.
            EXPECT_NE(noise.channels[c].size(),
                      FirstDifference(noise.channels[c], throughLibrary.channels[c]))
                << "the effect changes the sound";
        }
    }
}

TEST(BruskoPlugin, ArdoursScannerListsIt)
{
    if (SANITIZED_BUILD)
        GTEST_SKIP() << "the scanner cannot load a library built with sanitizers";
    const std::string scanner = FindArdourScanner("ardour-vst-scanner");
    // A missing scanner skips the test instead of failing it, so machines without Ardour can still
    // run the suite.
    if (scanner.empty())
        GTEST_SKIP() << "Ardour's VST scanner is not installed (Debian package ardour)";
    const ProcessResult r = RunArdourScanner(scanner, BRUSKO_VST2_PLUGIN);
    // The exit code is checked first, since the output is of no use to search after a failed scan.
    // The index is then searched for each attribute as text, with the four-character id written as
    // a decimal number.
    ASSERT_EQ(0, r.exitCode) << r.output << r.errors;
    // The scanner's index has no parameter count; the test host checks the 40 parameters above.
    for (const std::string& part :
         {"id=\"" + std::to_string(VstFourCC('H', 'q', '3', 'w')) + "\"", std::string("name=\"KRX brusko\""),
          std::string("creator=\"Vormex\""), std::string("n_inputs=\"2\""), std::string("n_outputs=\"2\""),
          std::string("can_process_replace=\"1\""), std::string("has_editor=\"1\"")})
        EXPECT_NE(std::string::npos, r.output.find(part)) << part << "\n" << r.output;
}

} // namespace
