#include "effect/hosts/vst3/vst3_parameter.h"

#include "effect/framework/value_text.h"
#include "os/utf16_text.h"

namespace Tovrik
{

namespace
{

using Steinberg::Vst::ParamValue;

// Host values come as doubles of any kind; the wrapped parameter takes 0..1 (NaN as 0).
float UnitInterval(ParamValue v)
{
    return v > 1.0 ? 1.0f : (v >= 0.0 ? static_cast<float>(v) : 0.0f);
}

// A stand-in with only the wrapped parameter's range and display type: its texts follow the
// display type's rules alone, without the parameter's own formatter or unit text.
void MakeDisplayStandIn(const CParameter* wrapped, CParameter* standIn)
{
    standIn->min = wrapped->min;
    standIn->max = wrapped->max;
    standIn->displayType = wrapped->displayType;
    standIn->unitText = "";
}

constexpr size_t kTextBytes = 4 * 128;

} // namespace

VST3Parameter::VST3Parameter(CParameter* wrapped, Steinberg::Vst::ParamID id)
    : wrapped_(wrapped), hostValue_(wrapped->value)
{
    info.id = id;
    os::CopyToUtf16(info.title, 128, wrapped->longName);
    os::CopyToUtf16(info.shortTitle, 128, wrapped->shortLabel);
    info.units[0] = 0;
    info.stepCount = 0;
    // A default outside the range would be no normalized value at all.
    info.defaultNormalizedValue = UnitInterval(DefaultToNormalized(wrapped));
    info.unitId = Steinberg::Vst::kRootUnitId;
    info.flags = wrapped->automatable ? Steinberg::Vst::ParameterInfo::kCanAutomate : 0;
    // The first notification fills the copy. The host reads every value of a fresh instance
    // itself, so nothing is pending yet: a host that records automation would take a report
    // of all of them for the user's.
    ParameterChangeListener::attach(this, wrapped);
    pending_.store(false, std::memory_order_relaxed);
}

bool VST3Parameter::setNormalized(ParamValue v)
{
    SkewMap(wrapped_, UnitInterval(v), nullptr);
    return true;
}

void VST3Parameter::toString(ParamValue v, Steinberg::Vst::String128 text) const
{
    CParameter standIn;
    MakeDisplayStandIn(wrapped_, &standIn);
    standIn.value = ClampToRange(&standIn, NormalizedToPlain(wrapped_, UnitInterval(v)));
    char buffer[kTextBytes];
    ValueToText(&standIn, buffer, sizeof buffer, true, true, true);
    os::CopyToUtf16(text, 128, buffer);
}

bool VST3Parameter::fromString(const Steinberg::Vst::TChar* text, ParamValue& v) const
{
    char buffer[kTextBytes];
    os::CopyToUtf8(buffer, sizeof buffer, text, 128);
    CParameter standIn;
    MakeDisplayStandIn(wrapped_, &standIn);
    float plain = 0.0f;
    if (!ParseValueText(&standIn, buffer, &plain))
        return false;
    v = UnitInterval(PlainToNormalized(wrapped_, ClampToRange(wrapped_, plain)));
    return true;
}

// Both conversions stay inside the parameter's range, whatever the host hands in (NaN included):
// a host that sizes its controls or automation lanes by them must never see a value beyond it.
ParamValue VST3Parameter::toPlain(ParamValue v) const
{
    return ClampToRange(wrapped_, NormalizedToPlain(wrapped_, UnitInterval(v)));
}

ParamValue VST3Parameter::toNormalized(ParamValue plain) const
{
    const double clamped =
        plain > wrapped_->max ? wrapped_->max : (plain >= wrapped_->min ? plain : wrapped_->min);
    return UnitInterval(PlainToNormalized(wrapped_, static_cast<float>(clamped)));
}

void VST3Parameter::setEditing(bool editing)
{
    if (editing)
        editThread_.store(std::this_thread::get_id(), std::memory_order_relaxed);
    editing_.store(editing, std::memory_order_relaxed);
}

void VST3Parameter::valueChanged(CParameter* parameter)
{
    if (parameter != wrapped_)
        return;
    const ParamValue normalized = PlainToNormalized(wrapped_);
    normalized_.store(normalized, std::memory_order_relaxed);
    // The user's own edit inside a gesture: the host hears it within the gesture, on the thread
    // that began it, and needs no report from the audio thread.
    if (editTarget_ != nullptr && isEditing() &&
        editThread_.load(std::memory_order_relaxed) == std::this_thread::get_id() &&
        editTarget_->performEdit(info.id, normalized) == Steinberg::kResultOk)
    {
        hostKnowsCurrentValue();
        return;
    }
    pending_.store(true, std::memory_order_release);
}

void VST3Parameter::hostKnowsCurrentValue()
{
    hostValue_.store(wrapped_->value, std::memory_order_relaxed);
    pending_.store(false, std::memory_order_relaxed);
}

bool VST3Parameter::takeChange(float* plain)
{
    if (!pending_.exchange(false, std::memory_order_acquire))
        return false;
    const float value = wrapped_->value;
    knownAtTake_ = hostValue_.load(std::memory_order_relaxed);
    // What the host set itself (or was told last) goes back to it never.
    if (value == knownAtTake_)
        return false;
    *plain = value;
    return true;
}

} // namespace Tovrik
