/*
 * Converts a control value into a time, taken either from a table of note lengths or from an
 * exponential curve, and writes it as seconds, hertz or pitch. Update keeps bpm usable and chooses
 * between two ways of working: a moving control is recalculated in each Render call, while a
 * resting one is calculated once and written for a single block. outValue carries the result
 * between the two methods.
 */
#include "synth/modules/mod_sync_time.h"

#include <algorithm>
#include <cmath>

namespace OSVEL
{

namespace
{

// Beats (quarter notes) per entry: for each note value from 32 beats down to 1/256, dotted,
// straight, triplet.
const float kBeats[CModSyncTime::kNoteLengths] = {
    48.0f,    32.0f,   21.333334f,   24.0f,     16.0f,    10.666667f,   12.0f,      8.0f,      5.3333335f,
    6.0f,     4.0f,    2.6666667f,   3.0f,      2.0f,     1.3333334f,   1.5f,       1.0f,      0.6666667f,
    0.75f,    0.5f,    0.33333334f,  0.375f,    0.25f,    0.16666667f,  0.1875f,    0.125f,    0.083333336f,
    0.09375f, 0.0625f, 0.041666668f, 0.046875f, 0.03125f, 0.020833334f, 0.0234375f, 0.015625f, 0.010416667f,
};

constexpr float kDefaultTempo = 120.0f;

} // namespace

bool CModSyncTime::GetPortInfo(int32_t port, PortInfo* info)
{
    const PortInfo table[] = {
        {&tempo, kPortInput, kPortSignal, "Tempo", 0},    {&value, kPortInput, kPortSignal, "Value", 0},
        {&sync, kPortInput, kPortInt, "Sync", 0},         {&free, kPortInput, kPortInt, "Free", 0},
        {&output, kPortOutput, kPortSignal, "Output", 0},
    };
    return DescribePort(table, port, info);
}

void CModSyncTime::Init()
{
    bpm = kDefaultTempo;
    unit = kUnitHertz;
    outValue = 0.0f;
    drain = 0;
    // The curve spans the same range as the table: 2880 / bpm is the length of 48 beats, and 4608
    // is 48 divided by the last entry, 1/96 beat. At 120 beats per minute it runs from 24 s at 0
    // through about 0.35 s at 0.5 to 5.2 ms at 1.
    freeSpan = 2880.0f;
    logSpan = static_cast<float>(std::log10(1.0 / 4608.0) / std::log10(2.0));
}

float CModSyncTime::NoteLength(int32_t i) const
{
    if (i < 0 || i >= kNoteLengths)
        return 0.0f;
    // 60 / bpm is one beat in seconds, so entry 16, one beat, lasts 0.5 s at 120.
    return 60.0f / bpm * kBeats[i];
}

float CModSyncTime::OutputFor(float v) const
{
    float t;
    if (sync == 1 && free == 0)
    {
        // Truncation towards zero of v * 35 + 0.5; a value outside the table (or not a number)
        // names no entry.
        const float x = v * 35.0f + 0.5f;
        // For example, 0.46 gives x = 16.6 and entry 16, one beat. The range is tested on the
        // float, before the cast, because converting a float that does not fit the integer type is
        // undefined.
        t = x >= 0.0f && x < static_cast<float>(kNoteLengths) ? NoteLength(static_cast<int32_t>(x)) : 0.0f;
    }
    else
    {
        // With "Free" at 0 and "Sync" off, bpm is still the host tempo, so half the tempo doubles
        // the time.
        t = std::pow(2.0f, v * logSpan) * freeSpan / bpm;
    }
    switch (unit)
    {
    case kUnitSeconds:
        return t;
    case kUnitPitch:
        // A period of 1/440 s gives 0.5 and each octave adds 0.1, the same scale as the voice
        // manager's NotePitch.
        return static_cast<float>((std::log(1.0 / (static_cast<double>(t) * 440.0)) / std::log(2.0) + 5.0) *
                                  0.1);
    default:
        return 1.0f / t;
    }
}

void CModSyncTime::Update(CModPort* changed)
{
    if (changed == ports[kTempo].get() || changed == ports[kFree].get())
    {
        const float hostTempo = tempo[position];
        bpm = free == 0 ? hostTempo : kDefaultTempo;
        // Written as a negated comparison so that a NaN is caught too.
        if (!(bpm > 0.0f) || !std::isfinite(bpm))
            bpm = kDefaultTempo;
    }
    if (ports[kValue]->activity == kActivityRunning)
    {
        runState = kRunRunning;
        Activate();
        Send(kOutput, kActivityRunning);
        return;
    }
    const float out = OutputFor(value[position]);
    // The activity test matters after a glide: the output must be marked as resting even if its
    // value equals the last one written.
    if (out != outValue || ports[kOutput]->activity != kActivityIdle)
    {
        outValue = out;
        drain = blockLength;
        runState = kRunDraining;
        Activate();
        Send(kOutput, kActivityIdle);
    }
}

void CModSyncTime::Render(int32_t n)
{
    if (runState == kRunRunning)
    {
        // Once per step, from its first sample: the controls glide slowly.
        outValue = OutputFor(value[position]);
    }
    else if (runState == kRunDraining)
    {
        n = TakeDrain(&drain, n);
    }
    else
    {
        return;
    }
    std::fill(output + position, output + position + n, outValue);
}

} // namespace OSVEL
