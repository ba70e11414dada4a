// One instance of the fixture through a host's whole session: creation and interfaces, buses and
// arrangements, processing with parameter changes in and out, state, and release with every
// reference given back on both sides.

#include "tests/host/vst3/fixture/fixture_ids.h"
#include "tests/host/vst3/host_module.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/vstspeaker.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace vst3host;

namespace
{

class Session : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(module.load(FIXTURE_BUNDLE)) << module.error;
        PClassInfo info;
        ASSERT_EQ(module.factory()->getClassInfo(0, &info), kResultOk);
        std::memcpy(cid, info.cid, sizeof(TUID));
        ASSERT_TRUE(plugin.create(module.factory(), cid, &context, &handler)) << plugin.error;
    }

    void TearDown() override
    {
        EXPECT_EQ(plugin.release(), 0u) << "the plug-in object outlived its last reference";
        EXPECT_EQ(context.references(), 1) << "host context still referenced";
        EXPECT_EQ(handler.references(), 1) << "component handler still referenced";
        EXPECT_TRUE(module.unload());
    }

    // One stereo block of frames: input left 1.0, right -0.5.
    struct Block
    {
        explicit Block(int32 frames)
            : left(frames, 1.0f), right(frames, -0.5f), outL(frames, 9.0f), outR(frames, 9.0f)
        {
        }
        float* in[2] = {nullptr, nullptr};
        float* out[2] = {nullptr, nullptr};
        std::vector<float> left, right, outL, outR;
        void bind()
        {
            in[0] = left.data();
            in[1] = right.data();
            out[0] = outL.data();
            out[1] = outR.data();
        }
    };

    Vst3Module module;
    HostApplication context;
    ComponentHandler handler;
    Vst3Instance plugin;
    TUID cid = {};
};

TEST_F(Session, InterfacesAreOneObjectAndCountReferences)
{
    FUnknown* fromComponent = nullptr;
    FUnknown* fromController = nullptr;
    ASSERT_EQ(plugin.component->queryInterface(FUnknown::iid, reinterpret_cast<void**>(&fromComponent)),
              kResultOk);
    ASSERT_EQ(plugin.controller->queryInterface(FUnknown::iid, reinterpret_cast<void**>(&fromController)),
              kResultOk);
    EXPECT_EQ(fromComponent, fromController);
    // Three held by the host's instance plus the two just taken.
    EXPECT_EQ(fromComponent->release(), 4u);
    EXPECT_EQ(fromController->release(), 3u);

    IConnectionPoint* connection = nullptr;
    ASSERT_EQ(plugin.component->queryInterface(IConnectionPoint::iid, reinterpret_cast<void**>(&connection)),
              kResultOk);
    EXPECT_EQ(connection->notify(nullptr), kResultFalse);
    connection->release();

    void* none = reinterpret_cast<void*>(1);
    EXPECT_EQ(plugin.component->queryInterface(IPlugView::iid, &none), kNoInterface);
    EXPECT_EQ(none, nullptr);

    TUID controllerCid;
    EXPECT_NE(plugin.component->getControllerClassId(controllerCid), kResultOk);
    EXPECT_EQ(plugin.component->initialize(&context), kResultFalse) << "a second initialize is refused";
    EXPECT_EQ(context.references(), 2);
}

