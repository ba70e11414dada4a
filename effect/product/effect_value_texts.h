#pragma once
// The effect's own value texts for the parameters that show words or musical values instead
// of the display type's number. Each has the shape of a parameter formatter: it writes at most
// size bytes into text, always terminated, in the "C" locale.

#include "effect/framework/parameter.h"

#include <cstddef>

void FilterModeText(float value, char* text, size_t size, bool withUnit);
// The slope step (1..4: 12, 24, 48, 96 dB per octave) of "LOWPASSSLOPE" and "HIGHPASSSLOPE".
void SlopeText(float value, char* text, size_t size, bool withUnit);
void MeasurePointText(float value, char* text, size_t size, bool withUnit);
void LfoShapeText(float value, char* text, size_t size, bool withUnit);
void LfoBpmText(float value, char* text, size_t size, bool withUnit);
void PrePostFilterText(float value, char* text, size_t size, bool withUnit);
void LimiterReleaseText(float value, char* text, size_t size, bool withUnit);
void GlobalLimiterText(float value, char* text, size_t size, bool withUnit);
// The LFO rate: a note division while the linked sync parameter (userData) is on, else Hz.
void LfoRateText(Tovrik::CParameter* parameter, float value, char* text, size_t size, bool withUnit,
                 void* linkedSync);
