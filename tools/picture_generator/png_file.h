#pragma once
// Writes a picture as a PNG file: 8-bit RGBA, or RGB for a picture without transparency. The
// bytes depend only on the pixels (no time stamp, fixed compression), so every build makes the
// same files.

#include "tools/picture_generator/canvas.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pictures
{

// False, with a message, when libpng refuses the picture.
bool EncodePng(const Canvas& canvas, bool withAlpha, std::vector<uint8_t>& png, std::string& error);

} // namespace pictures
