#include "sdk/vst3/single_component_effect.h"

#include "tests/host/vst3/host_objects.h"

#include "pluginterfaces/vst/vstspeaker.h"

#include <gtest/gtest.h>

#include <string>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{

// Records which of the four state hooks a host call reached.
class Probe : public SingleComponentEffect
{
public:
    std::string lastHook;
    ParameterContainer& parameterContainer() { return parameters; }

protected:
    tresult loadComponentState(IBStream*) override { return note("load component"); }
    tresult saveComponentState(IBStream*) override { return note("save component"); }
    tresult loadControllerState(IBStream*) override { return note("load controller"); }
    tresult saveControllerState(IBStream*) override { return note("save controller"); }

private:
    tresult note(const char* hook)
    {
        lastHook = hook;
        return kResultOk;
    }
};

// The handler a host hands over, with the optional second interface.
class Handler2 : public vst3host::HostObject<IComponentHandler, IComponentHandler2>
{
public:
    tresult PLUGIN_API beginEdit(ParamID) override { return kResultOk; }
    tresult PLUGIN_API performEdit(ParamID, ParamValue) override { return kResultOk; }
    tresult PLUGIN_API endEdit(ParamID) override { return kResultOk; }
    tresult PLUGIN_API restartComponent(int32) override { return kResultOk; }
    tresult PLUGIN_API setDirty(TBool) override { return kResultOk; }
    tresult PLUGIN_API requestOpenEditor(FIDString) override { return kResultOk; }
    tresult PLUGIN_API startGroupEdit() override { return kResultOk; }
    tresult PLUGIN_API finishGroupEdit() override { return kResultOk; }
};

class SingleComponent : public ::testing::Test
{
protected:
    SingleComponent() : effect(new Probe) {}
    ~SingleComponent() override
    {
        if (effect)
        {
            EXPECT_EQ(effect->release(), 0u);
        }
    }
    IComponent* component() { return effect; }
    IEditController* controller() { return effect; }
    IAudioProcessor* processor() { return effect; }

    Probe* effect;
};

TEST_F(SingleComponent, StateSlotsOfComponentAndControllerStayApart)
{
    vst3host::MemoryStream stream;
    component()->setState(&stream);
    EXPECT_EQ(effect->lastHook, "load component");
    component()->getState(&stream);
    EXPECT_EQ(effect->lastHook, "save component");
    controller()->setState(&stream);
    EXPECT_EQ(effect->lastHook, "load controller");
    controller()->getState(&stream);
    EXPECT_EQ(effect->lastHook, "save controller");
    EXPECT_EQ(controller()->setComponentState(&stream), kNotImplemented);
}

TEST_F(SingleComponent, DefaultsBeforeTheHostSetsAnythingUp)
{
    const ProcessSetup& setup = effect->getProcessSetup();
    EXPECT_EQ(setup.processMode, kRealtime);
    EXPECT_EQ(setup.symbolicSampleSize, kSample32);
    EXPECT_EQ(setup.maxSamplesPerBlock, 1024);
    EXPECT_EQ(setup.sampleRate, 44100.0);
    EXPECT_EQ(processor()->getLatencySamples(), 0u);
    EXPECT_EQ(processor()->getTailSamples(), 0u);
    EXPECT_EQ(processor()->setProcessing(true), kNotImplemented);
    EXPECT_EQ(component()->setActive(true), kResultOk);
    EXPECT_EQ(component()->setIoMode(0), kNotImplemented);
    EXPECT_EQ(controller()->createView("editor"), nullptr);
    ProcessData data{};
    EXPECT_EQ(processor()->process(data), kNotImplemented);
}

TEST_F(SingleComponent, SetupIsStoredOnlyWhenAccepted)
{
    ProcessSetup good{kOffline, kSample32, 512, 96000.0};
    EXPECT_EQ(processor()->setupProcessing(good), kResultOk);
    EXPECT_EQ(effect->getProcessSetup().sampleRate, 96000.0);
    EXPECT_EQ(effect->getProcessSetup().processMode, kOffline);

    for (ProcessSetup bad :
         {ProcessSetup{kRealtime, kSample64, 256, 48000.0}, ProcessSetup{kRealtime, kSample32, 0, 48000.0},
          ProcessSetup{kRealtime, kSample32, 256, 0.0}})
    {
        EXPECT_EQ(processor()->setupProcessing(bad), kResultFalse);
        EXPECT_EQ(effect->getProcessSetup().sampleRate, 96000.0);
        EXPECT_EQ(effect->getProcessSetup().maxSamplesPerBlock, 512);
    }
}

