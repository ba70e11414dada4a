// The exported entry of "KRX brusko.so": VSTPluginMain (and main) create the VST 2.4 adapter
// around the effect, which gets its real editor from here.

#include "effect/editor/brusko_editor.h"
#include "effect/hosts/vst2/tovrik_vst.h"
#include "effect/product/brusko.h"
#include "sdk/vst2/plugin_entry.h"

namespace
{

Tovrik::TovrikOS* createEffectInstance(Tovrik::TovrikCallback* callback)
{
    return new CBrusko(callback, &CreateBruskoEditor);
}

AEffect* BruskoMain(audioMasterCallback audioMaster)
{
    return Tovrik::TovrikVSTMain(audioMaster, &createEffectInstance);
}

} // namespace

VST2_PLUGIN_ENTRY(BruskoMain)
