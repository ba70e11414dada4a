#pragma once
// Distances in samples from the host's transport position to the tempo grid: to the next quarter
// note (written into every process context) and to the next eighth note (where the VST 2.4 adapter
// moves host changes while the host plays).
//
// Every input gives a defined result: a tempo of 0, below 0 or not finite counts as 120 beats per
// minute; a sample rate that is not positive and finite, or a position that is not finite, gives
// 0; results too large for 32 bits are saturated.

#include <cstdint>

namespace Tovrik
{

constexpr double kFallbackTempo = 120.0;

// The tempo itself when it is positive and finite, else kFallbackTempo.
double UsableTempo(double tempo);

// Samples from ppqPosition (quarter notes) to the next quarter-note boundary, 0 exactly on one.
// A beat shorter than one sample puts every sample on the grid: 0.
int32_t SamplesToNextBeat(double sampleRate, double tempo, double ppqPosition);

// Samples from samplePosition to the next eighth-note boundary, 0 exactly on one.
int32_t SamplesToNextSyncStep(double tempo, double sampleRate, double samplePosition);

// trunc(60 / tempo * x): with the sample rate as x, the length of one beat in samples.
int32_t SamplesPerBeat(double tempo, double x);

// x truncated toward zero and held inside the int32 range; 0 when x is not a number.
int32_t TruncateSaturated(double x);

} // namespace Tovrik
