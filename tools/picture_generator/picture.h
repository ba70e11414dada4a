#pragma once
// A finished picture with the name it is stored under, and the film-strip helper that stacks
// frames drawn one by one.

#include "tools/picture_generator/canvas.h"

#include <functional>
#include <string>

namespace pictures
{

struct Picture
{
    std::string name;
    Canvas canvas;
    bool opaque = false; // stored without an alpha channel
};

// Draws every frame into a canvas of its own (so nothing bleeds into the next frame) and stacks
// them top first.
Canvas FilmStrip(int width, int frameHeight, int frames, const std::function<void(Canvas&, int frame)>& draw);

// The rectangle (left, top, right, bottom) of a picture cut out of a larger one.
Canvas Crop(const Canvas& from, int left, int top, int right, int bottom);

} // namespace pictures
