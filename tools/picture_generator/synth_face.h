#pragma once
// The synthesizer editor's face: every panel with its captions, knob scales, fader slots and
// display windows where the views put their controls, drawn for part A or part B; and the pages
// of the central display, each drawn over the face and cut to the page's rectangle.

#include "tools/picture_generator/canvas.h"
#include "tools/picture_generator/synth_style.h"

namespace pictures
{
namespace synth
{

enum class Part
{
    A,
    B
};

Canvas Face(const Fonts& f, Part part);

// The views that show one part, where part B's pictures are cut from its face.
constexpr Rect kOscViewRect{30, 31, 877, 139};
constexpr Rect kFilterViewRect{30, 136, 245, 254};

enum class Page
{
    Arpeggiator,
    Distortion,
    Phaser,
    Chorus,
    Equaliser,
    Delay,
    Reverb,
    Compressor,
    About
};

// The page's background: the face under it with the page's captions, scales and windows.
Canvas PageBackground(const Fonts& f, const Canvas& face, Page page);

} // namespace synth
} // namespace pictures
