#pragma once
// The two stereo ladder filters of one voice, computed together as one four-lane vector
// (lanes: filter 1 left, filter 1 right, filter 2 left, filter 2 right). Each ladder has four
// one-pole stages with resonance feedback and runs at twice the sample rate, the input held for
// both steps; the stages saturate softly through S(v) = v / (1 + v^2 / 4), only at the input
// and the last stage (plain) or at every stage (warm). A lowpass, bandpass or highpass tap of 12
// or 24 dB per octave is scaled by a gain that keeps the types at comparable loudness.
//
// S(v) divides exactly (rather than through the processor's approximate reciprocal, whose
// error differs between processor makers), so every machine computes the same samples.
//
// Threads: built while the graph is built; then the audio thread only. Nothing here allocates
// after InitFilterCore.

#include "synth/modules/cutoff_pole_table.h"
#include "synth/modules/four_lanes.h"

#include <cstdint>

namespace OSVEL
{

// What one filter of the pair does, by the "FiltMode" values.
constexpr int32_t kFilterBypass = 0, kFilterLowpass = 1, kFilterBandpass = 2, kFilterHighpass = 3;
// Where a filter takes its input from, by the "InputMode" values.
constexpr int32_t kInputOwnPart = 0, kInputBothParts = 1, kInputNone = 2;

struct alignas(16) FilterCore
{
    PoleTableInfo poleTable;
    float rate = 0.0f; // twice the sample rate
    float invRate = 0.0f;
    // Per filter (0: part A, 1: part B), as last computed.
    float k[2] = {};      // resonance scale at the cutoff
    float fb[2] = {};     // feedback amount
    float cutoff[2] = {}; // the cutoffs and drives the coefficients were computed for
    float drive[2] = {};
    float g[2] = {};         // one-pole coefficient, 1 - pole
    float m[2] = {};         // gain of the filter type
    float driveUsed[2] = {}; // the drive applied: clamped, 1 for a bypassed filter
    float driveComp[2] = {};
    float resonance[2] = {};
    float xMax = 0.0f; // the normalised pitch of half the sample rate, the highest cutoff used
    float gMax = 0.0f;
    float kMax = 0.0f;

    Lanes4 gv = Lanes4::Zero();
    Lanes4 t1 = Lanes4::Zero(), t2 = Lanes4::Zero(), t3 = Lanes4::Zero(), t4 = Lanes4::Zero();
    Lanes4 y1 = Lanes4::Zero(), y2 = Lanes4::Zero(), y3 = Lanes4::Zero(), y4 = Lanes4::Zero();
    Lanes4 drivev = Lanes4::Zero();
    Lanes4 fbv = Lanes4::Zero();
    // Per filter, as the render loop reads them.
    float outScale[2] = {}; // type gain x drive compensation

    int32_t filtMode[2] = {kFilterLowpass, kFilterLowpass};
    int32_t inputMode[2] = {kInputOwnPart, kInputOwnPart}; // after solo
    bool steep[2] = {true, true};                          // 24 dB taps
    bool warm = false;
};

// The buffers one render call reads and writes, each from the first sample to render.
struct FilterBuffers
{
    const float* in1L;
    const float* in1R;
    const float* in2L;
    const float* in2R;
    const float* gain1;
    const float* gain2;
    const float* vol1;
    const float* vol2;
    float* outL;
    float* outR;
};

// The resonance scale of a pole: 0.8844 at p = 0, 2.944 at p = 1.
float ResonanceScale(float p);

// Sets the core up for an engine at sampleRate: the pole table of twice that rate, the highest
// cutoff, and both filters as 24 dB lowpasses at cutoff 0.5 without drive or resonance.
void InitFilterCore(FilterCore& core, float sampleRate);

// The coefficients of filter j (0 or 1) for its type and slope in the core. The cutoff x is a
// normalised pitch, used unclamped: above xMax the coefficients of xMax serve, and above 1 the
// type gains and the resonance scale fall with it. The feedback follows the resonance scale, so
// it is set after the cutoff.
void SetFilterCutoff(FilterCore& core, int32_t j, float x);
// Resonance clamped to 0 ... 5 (not a number: 0).
void SetFilterFeedback(FilterCore& core, int32_t j, float r);
// Drive clamped to 1 ... 1000 (not a number: 1); a bypassed filter has none.
void SetFilterDrive(FilterCore& core, int32_t j, float d);
// Copies the per-filter values into the lanes the render loop reads.
void LoadFilterLanes(FilterCore& core);

// n samples through both ladders with the current coefficients.
void RenderFilter(FilterCore& core, const FilterBuffers& b, int32_t n);
// RenderFilter of two cores (two voices) in one loop, which runs their chains side by side:
// each core computes exactly what it computes alone. The cores and buffers are distinct.
void RenderFilterPair(FilterCore& first, const FilterBuffers& firstBuffers, FilterCore& second,
                      const FilterBuffers& secondBuffers, int32_t n);
// n samples of gain x vol x routed input, the ladders not stepped (both filters bypassed).
void RenderFilterBypass(const FilterCore& core, const FilterBuffers& b, int32_t n);
// Clears the stage states and the coefficient g: the ladder rests until the next update.
void ClearFilterState(FilterCore& core);

} // namespace OSVEL
