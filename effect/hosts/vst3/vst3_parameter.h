#pragma once
// One host parameter of the product as the VST 3 host sees it: a parameter object of the SDK's
// container that wraps the product's CParameter and keeps only a normalized copy of its value.
//
// Threads: the host's user-interface thread creates it and uses the conversions, setNormalized
// and the editing flag; valueChanged runs in whatever thread changed the wrapped parameter (the
// audio thread for queued host changes); the audio thread reads and clears the pending flag and
// the host's last known value. Those three and the normalized copy are atomics for that reason.
// Lifetime: owned by the adapter's parameter container. It stays in the wrapped parameter's
// listener list, so the product (with its parameters) is deleted before the wrapper.

#include "effect/framework/parameter.h"
#include "effect/framework/parameter_change_listener.h"

#include "public.sdk/source/vst/vsteditcontroller.h"
#include "public.sdk/source/vst/vstparameters.h"

#include <atomic>
#include <thread>

namespace Tovrik
{

class VST3Parameter : public Steinberg::Vst::Parameter, public ParameterChangeListener
{
public:
    using ParamValue = Steinberg::Vst::ParamValue;

    VST3Parameter(CParameter* wrapped, Steinberg::Vst::ParamID id);

    // Sets the wrapped parameter through its skew curve (v clamped to 0..1) and broadcasts.
    bool setNormalized(ParamValue v) override;
    // The display text of the plain value of v, with its unit, by the display type's rules.
    void toString(ParamValue v, Steinberg::Vst::String128 text) const override;
    // The normalized value of a text read by the same rules; the wrapped parameter is not touched.
    // False for a text that holds no value.
    bool fromString(const Steinberg::Vst::TChar* text, ParamValue& v) const override;
    // Clamped to the parameter's range (NaN as its minimum).
    ParamValue toPlain(ParamValue v) const override;
    ParamValue toNormalized(ParamValue plain) const override;

    void valueChanged(CParameter* parameter) override;

    CParameter* wrapped() const { return wrapped_; }
    // The normalized copy of the wrapped value, as of its last change.
    ParamValue cachedNormalized() const { return normalized_.load(std::memory_order_relaxed); }

    // A user gesture on the parameter in the adapter's editor, begun and ended on the editor's
    // thread. While it runs, the changes made on that thread go to the controller's performEdit
    // at once (the host then knows them); changes from other threads wait for the audio thread's
    // report as always.
    void setEditing(bool editing);
    // The controller whose component handler hears the gestures' edits (not owned; outlives
    // the wrapper), or null.
    void setEditTarget(Steinberg::Vst::EditController* controller) { editTarget_ = controller; }
    bool isEditing() const { return editing_.load(std::memory_order_relaxed); }

    // The host now knows the wrapped parameter's current value (it set it, or it was told).
    void hostKnowsCurrentValue();
    // The host is setting the given plain value.
    void hostSets(float plain) { hostValue_.store(plain, std::memory_order_relaxed); }
    // When the wrapped value changed since the last report and differs from what the host knows:
    // true with the value in *plain, and the pending flag cleared. Call reportFailed when the
    // value could not be handed to the host, reported when it was.
    bool takeChange(float* plain);
    void reportFailed() { pending_.store(true, std::memory_order_relaxed); }
    // A value the host set between takeChange and here stays the one it knows: its own change
    // then lands without being sent back to it.
    void reported(float plain)
    {
        float known = knownAtTake_;
        hostValue_.compare_exchange_strong(known, plain, std::memory_order_relaxed);
    }

    OBJ_METHODS(VST3Parameter, Parameter)

private:
    std::atomic<bool> pending_{false};
    std::atomic<bool> editing_{false};
    std::atomic<std::thread::id> editThread_{};
    Steinberg::Vst::EditController* editTarget_ = nullptr;
    CParameter* wrapped_;
    std::atomic<double> normalized_{0.0};
    // The plain value the host last set or was told; at first the value it reads itself.
    std::atomic<float> hostValue_;
    // What the host knew when takeChange ran; only the audio thread touches it.
    float knownAtTake_ = 0.0f;
};

} // namespace Tovrik
