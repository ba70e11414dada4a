// Two engines at 44.1 and 96 kHz build their graphs and filter at the same moment on two
// threads, as two plug-in instances in one host would. Each filter must follow its own rate's
// poles: a cutoff of 440 Hz is 440 Hz in both. The thread sanitizer runs this test.

#include "synth/engine/mod_engine.h"
#include "tests/synth/support/module_rig.h"
#include "tests/synth/support/tone_level.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace
{

using namespace OSVEL;
using synthtest::SourceModule;

struct Measured
{
    bool built = false;
    double at440 = 0.0;  // dB, filter 0
    double at1760 = 0.0; // dB, filter 1
};

// A source on a signal input of filter voice, holding value (or fed per block when running).
std::unique_ptr<SourceModule> Feed(CModEngine& engine, CModFilter* filter, int32_t port, float value)
{
    auto source = std::make_unique<SourceModule>();
    source->InitModule(&engine, port, "Source");
    ConnectPorts(source->ports[SourceModule::kSignal].get(), filter->ports[port].get());
    source->Fill(value);
    source->SendSignal(0, kActivityIdle);
    return source;
}

Measured FilterAt(float rate, std::atomic<int>& ready)
{
    Measured result;
    ready.fetch_add(1);
    while (ready.load() < 2)
        std::this_thread::yield();
    CModEngine engine;
    if (!engine.Resume(rate, 128))
        return result;
    result.built = true;

    const double tones[2] = {440.0, 1760.0};
    std::vector<std::unique_ptr<SourceModule>> sources;
    SourceModule* inputs[2] = {};
    for (int32_t voice = 0; voice < 2; ++voice)
    {
        CModFilter* filter = engine.m_pFilter->GetModule(voice);
        sources.push_back(Feed(engine, filter, CModFilter::kCutoff1, 0.5f));
        sources.push_back(Feed(engine, filter, CModFilter::kDrive1, 1.0f));
        sources.push_back(Feed(engine, filter, CModFilter::kGain1, 1.0f));
        sources.push_back(Feed(engine, filter, CModFilter::kVol1, 1.0f));
        filter->ScheduleEvent(0, kActivityIdle, kFilterLowpass, 0.0f, CModFilter::kFiltMode1);
        filter->ScheduleEvent(0, kActivityIdle, 1, 0.0f, CModFilter::kSteepness1);
        filter->ScheduleEvent(0, kActivityIdle, kInputNone, 0.0f, CModFilter::kInputMode2);
        sources.push_back(Feed(engine, filter, CModFilter::kInput1L, 0.0f));
        inputs[voice] = sources.back().get();
        inputs[voice]->SendSignal(0, kActivityRunning);
    }

    const double amplitude = 0.01;
    const auto total = static_cast<int64_t>(rate * 0.5f);
    std::vector<float> out[2];
    for (int64_t done = 0; done < total; done += 128)
    {
        for (int32_t voice = 0; voice < 2; ++voice)
            for (int32_t k = 0; k < 128; ++k)
                inputs[voice]->signal[k] = synthtest::Sine(amplitude, tones[voice], rate, done + k);
        engine.ProcessSubBlock(0, 128);
        for (int32_t voice = 0; voice < 2; ++voice)
        {
            const float* left = engine.m_pFilter->GetModule(voice)->outputL;
            out[voice].insert(out[voice].end(), left, left + 128);
        }
    }
    const auto level = [&](int32_t voice)
    {
        return synthtest::Decibels(
            synthtest::ToneAmplitude(out[voice], tones[voice], rate, out[voice].size() / 2) / amplitude);
    };
    result.at440 = level(0);
    result.at1760 = level(1);
    return result;
}

TEST(FilterRatesThreads, EnginesAtTwoRatesFilterWithTheirOwnCutoffs)
{
    const float rates[2] = {44100.0f, 96000.0f};
    Measured measured[2];
    std::atomic<int> ready{0};
    std::thread a([&] { measured[0] = FilterAt(rates[0], ready); });
    std::thread b([&] { measured[1] = FilterAt(rates[1], ready); });
    a.join();
    b.join();
    for (int32_t i = 0; i < 2; ++i)
    {
        ASSERT_TRUE(measured[i].built) << rates[i];
        // A 24 dB lowpass at 440 Hz with its gain of 1.2: four stages at -3 dB, then -12.3 dB
        // each two octaves up.
        EXPECT_NEAR(-10.5, measured[i].at440, 1.0) << rates[i];
        EXPECT_NEAR(-47.6, measured[i].at1760, 1.0) << rates[i];
    }
}

} // namespace
