#pragma once
// One instance of a VST 3 bundle of the adapter, held as a host holds it, for the tests: the
// module, the host's objects and blocks of stereo audio. TearDown checks that every reference
// on both sides is given back.

#include "tests/host/vst3/host_module.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace vst3test
{

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace vst3host;

// A stereo block: input left and right, output left and right (output starts at a marker).
struct Block
{
    static constexpr float kUntouched = 9.0f;

    explicit Block(int32 frames, float left = 1.0f, float right = -0.5f)
        : inL(frames, left), inR(frames, right), outL(frames, kUntouched), outR(frames, kUntouched)
    {
        in[0] = inL.data();
        in[1] = inR.data();
        out[0] = outL.data();
        out[1] = outR.data();
    }
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;

    std::vector<float> inL, inR, outL, outR;
    float* in[2];
    float* out[2];
};

class BundleSession : public ::testing::Test
{
protected:
    explicit BundleSession(std::string bundle) : bundle(std::move(bundle)) {}

    void SetUp() override
    {
        ASSERT_TRUE(module.load(bundle)) << module.error;
        PClassInfo info;
        ASSERT_EQ(module.factory()->getClassInfo(0, &info), kResultOk);
        std::memcpy(cid, info.cid, sizeof(TUID));
        ASSERT_TRUE(plugin.create(module.factory(), cid, &context, &handler)) << plugin.error;
    }

    void TearDown() override
    {
        if (!module.isLoaded())
            return;
        EXPECT_EQ(plugin.release(), 0u) << "the plug-in object outlived its last reference";
        EXPECT_EQ(context.references(), 1) << "host context still referenced";
        EXPECT_EQ(handler.references(), 1) << "component handler still referenced";
        EXPECT_TRUE(module.unload());
    }

    tresult run(Block& block, int32 frames, IParameterChanges* in = nullptr, IParameterChanges* out = nullptr,
                Vst::ProcessContext* processContext = nullptr)
    {
        return plugin.process(block.in, block.out, frames, in, out, processContext);
    }

    // The value one output queue carries: its only point, at offset 0.
    static bool OnlyPoint(ParameterChanges& changes, ParamID id, ParamValue* value)
    {
        ParamValueQueue* queue = changes.find(id);
        int32 offset = -1;
        return queue && queue->getPointCount() == 1 && queue->getPoint(0, offset, *value) == kResultOk &&
               offset == 0;
    }

    std::string bundle;
    Vst3Module module;
    HostApplication context;
    ComponentHandler handler;
    Vst3Instance plugin;
    TUID cid = {};
};

} // namespace vst3test
