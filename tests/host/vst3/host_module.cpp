#include "tests/host/vst3/host_module.h"

#include <dlfcn.h>

namespace vst3host
{
namespace
{

using EntryFunction = bool (*)(void*);
using ExitFunction = bool (*)();

std::string BundleStem(const std::string& bundlePath)
{
    std::string path = bundlePath;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string suffix = ".vst3";
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        name.resize(name.size() - suffix.size());
    return name;
}

} // namespace

std::string Vst3Module::LibraryPath(const std::string& bundlePath)
{
    return bundlePath + "/Contents/x86_64-linux/" + BundleStem(bundlePath) + ".so";
}

bool Vst3Module::load(const std::string& bundlePath)
{
    unload();
    error.clear();
    const std::string path = LibraryPath(bundlePath);
    library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
    {
        const char* reason = dlerror();
        error = reason ? reason : "dlopen failed";
        return false;
    }
    auto entry = reinterpret_cast<EntryFunction>(symbol("ModuleEntry"));
    auto getFactory = reinterpret_cast<GetFactoryProc>(symbol("GetPluginFactory"));
    if (!entry || !getFactory || !symbol("ModuleExit"))
        error = "a Linux VST 3 entry point is missing";
    else if (!entry(library))
        error = "ModuleEntry refused";
    else
    {
        pluginFactory = getFactory();
        if (pluginFactory)
            return true;
        error = "GetPluginFactory answered null";
        reinterpret_cast<ExitFunction>(symbol("ModuleExit"))();
    }
    dlclose(library);
    library = nullptr;
    return false;
}

bool Vst3Module::unload()
{
    if (!library)
        return true;
    bool ok = true;
    if (pluginFactory)
    {
        ok = pluginFactory->release() == 0;
        pluginFactory = nullptr;
    }
    if (auto exitModule = reinterpret_cast<ExitFunction>(symbol("ModuleExit")))
        ok = exitModule() && ok;
    dlclose(library);
    library = nullptr;
    return ok;
}

void* Vst3Module::symbol(const char* name) const
{
    return library ? dlsym(library, name) : nullptr;
}

bool Vst3Instance::create(IPluginFactory* factory, const TUID cid, FUnknown* context,
                          Vst::IComponentHandler* handler)
{
    release();
    error.clear();
    if (!factory)
    {
        error = "no factory";
        return false;
    }
    alignas(8) TUID componentIid;
    Vst::IComponent::iid.toTUID(componentIid);
    if (factory->createInstance(reinterpret_cast<FIDString>(cid), reinterpret_cast<FIDString>(componentIid),
                                reinterpret_cast<void**>(&component)) != kResultOk ||
        !component)
    {
        component = nullptr;
        error = "createInstance(IComponent) failed";
        return false;
    }
    if (component->queryInterface(Vst::IAudioProcessor::iid, reinterpret_cast<void**>(&processor)) !=
        kResultOk)
    {
        processor = nullptr;
        error = "no IAudioProcessor";
        return false;
    }
    if (component->queryInterface(Vst::IEditController::iid, reinterpret_cast<void**>(&controller)) !=
        kResultOk)
    {
        controller = nullptr;
        error = "no IEditController on the component";
        return false;
    }
    if (handler && controller->setComponentHandler(handler) != kResultOk)
    {
        error = "setComponentHandler failed";
        return false;
    }
    if (component->initialize(context) != kResultOk)
    {
        error = "initialize failed";
        return false;
    }
    initialized = true;
    return true;
}

bool Vst3Instance::start(double sampleRate, int32 maxBlock)
{
    if (!processor)
        return false;
    Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, maxBlock, sampleRate};
    if (processor->setupProcessing(setup) != kResultOk)
    {
        error = "setupProcessing refused";
        return false;
    }
    for (Vst::BusDirection dir : {Vst::kInput, Vst::kOutput})
    {
        const int32 count = component->getBusCount(Vst::kAudio, dir);
        for (int32 i = 0; i < count; ++i)
            component->activateBus(Vst::kAudio, dir, i, true);
    }
    if (component->setActive(true) != kResultOk)
    {
        error = "setActive refused";
        return false;
    }
    active = true;
    const tresult processing = processor->setProcessing(true);
    if (processing != kResultOk && processing != kNotImplemented)
    {
        error = "setProcessing refused";
        return false;
    }
    return true;
}

void Vst3Instance::stop()
{
    if (!active)
        return;
    processor->setProcessing(false);
    component->setActive(false);
    active = false;
}

tresult Vst3Instance::process(float* const* in, float* const* out, int32 frames,
                              Vst::IParameterChanges* inChanges, Vst::IParameterChanges* outChanges,
                              Vst::ProcessContext* context)
{
    StereoBlockData block(in, out, frames, inChanges, outChanges, context);
    return processor->process(block.data);
}

uint32 Vst3Instance::release()
{
    if (!component)
        return lastRelease;
    stop();
    if (initialized)
    {
        component->terminate();
        initialized = false;
    }
    if (controller)
    {
        controller->setComponentHandler(nullptr);
        controller->release();
        controller = nullptr;
    }
    if (processor)
    {
        processor->release();
        processor = nullptr;
    }
    lastRelease = component->release();
    component = nullptr;
    return lastRelease;
}

} // namespace vst3host
