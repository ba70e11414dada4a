// The module of "KRX brusko.vst3": the VST 3 adapter's factory around the effect, which gets its
// real editor from here.

#include "effect/editor/brusko_editor.h"
#include "effect/hosts/vst3/tovrik_vst3_factory.h"
#include "effect/product/brusko.h"

namespace
{

Tovrik::TovrikOS* CreateBrusko(Tovrik::TovrikCallback* callback)
{
    // About 11 MB: made on the heap, as the product asks.
    return new CBrusko(callback, &CreateBruskoEditor);
}

const Tovrik::TovrikVST3Product kBrusko{&CreateBrusko};

} // namespace

Steinberg::CPluginFactory* Steinberg::CreateModuleFactory()
{
    return Tovrik::CreateTovrikVST3Factory(&kBrusko);
}
