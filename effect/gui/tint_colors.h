#pragma once
// The editor's tint: one blue-grey at the alphas its indicators, lock signs and window frames
// are drawn with. Constants, so they hold before any code runs.

#include "effect/gui/color.h"

namespace Tessim
{

constexpr CColor TintColor20(161, 163, 193, 20);
constexpr CColor TintColor60(161, 163, 193, 60);
constexpr CColor TintColor120(161, 163, 193, 120);
constexpr CColor TintColor130(161, 163, 193, 130);
constexpr CColor TintColor200(161, 163, 193, 200);

} // namespace Tessim
