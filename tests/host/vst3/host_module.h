#pragma once
// Loading a VST 3 bundle the way Linux hosts do, and one plug-in instance set up for processing.

#include "tests/host/vst3/host_objects.h"

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <string>

namespace vst3host
{

// The library of <name>.vst3/Contents/x86_64-linux/<name>.so, entered through its exports only.
class Vst3Module
{
public:
    Vst3Module() = default;
    Vst3Module(const Vst3Module&) = delete;
    Vst3Module& operator=(const Vst3Module&) = delete;
    ~Vst3Module() { unload(); }

    // The library path inside a bundle folder.
    static std::string LibraryPath(const std::string& bundlePath);

    // dlopen, ModuleEntry, GetPluginFactory. On failure error says why and nothing stays loaded.
    bool load(const std::string& bundlePath);
    // Releases the factory, calls ModuleExit and unloads. True when ModuleExit agreed and the
    // factory's last release answered 0.
    bool unload();

    bool isLoaded() const { return library != nullptr; }
    IPluginFactory* factory() const { return pluginFactory; }
    void* symbol(const char* name) const;

    std::string error;

private:
    void* library = nullptr;
    IPluginFactory* pluginFactory = nullptr;
};

// One instance of a class: its component, processor and controller interfaces, as a host holds
// them. Released in reverse order; release() tells whether the object was destroyed.
class Vst3Instance
{
public:
    Vst3Instance() = default;
    Vst3Instance(const Vst3Instance&) = delete;
    Vst3Instance& operator=(const Vst3Instance&) = delete;
    ~Vst3Instance() { release(); }

    // createInstance(IComponent), queryInterface(IAudioProcessor, IEditController), the component
    // handler, initialize(context). The controller must be the component itself (single component).
    bool create(IPluginFactory* factory, const TUID cid, FUnknown* context, Vst::IComponentHandler* handler);

    // setupProcessing, bus activation, setActive(true), setProcessing(true) (not-implemented is fine).
    bool start(double sampleRate, int32 maxBlock);
    // setProcessing(false), setActive(false).
    void stop();

    // One block of 32-bit audio through one input and one output bus of two channels.
    tresult process(float* const* in, float* const* out, int32 frames, Vst::IParameterChanges* inChanges,
                    Vst::IParameterChanges* outChanges, Vst::ProcessContext* context = nullptr);

    // terminate, then the three references; answers the count the last release reported.
    uint32 release();

    Vst::IComponent* component = nullptr;
    Vst::IAudioProcessor* processor = nullptr;
    Vst::IEditController* controller = nullptr;
    std::string error;

private:
    bool initialized = false;
    bool active = false;
    uint32 lastRelease = 0;
};

} // namespace vst3host
