#pragma once
// The VST 3 adapter: one object that is the component, the audio processor and the edit
// controller of the effect. It creates and owns the product, publishes one VST3Parameter per host
// parameter of the product (ids are the product's host indices), queues the host's parameter
// changes and applies them between sub-blocks of about 2 ms, reports the product's own changes
// back through the process call's output parameter changes, stores the product's state chunk as
// the component state (a 32-bit little-endian length, then the chunk) and shows the product's
// editor in Tovrik_VST3_EditorView.
//
// Threads: process (and the queue) run in the host's audio thread; everything else, the views
// and the product's editor gestures (beginEdit, endEdit) in the host's user-interface thread.
// Changes the host makes itself (input parameter changes, setParamNormalized, setState) are never
// reported back to it.
// Lifetime: created by the factory with reference count 1; each view holds a reference, so the
// adapter outlives its views. The destructor deletes the product before the base releases the
// parameter wrappers, which stay in the product's listener lists until then.

#include "effect/framework/tovrik_callback.h"
#include "effect/framework/tovrik_os.h"
#include "effect/hosts/common/parameter_change_queue.h"
#include "sdk/vst3/single_component_effect.h"

#include <vector>

namespace Tovrik
{

class Tovrik_VST3_EditorView;
class VST3Parameter;

class Tovrik_VST3 : public Steinberg::Vst::SingleComponentEffect,
                    public TovrikCallback,
                    public ParameterChangeListener
{
public:
    // Makes the product for the adapter's callback, or null (or throws) when it cannot.
    using ProductFactory = TovrikOS* (*)(TovrikCallback* callback);

    // The largest component state accepted: the largest container the framework writes.
    static const Steinberg::int32 kMaxStateSize;

    explicit Tovrik_VST3(ProductFactory createProduct);
    ~Tovrik_VST3() override;

    // --- IPluginBase
    Steinberg::tresult PLUGIN_API initialize(Steinberg::FUnknown* context) override;
    Steinberg::tresult PLUGIN_API terminate() override;

    // --- IAudioProcessor
    Steinberg::tresult PLUGIN_API setupProcessing(Steinberg::Vst::ProcessSetup& setup) override;
    Steinberg::tresult PLUGIN_API process(Steinberg::Vst::ProcessData& data) override;

    // --- IEditController
    Steinberg::tresult PLUGIN_API setParamNormalized(Steinberg::Vst::ParamID id,
                                                     Steinberg::Vst::ParamValue value) override;
    Steinberg::Vst::ParamValue PLUGIN_API getParamNormalized(Steinberg::Vst::ParamID id) override;
    Steinberg::IPlugView* PLUGIN_API createView(Steinberg::FIDString name) override;

    // --- TovrikCallback: index is the parameter's position in the product's full list. The
    // controller's own gesture calls (by parameter id) stay in view beside them.
    using SingleComponentEffect::beginEdit;
    using SingleComponentEffect::endEdit;
    bool beginEdit(int32_t index) override;
    bool endEdit(int32_t index) override;

    // --- ParameterChangeListener: the wrappers do the reporting.
    void valueChanged(CParameter* parameter) override;

    TovrikOS* getProduct() const { return product; }
    // The wrapper of host index (its id), or null.
    VST3Parameter* getWrapper(Steinberg::Vst::ParamID id) const;
    // Called by a view that is going away.
    void forgetView(Tovrik_VST3_EditorView* view);
    size_t getViewCount() const { return views.size(); }

protected:
    Steinberg::tresult loadComponentState(Steinberg::IBStream* state) override;
    Steinberg::tresult saveComponentState(Steinberg::IBStream* state) override;
    Steinberg::tresult loadControllerState(Steinberg::IBStream* state) override;
    Steinberg::tresult saveControllerState(Steinberg::IBStream* state) override;

private:
    bool publishParameters();
    void queueInputChanges(Steinberg::Vst::IParameterChanges* changes);
    void processAudio(Steinberg::Vst::ProcessData& data);
    void reportOutputChanges(Steinberg::Vst::IParameterChanges* changes);
    bool setEditing(int32_t index, bool editing, Steinberg::Vst::ParamID* id);

    TovrikOS* product = nullptr;
    // The container's wrappers in its order, and by id (null where a host index has none): the
    // audio thread looks them up here, without the container's reference counting.
    std::vector<VST3Parameter*> wrappers;
    std::vector<VST3Parameter*> wrappersById;
    std::vector<Tovrik_VST3_EditorView*> views;
    ParameterChangeQueue queue;
    bool listening = false;
};

} // namespace Tovrik
