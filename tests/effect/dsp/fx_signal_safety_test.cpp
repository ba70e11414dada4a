// Every module over the ranges of its settings, at the common rates, on the signals that find
// NaNs, infinities and denormal numbers: silence, full-scale noise, a DC step and a 0 dBFS
// square wave.

#include "effect/dsp/distortion.h"
#include "effect/dsp/fx_compressor.h"
#include "effect/dsp/fx_delay_line.h"
#include "effect/dsp/fx_limiter.h"
#include "effect/dsp/fx_ring_mod.h"
#include "effect/dsp/fx_simple_limiter.h"
#include "effect/dsp/rate_reduction.h"

#include "tests/effect/dsp/fx_signals.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace DSP;
using fxtest::Signal;
using fxtest::Stereo;

using Process = std::function<void(float*, float*, int32_t)>;

// A module set up at a rate with one combination of settings, and its block function.
struct Setting
{
    std::string name;
    std::function<Process(float rate)> make;
};

const float kInf = std::numeric_limits<float>::infinity();

void AddCompressorSettings(std::vector<Setting>& out)
{
    struct Values
    {
        float threshold, ratio, attack, release, gain, bypass;
    };
    std::vector<Values> table;
    const Values base{1.0f, 10000.0f, 1.0f, 100.0f, 1.0f, 0.0f};
    // One setting at a time over its range, then the corners that stress the gain computer most.
    for (float v : {-1.0f, 0.0f, 1e-6f, 0.01f, 0.25f, 1.0f, 8.0f})
        table.push_back({v, base.ratio, base.attack, base.release, base.gain, 0.0f});
    for (float v : {-5.0f, 0.0f, 0.5f, 1.0f, 1.5f, 4.0f, 10000.0f, kInf})
        table.push_back({base.threshold, v, base.attack, base.release, base.gain, 0.0f});
    for (float v : {-1.0f, 0.0f, 0.01f, 1.0f, 100.0f, 1000.0f})
        table.push_back({base.threshold, base.ratio, v, base.release, base.gain, 0.0f});
    for (float v : {-1.0f, 0.0f, 0.5f, 1.0f, 2.0f, 100.0f, 1000.0f})
        table.push_back({base.threshold, base.ratio, base.attack, v, base.gain, 0.0f});
    for (float v : {0.0f, 0.01f, 1.0f})
        table.push_back({base.threshold, base.ratio, base.attack, base.release, v, 0.0f});
    table.push_back({0.0f, 10000.0f, 0.0f, 0.0f, 1.0f, 0.0f});
    table.push_back({1e-6f, 1.0f, 1000.0f, 1000.0f, 1.0f, 0.0f});
    table.push_back({1e-6f, kInf, 0.0f, 1.0f, 0.0f, 0.0f});
    table.push_back({0.01f, 2.0f, 0.0f, 0.0f, 1.0f, 1.0f});
    for (const Values& v : table)
        out.push_back({"compressor " + std::to_string(v.threshold) + " " + std::to_string(v.ratio) + " " +
                           std::to_string(v.attack) + " " + std::to_string(v.release) + " " +
                           std::to_string(v.gain) + " " + std::to_string(v.bypass),
                       [v](float rate) -> Process
                       {
                           auto c = std::make_shared<CFXCompressor>();
                           c->setSampleRate(rate);
                           c->setMaxBlockSize(256); // the runs use 512-frame blocks: in pieces
                           c->setParameter(CFXCompressor::ThresholdParameter, v.threshold);
                           c->setParameter(CFXCompressor::RatioParameter, v.ratio);
                           c->setParameter(CFXCompressor::AttackParameter, v.attack);
                           c->setParameter(CFXCompressor::ReleaseParameter, v.release);
                           c->setParameter(CFXCompressor::OutputGainParameter, v.gain);
                           c->setParameter(CFXCompressor::BypassParameter, v.bypass);
                           return [c](float* l, float* r, int32_t n) { c->process(l, r, n); };
                       }});
}

