#pragma once
// What the product's tests share: a callback that records what reaches the host, stereo
// buffers, running blocks through the product as the host adapters do (sub-blocks of 88
// frames at 44.1 kHz), setting parameters and checking samples.

#include "effect/dsp/process_context.h"
#include "effect/framework/tovrik_callback.h"
#include "effect/product/brusko.h"
#include "effect/product/parameter_table.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace brusko_test
{

class RecordingCallback : public Tovrik::TovrikCallback
{
public:
    bool setLatency(int32_t samples) override
    {
        latencyCalls.fetch_add(1);
        lastLatency.store(samples);
        return true;
    }
    bool ioChanged() override
    {
        ioChangedCalls.fetch_add(1);
        return true;
    }

    std::atomic<int32_t> latencyCalls{0};
    std::atomic<int32_t> lastLatency{-1};
    std::atomic<int32_t> ioChangedCalls{0};
};

struct StereoBuffer
{
    explicit StereoBuffer(int32_t n) : left(static_cast<size_t>(n), 0.0f), right(static_cast<size_t>(n), 0.0f)
    {
        channels[0] = left.data();
        channels[1] = right.data();
    }
    int32_t frames() const { return static_cast<int32_t>(left.size()); }

    std::vector<float> left;
    std::vector<float> right;
    float* channels[2];
};

inline std::unique_ptr<CBrusko> MakeProduct(Tovrik::TovrikCallback* callback = nullptr)
{
    return std::make_unique<CBrusko>(callback);
}

// What the host tells about its transport with a block.
struct Transport
{
    float tempo = 0.0f;
    bool playing = false;
    double samplePosition = 0.0;
};

// Cuts one host block into sub-blocks of subBlock frames, as the adapters do (a block shorter
// than two sub-blocks goes in one piece).
inline void RunBlock(CBrusko& product, float** input, float** output, int32_t frames, int32_t subBlock = 88,
                     const Transport& transport = Transport())
{
    DSP::ProcessContext context(1, input, output, 1, frames);
    context.tempo = transport.tempo;
    context.playing = transport.playing;
    context.samplePosition = transport.samplePosition;
    if (frames < 2 * subBlock)
        subBlock = frames;
    for (int32_t done = 0; done < frames;)
    {
        const int32_t n = frames - done < subBlock ? frames - done : subBlock;
        context.frameCount = n;
        product.process(&context);
        context.advanceInputs(n);
        context.advanceOutputs(n);
        context.samplePosition += n;
        done += n;
    }
}

// A whole buffer in host blocks of hostBlock frames.
inline void RunBuffer(CBrusko& product, StereoBuffer& input, StereoBuffer& output, int32_t hostBlock = 512)
{
    for (int32_t done = 0; done < input.frames(); done += hostBlock)
    {
        const int32_t n = input.frames() - done < hostBlock ? input.frames() - done : hostBlock;
        float* in[2] = {input.channels[0] + done, input.channels[1] + done};
        float* out[2] = {output.channels[0] + done, output.channels[1] + done};
        RunBlock(product, in, out, n);
    }
}

inline void SetRow(CBrusko& product, int32_t row, float value)
{
    Tovrik::SetValue(product.getParameter(row), value, nullptr);
}

inline float Row(CBrusko& product, int32_t row)
{
    return product.getParameter(row)->value;
}

inline void FillSine(StereoBuffer& buffer, double frequency, double rate, float amplitude)
{
    for (int32_t i = 0; i < buffer.frames(); ++i)
    {
        const float v = static_cast<float>(amplitude * std::sin(2.0 * M_PI * frequency * i / rate));
        buffer.left[static_cast<size_t>(i)] = v;
        buffer.right[static_cast<size_t>(i)] = v;
    }
}

// RMS level in dB of samples [from, to) of one channel.
inline double RmsDb(const std::vector<float>& samples, int32_t from, int32_t to)
{
    double sum = 0.0;
    for (int32_t i = from; i < to; ++i)
        sum += static_cast<double>(samples[static_cast<size_t>(i)]) * samples[static_cast<size_t>(i)];
    return 10.0 * std::log10(sum / (to - from) + 1e-300);
}

// Level in dB of one frequency in samples [from, to) of one channel, through a Hann window, so
// that noise and tones elsewhere in the spectrum do not count.
inline double BinDb(const std::vector<float>& samples, int32_t from, int32_t to, double frequency, double rate)
{
    double re = 0.0, im = 0.0, weights = 0.0;
    for (int32_t i = from; i < to; ++i)
    {
        const double w = 0.5 - 0.5 * std::cos(2.0 * M_PI * (i - from) / (to - from));
        const double phase = 2.0 * M_PI * frequency * i / rate;
        re += w * samples[static_cast<size_t>(i)] * std::cos(phase);
        im += w * samples[static_cast<size_t>(i)] * std::sin(phase);
        weights += w;
    }
    return 20.0 * std::log10(2.0 * std::sqrt(re * re + im * im) / weights + 1e-300);
}

// Finite and not subnormal (zero is fine).
inline bool IsCleanSample(float v)
{
    return std::isfinite(v) && (v == 0.0f || std::fpclassify(v) == FP_NORMAL);
}

// Every parameter to a random knob position, as host automation would set it.
inline void AutomateEveryRow(CBrusko& product, std::mt19937& random)
{
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int32_t row = 0; row < product.getParameterCount(); ++row)
        Tovrik::SkewMap(product.getParameter(row), unit(random), nullptr);
}

// Stress input for one host block: noise whose level changes every few seconds between loud,
// quiet and silent, so that the filters both ring and decay towards nothing.
class StressSignal
{
public:
    explicit StressSignal(uint32_t seed) : random_(seed) {}

    void fill(StereoBuffer& block, int64_t position, double rate)
    {
        static const float kLevels[] = {0.9f, 0.001f, 0.0f, 0.3f, 0.0f};
        const int64_t segment = position / static_cast<int64_t>(rate * 3.0);
        const float level = kLevels[segment % 5];
        std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
        for (int32_t i = 0; i < block.frames(); ++i)
        {
            block.left[static_cast<size_t>(i)] = level * noise(random_);
            block.right[static_cast<size_t>(i)] = level * noise(random_);
        }
    }

private:
    std::mt19937 random_;
};

// Counts the output samples that are NaN, infinite or subnormal.
inline int64_t CountUncleanSamples(const StereoBuffer& block)
{
    int64_t bad = 0;
    for (int32_t i = 0; i < block.frames(); ++i)
        bad += (IsCleanSample(block.left[static_cast<size_t>(i)]) ? 0 : 1) +
               (IsCleanSample(block.right[static_cast<size_t>(i)]) ? 0 : 1);
    return bad;
}

constexpr int64_t kTenMinutesAt44k1 = 10 * 60 * 44100;

} // namespace brusko_test
