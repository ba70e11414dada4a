// The entry points a VST 3 module exports on Linux, and nothing else: hosts call ModuleEntry after
// loading the library, GetPluginFactory for its classes and ModuleExit before unloading it.
// InitDll and ExitDll are the module's older entry pair and only answer true.

#include "sdk/vst3/plugin_factory.h"

namespace
{

// ModuleEntry calls not yet matched by ModuleExit; the host's main thread makes both.
int gModuleEntries = 0;

} // namespace

extern "C"
{

    SMTG_EXPORT_SYMBOL Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory()
    {
        return Steinberg::AcquireModuleFactory(&Steinberg::CreateModuleFactory);
    }

    SMTG_EXPORT_SYMBOL bool ModuleEntry(void* /*sharedLibraryHandle*/)
    {
        ++gModuleEntries;
        return true;
    }

    SMTG_EXPORT_SYMBOL bool ModuleExit()
    {
        // An exit without an entry is the host's mistake; it is refused rather than counted.
        if (gModuleEntries == 0)
            return false;
        --gModuleEntries;
        return true;
    }

    SMTG_EXPORT_SYMBOL bool InitDll()
    {
        return true;
    }

    SMTG_EXPORT_SYMBOL bool ExitDll()
    {
        return true;
    }

} // extern "C"
