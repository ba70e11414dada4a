#pragma once
// One object that is a VST 3 component, audio processor and edit controller at once, built on the
// SDK's edit-controller base (host context, component handler, parameter container) and bus classes.

#include "base/source/fobject.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "public.sdk/source/vst/vstbus.h"
#include "public.sdk/source/vst/vsteditcontroller.h"

namespace Steinberg
{
namespace Vst
{
namespace Detail
{

// IComponent and IEditController both declare setState and getState with one signature, so a
// single override would serve both. These two classes hold the slots apart and pass each to its
// own hook; the final keeps a derived class from merging them again by accident.
class ComponentStateSlots : public IComponent
{
public:
    tresult PLUGIN_API setState(IBStream* state) final { return loadComponentState(state); }
    tresult PLUGIN_API getState(IBStream* state) final { return saveComponentState(state); }

protected:
    virtual tresult loadComponentState(IBStream* state) = 0;
    virtual tresult saveComponentState(IBStream* state) = 0;
};

class ControllerStateSlots : public EditController
{
public:
    tresult PLUGIN_API setState(IBStream* state) final { return loadControllerState(state); }
    tresult PLUGIN_API getState(IBStream* state) final { return saveControllerState(state); }

protected:
    virtual tresult loadControllerState(IBStream* state) = 0;
    virtual tresult saveControllerState(IBStream* state) = 0;
};

} // namespace Detail

// Threads and lifetime: the host creates the object through the factory (reference count 1) and
// calls initialize, the component, controller and view operations and terminate from its
// user-interface thread; process (and nothing else of this class) from its audio thread.
// terminate releases the buses, the component handler and the host context; the parameters stay in
// the container until the object is destroyed, so a derived class can destroy whatever its
// parameters refer to first (its destructor runs before this one releases them).
// Audio buses: only audio (no event buses); the lists own their buses.
class SingleComponentEffect : public Detail::ControllerStateSlots,
                              public Detail::ComponentStateSlots,
                              public IAudioProcessor
{
public:
    SingleComponentEffect();
    ~SingleComponentEffect() override;

    // --- IPluginBase (one implementation for the component and the controller)
    tresult PLUGIN_API initialize(FUnknown* context) override;
    tresult PLUGIN_API terminate() override;

    // --- IComponent
    tresult PLUGIN_API getControllerClassId(TUID classId) override;
    tresult PLUGIN_API setIoMode(IoMode mode) override;
    int32 PLUGIN_API getBusCount(MediaType type, BusDirection dir) override;
    tresult PLUGIN_API getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& info) override;
    tresult PLUGIN_API getRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo) override;
    tresult PLUGIN_API activateBus(MediaType type, BusDirection dir, int32 index, TBool state) override;
    tresult PLUGIN_API setActive(TBool state) override;

    // --- IAudioProcessor
    tresult PLUGIN_API setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                          SpeakerArrangement* outputs, int32 numOuts) override;
    tresult PLUGIN_API getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arr) override;
    tresult PLUGIN_API canProcessSampleSize(int32 symbolicSampleSize) override;
    uint32 PLUGIN_API getLatencySamples() override;
    tresult PLUGIN_API setupProcessing(ProcessSetup& setup) override;
    tresult PLUGIN_API setProcessing(TBool state) override;
    tresult PLUGIN_API process(ProcessData& data) override;
    uint32 PLUGIN_API getTailSamples() override;

    // --- IEditController: a parameter index from the host is checked before the container is asked.
    tresult PLUGIN_API getParameterInfo(int32 paramIndex, ParameterInfo& info) override;

    // --- IConnectionPoint: a single component has no peer to talk to; messages are refused.
    tresult PLUGIN_API notify(IMessage* message) override;

    // --- Buses (call from initialize or setBusArrangements, never while processing)
    AudioBus* addAudioInput(const TChar* name, SpeakerArrangement arrangement, BusType busType = kMain,
                            int32 flags = BusInfo::kDefaultActive);
    AudioBus* addAudioOutput(const TChar* name, SpeakerArrangement arrangement, BusType busType = kMain,
                             int32 flags = BusInfo::kDefaultActive);
    // The audio bus at index, or null when there is none or it is not an audio bus.
    AudioBus* getAudioInput(int32 index);
    AudioBus* getAudioOutput(int32 index);
    tresult removeAudioBusses();

    // The parameter at a container index, or null. (The container's own index access throws for
    // an index it does not hold.)
    Parameter* getParameterAt(int32 index) const;

    const ProcessSetup& getProcessSetup() const { return processSetup; }

    OBJ_METHODS(SingleComponentEffect, EditController)
    DEFINE_INTERFACES
    DEF_INTERFACE(IComponent)
    DEF_INTERFACE(IAudioProcessor)
    END_DEFINE_INTERFACES(EditController)
    REFCOUNT_METHODS(EditController)

protected:
    // The component state (IComponent::setState / getState) and the controller's own state
    // (IEditController::setState / getState). All four answer kNotImplemented here.
    tresult loadComponentState(IBStream* state) override;
    tresult saveComponentState(IBStream* state) override;
    tresult loadControllerState(IBStream* state) override;
    tresult saveControllerState(IBStream* state) override;

    BusList* getBusList(MediaType type, BusDirection dir);

    // {real-time, 32-bit samples, 1024 frames, 44100 Hz} until the host sets it up.
    ProcessSetup processSetup;
    BusList audioInputs;
    BusList audioOutputs;

private:
    void releaseComponentHandler();
};

} // namespace Vst
} // namespace Steinberg
