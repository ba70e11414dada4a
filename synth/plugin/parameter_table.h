#pragma once
// The synthesizer's 243 host parameters: names, "Init" defaults, the texts a host shows for a
// value (display and label), with QuantizeValue, the step function every stepped parameter
// shares with the engine so that the shown step and the sounding step agree.
//
// Everything here is a pure function of the values it is given: the tables are constant, and
// the few texts that depend on other parameters ("Sync", the LFO "Free" switches) or on the
// host's tempo read them through a ParameterSource.

#include "synth/modules/quantize_value.h"

#include <cstddef>
#include <cstdint>

namespace OSVEL
{

constexpr int32_t kParameterCount = 243;

// Parameters other code refers to by number.
enum ParameterIndex : int32_t
{
    kParamArpTime = 11,
    kParamDelayTimeLeft = 32,
    kParamDelayTimeRight = 33,
    kParamLfo1Free = 58,
    kParamLfo1Rate = 61,
    kParamLfo2Free = 63,
    kParamLfo2Rate = 66,
    kParamModWheel = 79,
    kParamPhaserLfoRate = 133,
    kParamPitchBend = 137,
    kParamSync = 148,
};

// Texts handed to the host: displays and labels hold at most 8 characters, names 24.
constexpr size_t kMaxDisplayChars = 8;
constexpr size_t kMaxNameChars = 24;
// Room for any text of this file, terminator included.
constexpr size_t kParameterTextSize = 32;

// What a text reads besides its own parameter's value.
class ParameterSource
{
public:
    // The stored value of parameter index (0 .. kParameterCount - 1) in the current program.
    virtual float StoredValue(int32_t index) const = 0;
    // The host's tempo in beats per minute (120 when the host tells none).
    virtual double HostTempo() const = 0;

protected:
    ~ParameterSource() = default;
};

bool IsParameterIndex(int32_t index);

// The table name; the empty text outside 0 .. 242.
const char* ParameterName(int32_t index);
// The "Init" value; 0 outside 0 .. 242.
float ParameterDefault(int32_t index);

// The object's number texts: "%6.2f", and "%d" with "Huge!" / "-Huge!" for values that do not
// fit; at most maxLen characters, terminated (text holds maxLen + 1 bytes).
void FloatToText(float value, char* text, size_t maxLen);
void IntToText(int32_t value, char* text, size_t maxLen);

// The display of value v for parameter index (v is normally the stored value), cut to 8
// characters; the empty text outside 0 .. 242. text holds kParameterTextSize bytes.
void ParameterDisplay(int32_t index, float v, const ParameterSource& source, char* text);
// The unit text, empty where the table has none or where "Sync" (and for an LFO rate its
// "Free" switch) makes the display a note value.
void ParameterLabel(int32_t index, const ParameterSource& source, char* text);

} // namespace OSVEL
