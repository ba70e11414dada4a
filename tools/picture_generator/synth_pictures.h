#pragma once
// The synthesizer editor's pictures, by resource id: the main background with part A's panels,
// part B's panels, the pages of the central display, the knobs, read-outs, buttons and keys.

#include "tools/picture_generator/picture.h"
#include "tools/picture_generator/text.h"

#include <vector>

namespace pictures
{

// In the order of the id table, each named "<id>.png".
std::vector<Picture> SynthPictures(const Fonts& fonts);

} // namespace pictures