TEST_F(Session, BusesAndArrangements)
{
    ASSERT_EQ(plugin.component->getBusCount(kAudio, kInput), 1);
    ASSERT_EQ(plugin.component->getBusCount(kAudio, kOutput), 1);
    EXPECT_EQ(plugin.component->getBusCount(kEvent, kInput), 0);

    BusInfo info;
    ASSERT_EQ(plugin.component->getBusInfo(kAudio, kInput, 0, info), kResultTrue);
    EXPECT_EQ(info.mediaType, kAudio);
    EXPECT_EQ(info.direction, kInput);
    EXPECT_EQ(info.channelCount, 2);
    EXPECT_EQ(ToUtf8(info.name), "Stereo In");
    EXPECT_EQ(info.busType, kMain);
    EXPECT_EQ(info.flags, static_cast<uint32>(BusInfo::kDefaultActive));
    ASSERT_EQ(plugin.component->getBusInfo(kAudio, kOutput, 0, info), kResultTrue);
    EXPECT_EQ(ToUtf8(info.name), "Stereo Out");
    EXPECT_EQ(plugin.component->getBusInfo(kAudio, kOutput, 1, info), kInvalidArgument);
    EXPECT_EQ(plugin.component->getBusInfo(kEvent, kInput, 0, info), kInvalidArgument);
    EXPECT_EQ(plugin.component->activateBus(kAudio, kInput, 3, true), kInvalidArgument);

    SpeakerArrangement arrangement = 0;
    ASSERT_EQ(plugin.processor->getBusArrangement(kOutput, 0, arrangement), kResultTrue);
    EXPECT_EQ(arrangement, SpeakerArr::kStereo);
    EXPECT_EQ(plugin.processor->getBusArrangement(kInput, 1, arrangement), kInvalidArgument);

    SpeakerArrangement stereo = SpeakerArr::kStereo;
    SpeakerArrangement mono = SpeakerArr::kMono;
    SpeakerArrangement two[2] = {SpeakerArr::kStereo, SpeakerArr::kStereo};
    EXPECT_EQ(plugin.processor->setBusArrangements(&stereo, 1, &stereo, 1), kResultTrue);
    EXPECT_EQ(plugin.processor->setBusArrangements(&mono, 1, &mono, 1), kResultFalse);
    EXPECT_EQ(plugin.processor->setBusArrangements(two, 2, &stereo, 1), kResultFalse);

    EXPECT_EQ(plugin.processor->canProcessSampleSize(kSample32), kResultTrue);
    EXPECT_EQ(plugin.processor->canProcessSampleSize(kSample64), kResultFalse);
    EXPECT_EQ(plugin.processor->getLatencySamples(), 0u);
    EXPECT_EQ(plugin.processor->getTailSamples(), 0u);
}

TEST_F(Session, SetupRefusesWhatItCannotProcess)
{
    ProcessSetup wide{kRealtime, kSample64, 512, 48000.0};
    EXPECT_EQ(plugin.processor->setupProcessing(wide), kResultFalse);
    ASSERT_TRUE(plugin.start(48000.0, 256)) << plugin.error;
    EXPECT_EQ(plugin.processor->setProcessing(false), kNotImplemented);
}

TEST_F(Session, ProcessFollowsEveryPointAndReportsBack)
{
    ASSERT_TRUE(plugin.start(44100.0, 128)) << plugin.error;
    Block block(64);
    block.bind();

    // Three points for the gain in one block: 0.25 from frame 0, 1.0 from 16, 0.5 from 40.
    ParameterChanges in;
    in.add(fixture::kGainId, 40, 0.5);
    in.add(fixture::kGainId, 0, 0.25);
    in.add(fixture::kGainId, 16, 1.0);
    ASSERT_EQ(in.find(fixture::kGainId)->getPointCount(), 3);
    ParameterChanges out;

    ASSERT_EQ(plugin.process(block.in, block.out, 64, &in, &out), kResultOk);
    for (int32 i = 0; i < 64; ++i)
    {
        const float gain = (i < 16 ? 0.25f : i < 40 ? 1.0f : 0.5f) * static_cast<float>(fixture::kGainRange);
        ASSERT_EQ(block.outL[i], 1.0f * gain) << "frame " << i;
        ASSERT_EQ(block.outR[i], -0.5f * gain) << "frame " << i;
    }
    EXPECT_DOUBLE_EQ(plugin.controller->getParamNormalized(fixture::kGainId), 0.5);

    ParamValueQueue* peak = out.find(fixture::kPeakId);
    ASSERT_NE(peak, nullptr);
    ASSERT_EQ(peak->getPointCount(), 1);
    int32 offset = -1;
    ParamValue value = -1.0;
    ASSERT_EQ(peak->getPoint(0, offset, value), kResultOk);
    EXPECT_EQ(offset, 0);
    EXPECT_DOUBLE_EQ(value, 1.0);
    EXPECT_EQ(in.queueReferencesHeld(), 0);
    EXPECT_EQ(out.queueReferencesHeld(), 0);

    // A host with no room for output queues is no fault.
    out.clear();
    out.acceptNewQueues = false;
    EXPECT_EQ(plugin.process(block.in, block.out, 64, nullptr, &out), kResultOk);
    EXPECT_EQ(out.getParameterCount(), 0);

    // Blocks without audio succeed and touch nothing, but still take the changes.
    in.clear();
    in.add(fixture::kGainId, 0, 0.75);
    EXPECT_EQ(plugin.process(nullptr, nullptr, 0, &in, nullptr), kResultOk);
    EXPECT_EQ(plugin.process(block.in, block.out, 0, nullptr, nullptr), kResultOk);
    EXPECT_DOUBLE_EQ(plugin.controller->getParamNormalized(fixture::kGainId), 0.75);
    plugin.stop();
}

