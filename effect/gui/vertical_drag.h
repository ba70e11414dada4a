#pragma once
// The vertical drag the editor's dials and mini dials share: a value that moves by coef per
// pixel dragged up from the press, finer with Shift or the right button, and may stick to a
// centre detent whose zone the drag passes through without a jump.
//
// Threads: GUI thread only.

#include "effect/gui/mouse_events.h"

#include <cmath>
#include <cstdint>

namespace Tessim
{

// Whether the buttons drag zoomFactor times finer.
inline bool FineDrag(int32_t buttons)
{
    return (buttons & (ModifierShift | MouseRight)) != 0;
}

// The entry point of a drag from value: outside the detent's centre it moves away from it by the
// detent's width, which the detent gives back once the drag leaves its zone.
inline float DetentEntry(float value, float centre, float width)
{
    if (std::fabs(value - centre) < 0.00001f)
        return value;
    return value >= centre ? value + width : value - width;
}

// After the buttons changed mid-drag: the range for the new buttons and the entry moved, so
// that the value goes on from where it is at the new speed (diff pixels from the press).
inline void RescaleDrag(int32_t buttons, float baseRange, float zoomFactor, float span, float diff,
                        float& range, float& coef, float& entryValue)
{
    range = FineDrag(buttons) ? baseRange * zoomFactor : baseRange;
    const float newCoef = span / range;
    entryValue += (coef - newCoef) * diff;
    coef = newCoef;
}

// A dragged value through the detent: its zone (centre +- width) holds the centre, beyond it the
// value moves back by the width.
inline float ThroughDetent(float v, float centre, float width)
{
    if (v >= centre - width && v <= centre + width)
        return centre;
    return v < centre ? v + width : v - width;
}

} // namespace Tessim
