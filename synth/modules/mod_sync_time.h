#pragma once
// A time control (0 ... 1) as a duration, a rate or a pitch: either a note length locked to the
// host tempo (48 beats down to a 1/256 triplet, dotted, straight and triplet in turn) or a free
// curve from 24 s to about 5 ms at 120 beats per minute. Feeds the LFO rates, the arpeggiator's
// step and the echo's delays.
//
// A host tempo that is not a positive finite number counts as 120 beats per minute: a tempo of
// 0 would make every time infinite and the integer conversions downstream undefined.

#include "synth/modules/mod_base.h"

namespace OSVEL
{

class CModSyncTime : public CModInContainer
{
public:
    static constexpr int32_t kTempo = 0, kValue = 1, kSync = 2, kFree = 3, kOutput = 4;
    // What "Output" carries.
    static constexpr int32_t kUnitSeconds = 0, kUnitHertz = 1, kUnitPitch = 2;
    static constexpr int32_t kNoteLengths = 36;

    void Init() override;
    void Update(CModPort* changed) override;
    bool GetPortInfo(int32_t port, PortInfo* info) override;
    void Render(int32_t n) override;

    // Entry i of the note-length table in seconds at the tempo in use; 0 outside 0 ... 35.
    float NoteLength(int32_t i) const;
    // The output for control value v in the current unit, sync and tempo.
    float OutputFor(float v) const;

    int32_t unit = kUnitHertz;
    int32_t free = 0;
    int32_t sync = 0;
    int32_t drain = 0;
    float outValue = 0.0f;
    float* output = nullptr;
    float* value = nullptr;
    float* tempo = nullptr;
    float logSpan = 0.0f; // log2(1/4608)
    float freeSpan = 2880.0f;
    float bpm = 120.0f;
};

} // namespace OSVEL
