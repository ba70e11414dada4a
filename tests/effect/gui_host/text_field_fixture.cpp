// "Tovrik Text Field Fixture.so": the VST 2.4 adapter around the adapters' test product, whose
// editor holds two text fields: the Cutoff value and a name on a text parameter of its own.

#include "tests/effect/gui_host/text_field_fixture.h"
#include "effect/gui/frame.h"
#include "effect/gui/tessim_text_edit.h"
#include "effect/gui/tessimor_editor.h"
#include "effect/hosts/vst2/tovrik_vst.h"
#include "sdk/vst2/plugin_entry.h"
#include "tests/effect/hosts/vst2/adapter/test_product.h"

namespace
{

using namespace textfieldfixture;

// The entry point hands the host's callback and a factory to the adapter, and the factory makes a
// product that owns both the name parameter and this editor. The editor keeps a plain pointer to
// that parameter and reads Cutoff from the product whenever it builds its views, so it must be
// deleted while the product's members are still alive.
class FieldEditor : public Tessim::CTessimorEditor
{
public:
    FieldEditor(Tovrik::TovrikOS* product, Tovrik::CParameter* name) : CTessimorEditor(product), name(name)
    {
        setEditorSize(kEditorWidth, kEditorHeight);
    }

    void buildViews() override
    {
        if (newFrame == nullptr)
            return;
        newFrame->setBackgroundColor(Tessim::CColor(128, 128, 128, 255));
        // Cutoff is index 1, so a gesture wrongly sent for index 0 can be told apart. Without a
        // product the field is still built, with a null parameter.
        addField(pluginObject != nullptr ? pluginObject->getParameter(kCutoffIndex) : nullptr,
                 kValueFieldTop);
        addField(name, kNameFieldTop);
    }

    void idle() override
    {
        if (frame != nullptr)
            frame->idle();
    }

private:
    void addField(Tovrik::CParameter* parameter, int32_t top)
    {
        Tessim::Tessim_TextEdit::CInfo record;
        // Left, top, right, bottom: the value field covers (40, 40, 160, 60) and the name field
        // (40, 120, 160, 140).
        record.size = Tessim::CRect(kFieldLeft, top, kFieldLeft + kFieldWidth, top + kFieldHeight);
        record.parameter = parameter;
        record.mouseInput = true;
        record.maxLength = 30;
        record.transparent = false;
        constructAndAdd(&record);
    }

    Tovrik::CParameter* name;
};

class FixtureProduct : public hosttest::TestProduct
{
public:
    explicit FixtureProduct(Tovrik::TovrikCallback* callback) : TestProduct(callback, false)
    {
        Tovrik::SetKey(&presetName, "NAME");
        presetName.id = 0x504E414D;
        presetName.displayType = 11;
        presetName.userData = presetNameText;
        // The size of the whole 64-byte array, which the userData pointer alone cannot tell.
        presetName.textSize = sizeof(presetNameText);
        editor = new FieldEditor(this, &presetName);
    }
    ~FixtureProduct() override
    {
        // Before the parameters: its controls leave them as they go.
        delete editor;
        // The base destructor runs after this body and finds null instead of a dangling pointer.
        editor = nullptr;
    }

private:
    Tovrik::CParameter presetName;
    char presetNameText[64] = "Warm Pad";
};

Tovrik::TovrikOS* CreateFixtureProduct(Tovrik::TovrikCallback* callback)
{
    return new FixtureProduct(callback);
}

AEffect* FixtureMain(audioMasterCallback audioMaster)
{
    return Tovrik::TovrikVSTMain(audioMaster, &CreateFixtureProduct);
}

} // namespace

VST2_PLUGIN_ENTRY(FixtureMain)
