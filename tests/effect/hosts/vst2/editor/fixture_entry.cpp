// "Tovrik Adapter Fixture.so": the VST 2.4 adapter around the small test product, whose editor
// is the adapters' test editor (a frame with a switch on the Mode parameter and a dial on the
// Cutoff).

#include "effect/hosts/vst2/tovrik_vst.h"
#include "sdk/vst2/plugin_entry.h"
#include "tests/effect/hosts/common/fixture_editor.h"
#include "tests/effect/hosts/vst2/adapter/test_product.h"

namespace
{

class FixtureProduct : public hosttest::TestProduct
{
public:
    static constexpr int16_t kEditorWidth = 300;
    static constexpr int16_t kEditorHeight = 200;

    explicit FixtureProduct(Tovrik::TovrikCallback* callback) : TestProduct(callback, false)
    {
        editor = new fixtureeditor::FixtureEditor(this, kEditorWidth, kEditorHeight, kMode, nullptr, kCutoff);
    }
    ~FixtureProduct() override
    {
        // Before the parameters: its controls leave them as they go.
        delete editor;
        editor = nullptr;
    }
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
