#pragma once
// The effect editor's ten pictures: the background with the panels, captions and scales under
// the controls, the two knob film strips, the LEDs of the slope selectors, the link and
// filter-mode buttons and the preset browser's arrows.

#include "tools/picture_generator/picture.h"
#include "tools/picture_generator/text.h"

#include <vector>

namespace pictures
{

std::vector<Picture> EffectPictures(const Fonts& fonts);

} // namespace pictures
