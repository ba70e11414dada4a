#pragma once
// The module side of the VST 3 adapter: the factory and class information of the effect and the
// class's create function. A bundle defines Steinberg::CreateModuleFactory with
// CreateTovrikVST3Factory and the product it carries.

#include "effect/hosts/vst3/tovrik_vst3.h"
#include "sdk/vst3/plugin_factory.h"

namespace Tovrik
{

// What a module's class makes behind the adapter; lives as long as the module.
struct TovrikVST3Product
{
    Tovrik_VST3::ProductFactory create;
};

// The class id: the words 'Vmex', two fixed words and the code whose bytes read "Hq3w", each
// stored least significant byte first.
void GetTovrikVST3ClassId(Steinberg::TUID cid);

// A new factory (reference count 1) with the effect's factory information and its one class, or
// null.
Steinberg::CPluginFactory* CreateTovrikVST3Factory(const TovrikVST3Product* product);

// The class's create function; context is the module's TovrikVST3Product. A new Tovrik_VST3 as
// its audio-processor interface (reference count 1), or null.
Steinberg::FUnknown* CreateTovrikVST3Instance(void* context);

} // namespace Tovrik
