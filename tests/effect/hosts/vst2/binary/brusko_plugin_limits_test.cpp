// "KRX brusko.so" under what hosts, file systems and fuzzing throw at it: sample rates no host
// uses, blocks longer than announced, padded and damaged states, out-of-range queries, and the
// texts of the steps the audio takes.

#include "effect/framework/parameter.h"
#include "effect/product/brusko.h"
#include "effect/product/parameter_table.h"
#include "tests/host/common/signal_generator.h"
#include "tests/host/vst2/vst2_plugin.h"
#include "tests/support/counting_allocator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

using namespace testhost;
using Bytes = std::vector<uint8_t>;

constexpr VstInt32 kLowPassSlope = 4, kHighPassSlope = 8, kFilterMode = 11;

std::unique_ptr<Vst2Plugin> Load(const HostOptions& options = HostOptions())
{
    std::string error;
    auto plugin = Vst2Plugin::Load(BRUSKO_VST2_PLUGIN, options, &error);
    EXPECT_TRUE(plugin) << error;
    return plugin;
}

AudioBuffer Noise(size_t frames)
{
    AudioBuffer noise;
    std::string error;
    EXPECT_TRUE(GenerateSignal("noise:0.5", 44100.0, frames, 2, &noise, &error)) << error;
    return noise;
}

// Blocks of 512 frames of the input, with a resonant low-pass set first, so the rate matters.
std::vector<float> RenderThrough(Vst2Plugin& plugin, const AudioBuffer& input)
{
    plugin.setParameter(1, 0.6f);
    plugin.setParameter(2, 0.5f);
    plugin.resume();
    std::vector<float> in[2] = {input.channels[0], input.channels[1]};
    std::vector<float> out(in[0].size() * 2);
    for (size_t start = 0; start + 512 <= in[0].size(); start += 512)
    {
        float* inputs[2] = {in[0].data() + start, in[1].data() + start};
        float* outputs[2] = {out.data() + start, out.data() + in[0].size() + start};
        plugin.processBlock(inputs, outputs, 512);
    }
    plugin.suspend();
    return out;
}

