#include "effect/framework/parameter.h"

#include "effect/framework/parameter_change_listener.h"
#include "os/bounded_copy.h"

#include <cstring>
#include <new>

namespace Tovrik
{

CParameter::CParameter() = default;

CParameter::~CParameter()
{
    delete[] customText;
}

float SkewCurve(float skew, float x)
{
    // Single precision, in this order: stored automation and presets depend on the exact values.
    const float s = skew;
    if (s < 0.0f)
    {
        const float a = -s;
        return (a + 1.0f) * x / (a * x + 1.0f);
    }
    return (s + 1.0f) * (x - 1.0f) / ((1.0f - x) * s + 1.0f) + 1.0f;
}

float InverseSkewCurve(float skew, float t)
{
    const float s = skew;
    if (s > 0.0f)
        return (s + 1.0f) * t / (s * t + 1.0f);
    const float b = -s;
    return (t - 1.0f) * (b + 1.0f) / ((1.0f - t) * b + 1.0f) + 1.0f;
}

float ClampToRange(const CParameter* parameter, float v)
{
    // Written so that a NaN lands on min: the value never leaves the range.
    return v > parameter->max ? parameter->max : (v >= parameter->min ? v : parameter->min);
}

void ClampToRange(const CParameter* parameter, float* v)
{
    *v = ClampToRange(parameter, *v);
}

bool IsInsideRange(const CParameter* parameter, float v)
{
    return parameter->min < v && v < parameter->max;
}

void SetValue(CParameter* parameter, float v, ParameterChangeListener* sender)
{
    parameter->value = ClampToRange(parameter, v);
    ParameterBroadcastChange(parameter, sender);
}

float NormalizedToPlain(const CParameter* parameter, float x)
{
    const float y = SkewCurve(parameter->skew, x);
    return parameter->min + (parameter->max - parameter->min) * y;
}

void SkewMap(CParameter* parameter, float x, ParameterChangeListener* sender)
{
    const float clamped = x > 1.0f ? 1.0f : (x >= 0.0f ? x : 0.0f);
    parameter->value = ClampToRange(parameter, NormalizedToPlain(parameter, clamped));
    ParameterBroadcastChange(parameter, sender);
}

float PlainToNormalized(const CParameter* parameter, float v)
{
    const float t = (v - parameter->min) / (parameter->max - parameter->min);
    return InverseSkewCurve(parameter->skew, t);
}

float PlainToNormalized(const CParameter* parameter)
{
    return PlainToNormalized(parameter, parameter->value);
}

float DefaultToNormalized(const CParameter* parameter)
{
    return PlainToNormalized(parameter, parameter->defaultValue);
}

namespace
{

// A bound equal to the other one (or NaN) would break the mappings, which divide by max - min.
bool IsUsableBound(float m, float other)
{
    return m == m && m != other;
}

void ClampAfterRangeChange(CParameter* parameter)
{
    const float clamped = ClampToRange(parameter, parameter->value);
    if (clamped != parameter->value)
    {
        parameter->value = clamped;
        ParameterBroadcastChange(parameter, nullptr);
    }
}

} // namespace

void SetMin(CParameter* parameter, float m)
{
    if (m == parameter->min || !IsUsableBound(m, parameter->max))
        return;
    parameter->min = m;
    ClampAfterRangeChange(parameter);
}

void SetMax(CParameter* parameter, float m)
{
    if (m == parameter->max || !IsUsableBound(m, parameter->min))
        return;
    parameter->max = m;
    ClampAfterRangeChange(parameter);
}

void SetDefault(CParameter* parameter, float v)
{
    parameter->defaultValue = ClampToRange(parameter, v);
}

void ResetToDefault(CParameter* parameter)
{
    SetValue(parameter, parameter->defaultValue, nullptr);
}

void DisableNotify(CParameter* parameter)
{
    parameter->notify = false;
}

void EnableNotify(CParameter* parameter, bool refresh)
{
    parameter->notify = true;
    ParameterBroadcastChange(parameter, nullptr);
    if (refresh)
        RefreshApplyListeners(parameter);
}

void SetEditing(CParameter* parameter, bool editing)
{
    parameter->editing = editing;
}

bool IsEditing(const CParameter* parameter)
{
    return parameter->editing;
}

float GetExtra(const CParameter* parameter, int i)
{
    if (i < 0 || i >= kParameterExtraCount)
        return kParameterNoExtra;
    return parameter->extra[i];
}

void SetExtra(CParameter* parameter, int i, float v)
{
    if (i >= 0 && i < kParameterExtraCount)
        parameter->extra[i] = v;
}

void SetKey(CParameter* parameter, const char* key)
{
    std::memset(parameter->key, 0, sizeof parameter->key);
    if (key != nullptr)
        std::memcpy(parameter->key, key, strnlen(key, kParameterKeyLength));
}

bool SetCustomText(CParameter* parameter, const char* text)
{
    char* copy = nullptr;
    if (text != nullptr)
    {
        const size_t length = std::strlen(text);
        copy = new (std::nothrow) char[length + 1];
        if (copy == nullptr)
            return false;
        std::memcpy(copy, text, length + 1);
    }
    delete[] parameter->customText;
    parameter->customText = copy;
    return true;
}

void GetCustomText(const CParameter* parameter, char* out, size_t size)
{
    os::CopyBounded(out, size, parameter->customText);
}

namespace
{

// Last to first over the list as it stood when the walk began; a listener detached meanwhile
// (by itself or another one) is not called, and nobody is skipped or called twice.
template <typename Call> void ForEachListenerBackwards(CParameter* parameter, Call call)
{
    parameter->listeners.forEachBackwards(call);
}

} // namespace

void ParameterBroadcastChange(CParameter* parameter, ParameterChangeListener* sender)
{
    if (parameter == nullptr || !parameter->notify)
        return;
    ForEachListenerBackwards(parameter,
                             [parameter, sender](ParameterChangeListener* listener)
                             {
                                 if (listener == sender)
                                     return;
                                 if (listener->applyRoute)
                                     listener->applyChange(parameter);
                                 else
                                     listener->valueChanged(parameter);
                             });
}

void RefreshApplyListeners(CParameter* parameter)
{
    if (parameter == nullptr || !parameter->notify)
        return;
    ForEachListenerBackwards(parameter,
                             [parameter](ParameterChangeListener* listener)
                             {
                                 if (listener->applyRoute)
                                     listener->applyChange(parameter);
                             });
}

} // namespace Tovrik