TEST_F(Session, ParametersAsTheControllerShowsThem)
{
    ASSERT_EQ(plugin.controller->getParameterCount(), 2);
    ParameterInfo info;
    ASSERT_EQ(plugin.controller->getParameterInfo(0, info), kResultTrue);
    EXPECT_EQ(info.id, fixture::kGainId);
    EXPECT_EQ(ToUtf8(info.title), "Gain");
    EXPECT_EQ(ToUtf8(info.units), "x");
    EXPECT_DOUBLE_EQ(info.defaultNormalizedValue, 0.5);
    EXPECT_EQ(info.flags, ParameterInfo::kCanAutomate);
    ASSERT_EQ(plugin.controller->getParameterInfo(1, info), kResultTrue);
    EXPECT_EQ(info.flags, ParameterInfo::kIsReadOnly);
    EXPECT_EQ(plugin.controller->getParameterInfo(2, info), kResultFalse);
    EXPECT_EQ(plugin.controller->getParameterInfo(-1, info), kResultFalse);

    EXPECT_EQ(plugin.controller->setParamNormalized(fixture::kGainId, 0.3), kResultOk);
    EXPECT_DOUBLE_EQ(plugin.controller->getParamNormalized(fixture::kGainId), 0.3);
    EXPECT_EQ(plugin.controller->setParamNormalized(77, 0.3), kResultFalse);
}

TEST_F(Session, StateRoundTripAndRefusals)
{
    ASSERT_EQ(plugin.controller->setParamNormalized(fixture::kGainId, 0.8), kResultOk);
    MemoryStream saved;
    ASSERT_EQ(plugin.component->getState(&saved), kResultOk);
    ASSERT_EQ(saved.data.size(), 12u);
    EXPECT_EQ(std::memcmp(saved.data.data(), "FXST", 4), 0);

    // The controller keeps no state of its own; its slots are not the component's.
    MemoryStream controllerState;
    EXPECT_EQ(plugin.controller->getState(&controllerState), kResultFalse);
    EXPECT_TRUE(controllerState.data.empty());
    EXPECT_EQ(plugin.controller->setState(&saved), kResultFalse);
    EXPECT_EQ(saved.position, 12) << "the controller's setState must not read the component's bytes";

    ASSERT_EQ(plugin.controller->setParamNormalized(fixture::kGainId, 0.1), kResultOk);
    saved.rewind();
    ASSERT_EQ(plugin.component->setState(&saved), kResultOk);
    EXPECT_DOUBLE_EQ(plugin.controller->getParamNormalized(fixture::kGainId), 0.8);

    // A stream that delivers less than it holds, and foreign bytes, change nothing.
    ASSERT_EQ(plugin.controller->setParamNormalized(fixture::kGainId, 0.2), kResultOk);
    MemoryStream shortStream(saved.data);
    shortStream.readLimit = 11;
    EXPECT_EQ(plugin.component->setState(&shortStream), kResultFalse);
    std::vector<uint8_t> foreign = saved.data;
    foreign[0] = 'X';
    MemoryStream foreignStream(foreign);
    EXPECT_EQ(plugin.component->setState(&foreignStream), kResultFalse);
    EXPECT_EQ(plugin.component->setState(nullptr), kResultFalse);
    EXPECT_DOUBLE_EQ(plugin.controller->getParamNormalized(fixture::kGainId), 0.2);

    EXPECT_EQ(saved.references(), 1);
    EXPECT_EQ(shortStream.references(), 1);
}

TEST_F(Session, TerminateGivesBackTheHostsObjects)
{
    EXPECT_EQ(context.references(), 2);
    EXPECT_EQ(handler.references(), 2);
    EXPECT_EQ(plugin.component->terminate(), kResultOk);
    EXPECT_EQ(context.references(), 1);
    EXPECT_EQ(handler.references(), 1);
    EXPECT_EQ(plugin.component->getBusCount(kAudio, kInput), 0);
    // The parameters stay until the object goes.
    EXPECT_EQ(plugin.controller->getParameterCount(), 2);
    // Initializing again after terminate is allowed.
    EXPECT_EQ(plugin.component->initialize(&context), kResultOk);
    EXPECT_EQ(plugin.component->getBusCount(kAudio, kInput), 1);
    EXPECT_EQ(plugin.controller->getParameterCount(), 2);
}

} // namespace
