#pragma once
// The exported entry of a VST 2.4 plug-in library. A plug-in writes its own creation
// function and names it once:
//
//     AEffect* CreateMyPlugin(audioMasterCallback audioMaster);
//     VST2_PLUGIN_ENTRY(CreateMyPlugin)
//
// which defines "VSTPluginMain" and its alias "main" (the same code, two names), the only
// symbols the library exports. No exception thrown while the plug-in is created reaches the
// host: the entry answers null instead.

#include "sdk/vst2/vst2_interface.h"

namespace vst2
{

// The host's VST version (audioMasterVersion, asked without an effect); 0 without a callback.
inline VstInt32 HostVersion(audioMasterCallback audioMaster)
{
    return audioMaster != nullptr
               ? static_cast<VstInt32>(audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f))
               : 0;
}

template <typename Create> AEffect* CallEntry(Create create, audioMasterCallback audioMaster) noexcept
{
    try
    {
        return create(audioMaster);
    }
    catch (...)
    {
        return nullptr;
    }
}

} // namespace vst2

#define VST2_PLUGIN_ENTRY(createFunction)                                                                    \
    extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(                                \
        audioMasterCallback audioMaster)                                                                     \
    {                                                                                                        \
        return ::vst2::CallEntry(createFunction, audioMaster);                                               \
    }                                                                                                        \
    extern "C" __attribute__((visibility("default"), alias("VSTPluginMain"))) AEffect* Vst2PluginMainAlias(  \
        audioMasterCallback audioMaster) __asm__("main");
