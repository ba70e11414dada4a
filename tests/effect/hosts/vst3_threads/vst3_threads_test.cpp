// The VST 3 adapter around the effect driven as hosts drive it, from two threads at once: the
// audio thread processes blocks with the host's automation in and the product's changes out,
// while the user-interface thread sets, reads and shows parameters and takes and restores the
// state. The thread sanitizer runs this test too.

#include "effect/hosts/vst3/tovrik_vst3.h"
#include "effect/product/brusko.h"
#include "tests/host/vst3/host_objects.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace
{

using namespace Steinberg;
using namespace Steinberg::Vst;

Tovrik::TovrikOS* MakeBrusko(Tovrik::TovrikCallback* callback)
{
    return new CBrusko(callback);
}

TEST(Vst3Threads, TheAudioThreadAndTheUserInterfaceThreadShareTheAdapter)
{
    auto* adapter = new Tovrik::Tovrik_VST3(&MakeBrusko);
    vst3host::HostApplication context;
    vst3host::ComponentHandler handler;
    ASSERT_EQ(adapter->setComponentHandler(&handler), kResultOk);
    ASSERT_EQ(adapter->initialize(&context), kResultOk);
    ProcessSetup setup{kRealtime, kSample32, 512, 44100.0};
    ASSERT_EQ(adapter->setupProcessing(setup), kResultOk);
    ASSERT_EQ(adapter->setActive(true), kResultOk);
    IComponent* component = adapter;
    const int32 count = adapter->getParameterCount();
    ASSERT_EQ(count, 40);

    std::atomic<bool> done{false};
    std::atomic<int> unclean{0};
    std::thread audio(
        [&]
        {
            std::vector<float> inL(512), inR(512), outL(512), outR(512);
            float* in[2] = {inL.data(), inR.data()};
            float* out[2] = {outL.data(), outR.data()};
            vst3host::ParameterChanges inChanges;
            vst3host::ParameterChanges outChanges;
            uint32_t noise = 1;
            for (int block = 0; block < 300; ++block)
            {
                for (int i = 0; i < 512; ++i)
                {
                    noise = noise * 1664525u + 1013904223u;
                    inL[i] = inR[i] = static_cast<float>(static_cast<int32_t>(noise)) * 2.0e-10f;
                }
                inChanges.clear();
                outChanges.clear();
                inChanges.add(static_cast<ParamID>(block % count), 0, (block % 7) / 6.0);
                vst3host::StereoBlockData data(in, out, 512, &inChanges, &outChanges);
                if (adapter->process(data.data) != kResultOk)
                    unclean.fetch_add(1);
                for (int i = 0; i < 512; ++i)
                    unclean.fetch_add(std::isfinite(outL[i]) && std::isfinite(outR[i]) ? 0 : 1);
                EXPECT_EQ(outChanges.queueReferencesHeld(), 0);
            }
            done.store(true);
        });

    int rounds = 0;
    while (!done.load())
    {
        const auto id = static_cast<ParamID>(rounds % count);
        adapter->setParamNormalized(id, (rounds % 5) / 4.0);
        EXPECT_GE(adapter->getParamNormalized(id), 0.0);
        String128 text;
        adapter->getParamStringByValue(id, 0.5, text);
        if (rounds % 20 == 0)
        {
            vst3host::MemoryStream state;
            if (component->getState(&state) == kResultOk)
            {
                state.rewind();
                EXPECT_EQ(component->setState(&state), kResultOk);
            }
        }
        ++rounds;
    }
    audio.join();
    EXPECT_EQ(unclean.load(), 0);
    EXPECT_GT(rounds, 0);

    for (const vst3host::ComponentHandler::Edit& edit : handler.edits)
        EXPECT_NE(edit.kind, vst3host::ComponentHandler::Edit::kPerform);
    EXPECT_EQ(adapter->setActive(false), kResultOk);
    EXPECT_EQ(adapter->terminate(), kResultOk);
    EXPECT_EQ(adapter->release(), 0u);
    EXPECT_EQ(context.references(), 1);
    EXPECT_EQ(handler.references(), 1);
}

} // namespace
