#pragma once
// A colour of the GUI library: red, green, blue and alpha bytes, alpha 255 opaque.

#include <cstdint>

namespace Tessim
{

struct CColor
{
    constexpr CColor() = default;
    constexpr CColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
        : red(red), green(green), blue(blue), alpha(alpha)
    {
    }

    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t alpha = 0;
};

// The library's predefined colours; constants, so they are set before any code runs.
constexpr CColor ColorTransparent(255, 255, 255, 0);
constexpr CColor ColorBlack(0, 0, 0, 255); // also the default background of view containers
constexpr CColor ColorWhite(255, 255, 255, 255);
constexpr CColor ColorGrey(127, 127, 127, 255);
constexpr CColor ColorRed(255, 0, 0, 255);
constexpr CColor ColorGreen(0, 255, 0, 255);
constexpr CColor ColorBlue(0, 0, 255, 255);
constexpr CColor ColorYellow(255, 255, 0, 255);
constexpr CColor ColorMagenta(255, 0, 255, 255);
constexpr CColor ColorCyan(0, 255, 255, 255);

} // namespace Tessim
