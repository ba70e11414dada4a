// The audio of "KRX brusko.so" as a host hears it: a steep low-pass keeps its stopband clean of
// everything but the attenuated tone, a resonance at 0 dB leaves exactly the cascades' output, and
// one sample at the end of the float range does not silence the effect.

#include "effect/filter/filter_cache.h"
#include "effect/filter/filter_designer.h"
#include "effect/filter/filter_response.h"
#include "effect/framework/parameter.h"
#include "effect/framework/property_manager.h"
#include "effect/product/parameter_table.h"
#include "tests/host/common/signal_generator.h"
#include "tests/host/vst2/vst2_plugin.h"
#include "tests/host/vst2/vst2_render.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace
{

using namespace testhost;

constexpr VstInt32 kLowPassFreq = 1, kLowPassSlope = 4;

std::unique_ptr<Vst2Plugin> Load(double rate)
{
    HostOptions options;
    options.sampleRate = rate;
    std::string error;
    auto plugin = Vst2Plugin::Load(BRUSKO_VST2_PLUGIN, options, &error);
    EXPECT_TRUE(plugin) << error;
    return plugin;
}

// The parameter table as the plug-in has it, for the values a normalized position gives.
struct Table
{
    Table() { Tovrik::RegisterBruskoParameters(&manager, nullptr); }
    Tovrik::CParameter* row(int32_t r) { return manager.GetParameter(r); }
    // The normalized position of a plain value, and the plain value the plug-in makes of it.
    float normalized(int32_t r, float plain) { return Tovrik::PlainToNormalized(row(r), plain); }
    float plainOf(int32_t r, float normalizedValue)
    {
        return Tovrik::ClampToRange(row(r), Tovrik::NormalizedToPlain(row(r), normalizedValue));
    }
    Tovrik::CPropertyManager manager;
};

// |H| in dB at frequency of one cascade of the Butterworth design the filter caches make.
double DesignDb(double rate, int32_t order, double cutoff, DSP::FilterType type, double frequency)
{
    DSP::FilterDesigner designer;
    designer.setSampleRate(rate);
    designer.setButterworth();
    designer.setOrder(order);
    designer.setFrequency(cutoff);
    designer.setType(type);
    double b0[DSP::FilterDesigner::kMaxSections], b1[DSP::FilterDesigner::kMaxSections],
        b2[DSP::FilterDesigner::kMaxSections], a1[DSP::FilterDesigner::kMaxSections],
        a2[DSP::FilterDesigner::kMaxSections];
    designer.design(b0, b1, b2, a1, a2);
    double dB = 0.0;
    DSP::addMagnitudeResponseDb(b0, b1, b2, a1, a2, (order + 1) / 2, &frequency, &dB, 1, rate);
    return dB;
}

double PeakOf(const std::vector<float>& samples, size_t from)
{
    double peak = 0.0;
    for (size_t i = from; i < samples.size(); ++i)
        peak = std::max(peak, static_cast<double>(std::fabs(samples[i])));
    return peak;
}

// The low-pass at 1 kHz, everything else at its defaults (the high-pass at its lowest, both
// resonances 0), a -12 dBFS tone above it for 5 s: once the filters have settled, the whole
// output, not only the tone's own frequency, stays within 3 dB of the tone's designed level or
// below -140 dB of the input.
TEST(BruskoAudio, TheStopbandHoldsOnlyTheAttenuatedTone)
{
    Table table;
    const float amplitude = static_cast<float>(std::pow(10.0, -12.0 / 20.0));
    const float cutoffPosition = table.normalized(Tovrik::kRowLowPassFreq, 1000.0f);
    const double cutoff =
        DSP::FilterCache::ClampFrequency(table.plainOf(Tovrik::kRowLowPassFreq, cutoffPosition));
    struct Slope
    {
        float plain;
        int32_t order;
    };
    for (const Slope slope : {Slope{3.0f, 4}, Slope{4.0f, 8}})
        for (double rate : {44100.0, 48000.0, 96000.0})
            for (double tone : {2000.0, 4000.0})
            {
                SCOPED_TRACE(testing::Message()
                             << slope.order * 12 << " dB/oct, " << rate << " Hz, " << tone << " Hz tone");
                auto plugin = Load(rate);
                ASSERT_TRUE(plugin);
                plugin->setParameter(kLowPassFreq, cutoffPosition);
                plugin->setParameter(kLowPassSlope, table.normalized(Tovrik::kRowLowPassSlope, slope.plain));
                const size_t frames = static_cast<size_t>(rate * 5.0);
                AudioBuffer input, output;
                input.sampleRate = rate;
                input.resize(2, frames);
                for (size_t i = 0; i < frames; ++i)
                    input.channels[0][i] = input.channels[1][i] = static_cast<float>(
                        amplitude * std::sin(2.0 * M_PI * tone * static_cast<double>(i) / rate));
                std::string error;
                ASSERT_TRUE(Render(*plugin, input, frames, RenderSettings(), &output, nullptr, &error))
                    << error;

                // Both cascades of each cache; the high-pass at its 10 Hz floor, 24 dB per octave.
                const double designed = 2.0 * DesignDb(rate, slope.order, cutoff, DSP::LowPass, tone) +
                                        2.0 * DesignDb(rate, 2, 10.0, DSP::HighPass, tone);
                const double limitDb = std::max(designed + 3.0, -140.0);
                const size_t settled = static_cast<size_t>(rate);
                for (size_t c = 0; c < 2; ++c)
                {
                    const double peakDb =
                        20.0 * std::log10(PeakOf(output.channels[c], settled) / amplitude + 1e-300);
                    EXPECT_LE(peakDb, limitDb) << "designed " << designed << " dB, channel " << c;
                    // Where the tone is above the floor, it is there at its designed level.
                    if (designed > -130.0)
                    {
                        EXPECT_GE(peakDb, designed - 3.0) << "channel " << c;
                    }
                }
            }
}

// With the resonance at 0 the peaks are unit filters: the output is the low-pass and high-pass
// cascades' output, bit for bit, as the filter caches give it on their own.
TEST(BruskoAudio, AtZeroResonanceTheOutputIsTheCascadesOutputBitForBit)
{
    Table table;
    for (const float slope : {2.0f, 3.0f, 4.0f})
    {
        SCOPED_TRACE(testing::Message() << "slope " << slope);
        auto plugin = Load(44100.0);
        ASSERT_TRUE(plugin);
        const float position = table.normalized(Tovrik::kRowLowPassFreq, 1500.0f);
        plugin->setParameter(kLowPassFreq, position);
        plugin->setParameter(kLowPassSlope, table.normalized(Tovrik::kRowLowPassSlope, slope));
        AudioBuffer noise, output;
        std::string error;
        ASSERT_TRUE(GenerateSignal("noise:0.5", 44100.0, 44100, 2, &noise, &error)) << error;
        for (float& v : noise.channels[1])
            v *= -0.7f;
        ASSERT_TRUE(Render(*plugin, noise, noise.frameCount(), RenderSettings(), &output, nullptr, &error))
            << error;

        auto low = std::make_unique<DSP::FilterCachePair>();
        auto high = std::make_unique<DSP::FilterCachePair>();
        low->setSlope(12 << (static_cast<int32_t>(slope) - 1));
        low->setFrequency(table.plainOf(Tovrik::kRowLowPassFreq, position));
        high->setType(DSP::FilterCache::HighPassCache);
        high->setSlope(24);
        high->setFrequency(table.row(Tovrik::kRowHighPassFreq)->min);
        low->snap();
        high->snap();
        std::vector<float> left = noise.channels[0], right = noise.channels[1];
        const int32_t n = static_cast<int32_t>(left.size());
        low->processPlain(n, left.data(), left.data(), right.data(), right.data());
        high->processPlain(n, left.data(), left.data(), right.data(), right.data());
        EXPECT_EQ(0, std::memcmp(left.data(), output.channels[0].data(), left.size() * sizeof(float)));
        EXPECT_EQ(0, std::memcmp(right.data(), output.channels[1].data(), right.size() * sizeof(float)));
    }
}

// One sample at the end of the float range in a block of noise: from the next block on every
// output sample is finite, and the effect sounds again.
TEST(BruskoAudio, OneHugeSampleLeavesTheOutputFiniteFromTheNextBlockOn)
{
    for (const float huge : {FLT_MAX, -FLT_MAX, 3e38f})
    {
        auto plugin = Load(44100.0);
        ASSERT_TRUE(plugin);
        Table table;
        plugin->setParameter(kLowPassFreq, table.normalized(Tovrik::kRowLowPassFreq, 3000.0f));
        plugin->setSampleRate(44100.0);
        plugin->setBlockSize(512);
        plugin->resume();
        std::minstd_rand random(5);
        std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
        std::vector<float> in[2] = {std::vector<float>(512), std::vector<float>(512)};
        std::vector<float> out[2] = {std::vector<float>(512), std::vector<float>(512)};
        double lastLevel = 0.0;
        for (int32_t block = 0; block < 40; ++block)
        {
            for (auto& channel : in)
                for (float& v : channel)
                    v = noise(random);
            if (block == 10)
                in[0][300] = huge;
            float* inputs[2] = {in[0].data(), in[1].data()};
            float* outputs[2] = {out[0].data(), out[1].data()};
            plugin->processBlock(inputs, outputs, 512);
            if (block <= 10)
                continue;
            double sum = 0.0;
            for (const auto& channel : out)
                for (float v : channel)
                {
                    ASSERT_TRUE(std::isfinite(v)) << huge << ", block " << block;
                    sum += static_cast<double>(v) * v;
                }
            lastLevel = sum;
        }
        EXPECT_GT(lastLevel, 1.0) << huge << ": the effect sounds again";
        plugin->suspend();
    }
}

} // namespace