TEST_F(SingleComponent, BusesAndTheirArrangements)
{
    AudioBus* in = effect->addAudioInput(u"In", SpeakerArr::kStereo);
    effect->addAudioOutput(u"Out", SpeakerArr::kStereo);
    effect->addAudioOutput(u"Side", SpeakerArr::kMono, kAux, 0);
    EXPECT_EQ(effect->getAudioInput(0), in);
    EXPECT_EQ(effect->getAudioInput(1), nullptr);
    EXPECT_EQ(effect->getAudioOutput(-1), nullptr);
    EXPECT_EQ(component()->getBusCount(kAudio, kOutput), 2);

    BusInfo info;
    ASSERT_EQ(component()->getBusInfo(kAudio, kOutput, 1, info), kResultTrue);
    EXPECT_EQ(info.channelCount, 1);
    EXPECT_EQ(info.busType, kAux);
    EXPECT_EQ(info.flags, 0u);
    EXPECT_EQ(vst3host::ToUtf8(info.name), "Side");
    EXPECT_EQ(component()->getBusInfo(kAudio, 7, 0, info), kInvalidArgument);
    EXPECT_EQ(component()->activateBus(kAudio, kOutput, 1, true), kResultTrue);
    EXPECT_EQ(component()->activateBus(kEvent, kInput, 0, true), kInvalidArgument);

    // Without an override only the arrangements the buses have are accepted.
    SpeakerArrangement ins[1] = {SpeakerArr::kStereo};
    SpeakerArrangement outs[2] = {SpeakerArr::kStereo, SpeakerArr::kMono};
    EXPECT_EQ(processor()->setBusArrangements(ins, 1, outs, 2), kResultTrue);
    outs[1] = SpeakerArr::kStereo;
    EXPECT_EQ(processor()->setBusArrangements(ins, 1, outs, 2), kResultFalse);
    EXPECT_EQ(processor()->setBusArrangements(ins, 1, outs, 1), kResultFalse);
    EXPECT_EQ(processor()->setBusArrangements(nullptr, 1, outs, 2), kInvalidArgument);

    effect->removeAudioBusses();
    EXPECT_EQ(component()->getBusCount(kAudio, kInput), 0);
    EXPECT_EQ(processor()->setBusArrangements(nullptr, 0, nullptr, 0), kResultTrue);
}

TEST_F(SingleComponent, ComponentHandlerReferencesAreGivenBack)
{
    Handler2 first;
    vst3host::ComponentHandler second;
    EXPECT_EQ(controller()->setComponentHandler(&first), kResultTrue);
    EXPECT_EQ(first.references(), 3) << "held as the handler and as its second interface";
    EXPECT_EQ(controller()->setComponentHandler(&second), kResultTrue);
    EXPECT_EQ(first.references(), 1);
    EXPECT_EQ(second.references(), 2);

    // beginEdit reaches the host through the SDK base.
    EXPECT_EQ(effect->beginEdit(3), kResultOk);
    ASSERT_EQ(second.edits.size(), 1u);
    EXPECT_EQ(second.edits[0].id, 3u);

    EXPECT_EQ(component()->terminate(), kResultOk);
    EXPECT_EQ(second.references(), 1);
    EXPECT_EQ(effect->beginEdit(3), kResultFalse) << "no handler after terminate";

    // A host that never terminates still gets the reference back when the object goes.
    controller()->setComponentHandler(&first);
    EXPECT_EQ(first.references(), 3);
    EXPECT_EQ(effect->release(), 0u);
    effect = nullptr;
    EXPECT_EQ(first.references(), 1);
}

TEST_F(SingleComponent, InitializeOnceAndMessagesRefused)
{
    vst3host::HostApplication context;
    EXPECT_EQ(component()->initialize(&context), kResultOk);
    EXPECT_EQ(effect->getHostContext(), &context);
    EXPECT_EQ(controller()->initialize(&context), kResultFalse);
    EXPECT_EQ(effect->notify(nullptr), kResultFalse);
    EXPECT_EQ(component()->terminate(), kResultOk);
    EXPECT_EQ(context.references(), 1);

    // Parameter indices from the host are checked before the container sees them.
    ParameterInfo info;
    EXPECT_EQ(controller()->getParameterInfo(0, info), kResultFalse);
    EXPECT_EQ(controller()->getParameterInfo(-5, info), kResultFalse);
    EXPECT_EQ(effect->getParameterAt(0), nullptr);
}

TEST_F(SingleComponent, ParametersByIndexAndById)
{
    auto* gain = new Parameter(u"Gain", 7, u"dB", 0.25);
    effect->parameterContainer().addParameter(gain);
    EXPECT_EQ(effect->getParameterAt(0), gain);
    EXPECT_EQ(effect->getParameterAt(1), nullptr);
    EXPECT_EQ(effect->getParameterObject(7), gain);
    EXPECT_EQ(effect->getParameterObject(0), nullptr);
    ParameterInfo info;
    ASSERT_EQ(controller()->getParameterInfo(0, info), kResultTrue);
    EXPECT_EQ(info.id, 7u);
    EXPECT_EQ(controller()->getParamNormalized(7), 0.25);
    EXPECT_EQ(controller()->setParamNormalized(7, 2.0), kResultTrue);
    EXPECT_EQ(controller()->getParamNormalized(7), 1.0) << "the SDK parameter clamps";
    EXPECT_EQ(gain->getRefCount(), 1) << "the container owns the parameter";
}

} // namespace
