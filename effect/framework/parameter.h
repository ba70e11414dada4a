#pragma once
// One value of the plug-in: a plain value inside its own range, a skew curve that maps it to
// and from a normalized position 0..1, and the list of listeners it notifies itself.
//
// Threads and lifetime: a parameter has no lock. Host changes reach it in the audio thread
// (through the adapters' queue, between sub-blocks), control changes in the editor's thread; a
// broadcast runs wholly in the thread that made the change. The value and the notify and
// editing flags are relaxed atomics, since those threads read and write them at the same time;
// the listener list may change on the editor's thread while another thread broadcasts
// (listener_array.h); the rest is set up once and then only read. The property manager creates and
// deletes parameters; deleting one frees its listener list without telling the listeners, so
// every listener is detached (or never touches it again) before that.

#include "effect/framework/listener_array.h"
#include "effect/framework/relaxed_atomic.h"

#include <cstddef>
#include <cstdint>

namespace Tovrik
{

class ParameterChangeListener;
struct CParameter;

// Text formatters write at most size bytes into text and always terminate it (size > 0).
using ValueFormatter = void (*)(float value, char* text, size_t size, bool withUnit);
using ValueFormatterEx = void (*)(CParameter* parameter, float value, char* text, size_t size, bool withUnit,
                                  void* userData);

constexpr int kParameterKeyLength = 50;
constexpr int kParameterKeyField = 52;
constexpr int kParameterExtraCount = 16;
constexpr float kParameterNoExtra = -1000000000.0f;
// A text parameter (display type 11) points userData at a buffer of textSize bytes, this many
// unless whoever points it elsewhere says otherwise (a control's value text holds fewer).
constexpr size_t kTextParameterBufferSize = 256;

struct CParameter
{
    CParameter();
    ~CParameter();
    CParameter(const CParameter&) = delete;
    CParameter& operator=(const CParameter&) = delete;

    int32_t id = 0;
    ValueFormatter valueFormatter = nullptr;
    ValueFormatterEx valueFormatterEx = nullptr;
    char key[kParameterKeyField] = {};
    const char* shortLabel = " ";
    const char* longName = "";
    const char* unitText = "";
    float min = 0.0f;
    float max = 1.0f;
    float defaultValue = 0.0f;
    RelaxedAtomic<float> value = 0.0f;
    float skew = 0.0f;
    ListenerArray listeners; // not owned
    bool automatable = true;
    uint8_t flag = 0;
    void* userData = nullptr;
    size_t textSize = kTextParameterBufferSize; // of the buffer userData leads to, for a text parameter
    char* customText = nullptr;                 // owned
    int32_t displayType = 15;
    RelaxedAtomic<bool> editing = false;
    RelaxedAtomic<bool> notify = true;
    float extra[kParameterExtraCount] = {};
};

// Value operations. sender is the listener that caused the change (it is not called back), or null.
void SetValue(CParameter* parameter, float v, ParameterChangeListener* sender = nullptr);
void SkewMap(CParameter* parameter, float x, ParameterChangeListener* sender = nullptr);
float NormalizedToPlain(const CParameter* parameter, float x);
float PlainToNormalized(const CParameter* parameter);
float PlainToNormalized(const CParameter* parameter, float v);
float DefaultToNormalized(const CParameter* parameter);
void SetMin(CParameter* parameter, float m);
void SetMax(CParameter* parameter, float m);
void SetDefault(CParameter* parameter, float v);
void ResetToDefault(CParameter* parameter);
float ClampToRange(const CParameter* parameter, float v);
void ClampToRange(const CParameter* parameter, float* v);
bool IsInsideRange(const CParameter* parameter, float v);
void DisableNotify(CParameter* parameter);
void EnableNotify(CParameter* parameter, bool refresh);
void SetEditing(CParameter* parameter, bool editing);
bool IsEditing(const CParameter* parameter);
float GetExtra(const CParameter* parameter, int i);
void SetExtra(CParameter* parameter, int i, float v);

// Copies the key and cuts it at 50 characters; a null key sets the empty key.
void SetKey(CParameter* parameter, const char* key);
// Replaces the owned free text with a copy (null clears it); false when memory runs out.
bool SetCustomText(CParameter* parameter, const char* text);
// Copies the free text into out (at most size bytes, terminated); empty when there is none.
void GetCustomText(const CParameter* parameter, char* out, size_t size);

// Calls every listener but the sender, last to first, through applyChange or valueChanged.
void ParameterBroadcastChange(CParameter* parameter, ParameterChangeListener* sender);
// Calls applyChange on every listener with the apply route, last to first.
void RefreshApplyListeners(CParameter* parameter);

// The skew curve on its own: normalized x to the fraction y of the range, and back.
float SkewCurve(float skew, float x);
float InverseSkewCurve(float skew, float t);

} // namespace Tovrik