double Rms(const std::vector<float>& samples)
{
    double sum = 0.0;
    for (float s : samples)
        sum += static_cast<double>(s) * s;
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

std::vector<float> Values(Vst2Plugin& plugin)
{
    std::vector<float> values;
    for (VstInt32 i = 0; i < plugin.parameterCount(); ++i)
        values.push_back(plugin.getParameter(i));
    return values;
}

TEST(BruskoPluginLimits, RatesNoHostUsesAreRefusedAndChangeNothing)
{
    const AudioBuffer noise = Noise(22528);
    auto reference = Load();
    auto plugin = Load();
    ASSERT_TRUE(reference && plugin);
    reference->setSampleRate(48000.0);
    plugin->setSampleRate(48000.0);
    // 1e10 Hz would size the limiter's look-ahead line to gigabytes; at 0.5 Hz the ring
    // modulator's output would be NaN. The plug-in keeps running at 48 kHz.
    for (float rate : {1.0e10f, 0.5f, 999.0f, 3.4e38f, 0.0f})
        plugin->dispatch(effSetSampleRate, 0, 0, nullptr, rate);
    const std::vector<float> expected = RenderThrough(*reference, noise);
    EXPECT_EQ(expected, RenderThrough(*plugin, noise));
}

// The product's buses stay as announced: the longer block runs in pieces of their size.
TEST(BruskoPluginLimits, ABlockLongerThanAnnouncedRendersWithoutAllocating)
{
    auto plugin = Load(); // 512 frames announced
    ASSERT_TRUE(plugin);
    plugin->resume();
    const AudioBuffer noise = Noise(4096);
    std::vector<float> in[2] = {noise.channels[0], noise.channels[1]};
    std::vector<float> out[2] = {std::vector<float>(4096), std::vector<float>(4096)};
    float* inputs[2] = {in[0].data(), in[1].data()};
    float* outputs[2] = {out[0].data(), out[1].data()};
    plugin->processBlock(inputs, outputs, 512); // the host's own first-block work

    int64_t allocations = 0;
    {
        testsupport::AllocationScope scope;
        plugin->processBlock(inputs, outputs, 4096);
        allocations = scope.heapAllocations();
    }
    EXPECT_EQ(0, allocations);
    for (size_t c = 0; c < 2; ++c)
    {
        for (float s : out[c])
            ASSERT_TRUE(std::isfinite(s));
        // Wide open at its defaults, the effect passes the noise at about its level.
        EXPECT_NEAR(Rms(noise.channels[c]), Rms(out[c]), 0.1 * Rms(noise.channels[c])) << "channel " << c;
    }

    // The counter sees the plug-in's own allocations: a larger announced block grows the buses.
    if (testsupport::CountsCLibraryAllocations())
    {
        plugin->suspend();
        testsupport::AllocationScope scope;
        plugin->setBlockSize(8192);
        EXPECT_GT(scope.heapAllocations(), 0);
    }
}

TEST(BruskoPluginLimits, APaddedStateLoadsAndADamagedOneIsRefusedWithoutAChange)
{
    auto source = Load();
    ASSERT_TRUE(source);
    for (VstInt32 i = 0; i < source->parameterCount(); ++i)
        source->setParameter(i, std::fmod(0.29f * static_cast<float>(i) + 0.1f, 1.0f));
    Bytes state;
    ASSERT_TRUE(source->getChunk(true, &state));

    auto plugin = Load();
    ASSERT_TRUE(plugin);
    const std::vector<float> before = Values(*plugin);
    Bytes truncated(state.begin(), state.end() - 1);
    Bytes foreign = state;
    foreign[3] ^= 0x20;
    Bytes flipped = state;
    flipped[state.size() / 2] ^= 0x10;
    const struct
    {
        const char* what;
        Bytes bytes;
    } refused[] = {{"cut short", truncated},
                   {"another tag", foreign},
                   {"a payload bit flipped", flipped},
                   {"five bytes", {0x01, 0x00, 0x00, 0x00, 0x41}},
                   {"garbage of the right length", Bytes(state.size(), 0x5A)}};
    for (const auto& r : refused)
    {
        EXPECT_EQ(0, plugin->setChunk(r.bytes, true)) << r.what;
        EXPECT_EQ(before, Values(*plugin)) << r.what;
    }

    Bytes padded = state;
    padded.insert(padded.end(), 512, 0);
    EXPECT_EQ(static_cast<VstIntPtr>(padded.size()), plugin->setChunk(padded, true));
    EXPECT_EQ(Values(*source), Values(*plugin));
}

TEST(BruskoPluginLimits, FilterModeAndSlopeTextsNameTheStepsTheAudioTakes)
{
    auto plugin = Load();
    ASSERT_TRUE(plugin);
    plugin->resume();
    // The values the adapter will hold for a normalized value, computed as it computes them.
    Tovrik::CPropertyManager table;
    Tovrik::RegisterBruskoParameters(&table, nullptr);
    float silence[2][88] = {};
    float* inputs[2] = {silence[0], silence[1]};
    float* outputs[2] = {silence[0], silence[1]};
    for (float plain : {0.85f, 0.9f, 1.0f, 1.9f, 2.9f, 3.95f})
    {
        for (VstInt32 hostIndex : {kFilterMode, kLowPassSlope, kHighPassSlope})
        {
            Tovrik::CParameter* row = table.GetAutomatableParameter(hostIndex);
            const float normalized = Tovrik::PlainToNormalized(row, Tovrik::ClampToRange(row, plain));
            plugin->setParameter(hostIndex, normalized);
            plugin->processBlock(inputs, outputs, 88);
            const float held = Tovrik::ClampToRange(row, Tovrik::NormalizedToPlain(row, normalized));
            const std::string expected = hostIndex == kFilterMode
                                             ? (CBrusko::ModeForValue(held) == 0 ? "Bandpass" : "Notch")
                                             : std::to_string(CBrusko::SlopeStepForValue(held));
            EXPECT_EQ(expected, plugin->parameterDisplay(hostIndex))
                << "index " << hostIndex << " at " << plain;
        }
    }
    // The cases the texts used to get wrong.
    const Tovrik::CParameter* mode = table.GetAutomatableParameter(kFilterMode);
    plugin->setParameter(kFilterMode, Tovrik::PlainToNormalized(mode, 0.85f));
    plugin->processBlock(inputs, outputs, 88);
    EXPECT_EQ("Bandpass", plugin->parameterDisplay(kFilterMode));
    const Tovrik::CParameter* slope = table.GetAutomatableParameter(kLowPassSlope);
    plugin->setParameter(kLowPassSlope, Tovrik::PlainToNormalized(slope, 2.9f));
    plugin->processBlock(inputs, outputs, 88);
    EXPECT_EQ("3", plugin->parameterDisplay(kLowPassSlope));
}

TEST(BruskoPluginLimits, InputPinsExistOnlyAtIndexZero)
{
    auto plugin = Load();
    ASSERT_TRUE(plugin);
    for (VstInt32 index : {-1, -2, 1, 2, INT32_MIN})
    {
        VstPinProperties properties{};
        EXPECT_EQ(0, plugin->dispatch(effGetInputProperties, index, 0, &properties)) << index;
    }
    VstPinProperties properties{};
    EXPECT_EQ(1, plugin->dispatch(effGetInputProperties, 0, 0, &properties));
}

} // namespace
