// "KRX brusko Windows Fixture.so": the effect behind its VST 2.4 adapter, as "KRX brusko.so" is,
// with an editor that also places the attached windows.

#include "effect/editor/attached_windows_layout.h"
#include "effect/editor/brusko_editor.h"
#include "effect/hosts/vst2/tovrik_vst.h"
#include "effect/product/brusko.h"
#include "sdk/vst2/plugin_entry.h"

namespace
{

class WindowsEditor : public CBruskoEditor
{
public:
    explicit WindowsEditor(CBrusko* product) : CBruskoEditor(product) {}

    void buildViews() override
    {
        CBruskoEditor::buildViews();
        AddAttachedWindows(*this);
    }
};

BruskoEditorServices* CreateWindowsEditor(CBrusko* product)
{
    return new WindowsEditor(product);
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
