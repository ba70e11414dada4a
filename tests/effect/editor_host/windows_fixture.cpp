// "KRX brusko Windows Fixture.so": the effect behind its VST 2.4 adapter, as "KRX brusko.so" is,
// with its editor, the attached windows among its controls.

#include "effect/editor/brusko_editor.h"
#include "effect/hosts/vst2/tovrik_vst.h"
#include "effect/product/brusko.h"
#include "sdk/vst2/plugin_entry.h"

namespace
{

// The editor's own layout places the windows.
BruskoEditorServices* CreateWindowsEditor(CBrusko* product)
{
    return new CBruskoEditor(product);
}

Tovrik::TovrikOS* CreateFixtureProduct(Tovrik::TovrikCallback* callback)
{
    return new CBrusko(callback, &CreateWindowsEditor);
}

AEffect* FixtureMain(audioMasterCallback audioMaster)
{
    return Tovrik::TovrikVSTMain(audioMaster, &CreateFixtureProduct);
}

} // namespace

VST2_PLUGIN_ENTRY(FixtureMain)