void AddLimiterSettings(std::vector<Setting>& out)
{
    for (float release : {-1.0f, 0.0f, 1.0f, 2.0f, 50.0f, 1000.0f})
        for (float bypass : {0.0f, 1.0f})
            out.push_back({"limiter " + std::to_string(release) + " " + std::to_string(bypass),
                           [release, bypass](float rate) -> Process
                           {
                               auto c = std::make_shared<CFXLimiter>();
                               c->setSampleRate(rate);
                               c->setParameter(CFXLimiter::ReleaseParameter, release);
                               c->setParameter(CFXLimiter::BypassParameter, bypass);
                               return [c](float* l, float* r, int32_t n) { c->process(l, r, n); };
                           }});
    for (float release : {-1.0f, 0.0f, 1.0f, 2.0f, 100.0f, 1000.0f})
        out.push_back({"simple limiter " + std::to_string(release),
                       [release](float rate) -> Process
                       {
                           auto c = std::make_shared<CFXSimpleLimiter>();
                           c->setSampleRate(rate);
                           c->setParameter(CFXSimpleLimiter::ReleaseParameter, release);
                           return [c](float* l, float* r, int32_t n) { c->process(l, r, n); };
                       }});
}

void AddDelaySettings(std::vector<Setting>& out)
{
    for (int32_t first : {0, 1, 88, 5000})
        for (int32_t second : {0, 3})
            out.push_back({"delay " + std::to_string(first) + " " + std::to_string(second),
                           [first, second](float rate) -> Process
                           {
                               auto d = std::make_shared<CFXDelayLine>();
                               d->setSampleRate(rate);
                               d->setDelaySamples(CFXDelayLine::FirstChannel, 7);
                               d->setDelaySamples(CFXDelayLine::FirstChannel, first);
                               d->setDelaySamples(CFXDelayLine::SecondChannel, second);
                               return [d](float* l, float* r, int32_t n) { d->process(l, r, n); };
                           }});
}

void AddEffectSettings(std::vector<Setting>& out)
{
    for (float frequency : {-5.0f, 1.0f, 20.0f, 2000.0f, 16000.0f, 30000.0f})
        for (float mix : {-2.0f, -1.0f, -0.5f, 0.0f, 0.5f, 1.0f})
            out.push_back({"ring " + std::to_string(frequency) + " " + std::to_string(mix),
                           [frequency, mix](float rate) -> Process
                           {
                               auto ring = std::make_shared<FX::CFXRingMod>();
                               ring->setSampleRate(rate);
                               ring->setParameter(FX::CFXRingMod::FrequencyParameter, frequency);
                               ring->setParameter(FX::CFXRingMod::MixParameter, mix);
                               return [ring](float* l, float* r, int32_t n)
                               {
                                   float* channels[2] = {l, r};
                                   ring->processBlockStereoInPlace(channels, n);
                               };
                           }});
    const float unit[] = {-0.5f, 0.0f, 0.25f, 0.5f, 0.9f, 0.99f, 1.0f, 1.5f};
    for (float amount : unit)
        for (float rate : unit)
            out.push_back({"rate reduction " + std::to_string(amount) + " " + std::to_string(rate),
                           [amount, rate](float sampleRate) -> Process
                           {
                               auto rr = std::make_shared<FX::CRateReduction>();
                               rr->setSampleRate(sampleRate);
                               rr->amount = amount;
                               rr->rate = rate;
                               return [rr](float* l, float* r, int32_t n)
                               {
                                   float* channels[2] = {l, r};
                                   rr->processStereo(channels, n);
                               };
                           }});
    for (float drive : unit)
        out.push_back({"distortion " + std::to_string(drive),
                       [drive](float rate) -> Process
                       {
                           auto d = std::make_shared<FX::CDistortion>();
                           d->setSampleRate(rate);
                           d->setDrive(drive);
                           return [d](float* l, float* r, int32_t n)
                           {
                               float* channels[2] = {l, r};
                               d->processStereo(channels, n);
                           };
                       }});
}

TEST(FXSignalSafety, NoNaNInfinityOrDenormalAnywhereInTheRanges)
{
    std::vector<Setting> settings;
    AddCompressorSettings(settings);
    AddLimiterSettings(settings);
    AddDelaySettings(settings);
    AddEffectSettings(settings);

    for (float rate : {44100.0f, 48000.0f, 96000.0f})
        for (Signal signal : {Signal::Silence, Signal::Noise, Signal::DcStep, Signal::Square})
        {
            // The signal, then silence for the tails.
            Stereo input = fxtest::MakeSignal(signal, 8192);
            input.append(Stereo(8192));
            for (const Setting& setting : settings)
            {
                Stereo s = input;
                fxtest::RunBlocks(s, 512, setting.make(rate));
                const std::string bad = fxtest::FirstBadSample(s);
                ASSERT_EQ("", bad) << setting.name << " at " << rate << " on " << fxtest::SignalName(signal);
            }
        }
}

} // namespace
