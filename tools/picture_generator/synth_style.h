#pragma once
// The synthesizer's look, shared by its panels and its controls: dark anodised panels with
// light display windows for everything that shows text, and a teal accent.

#include "tools/picture_generator/canvas.h"
#include "tools/picture_generator/text.h"

#include <string>

namespace pictures
{
namespace synth
{

constexpr Color kAccent = Rgb(96, 204, 216);
constexpr Color kCaption = Rgb(178, 186, 198);
constexpr Color kDim = Rgb(122, 130, 142);
constexpr Color kHeading = Rgb(96, 204, 216);
constexpr Color kLamp = Rgb(255, 160, 48);
constexpr Color kLcdInk = Rgb(34, 40, 60);
// The page area of the central display is one flat colour, so the pages drawn over it (each
// of its own size) meet it without an edge.
constexpr Color kPageArea = Rgb(30, 33, 39);

// A raised panel with an optional title in its top-left corner.
void Panel(Canvas& c, const Fonts& f, const Rect& r, const std::string& title = std::string());
// A recessed light display window (program names, status lines, menus, read-outs).
void Lcd(Canvas& c, const Rect& r, double radius = 2);
// A small caption centred on (cx, cy).
void Caption(Canvas& c, const Fonts& f, const std::string& text, double cx, double cy, double px = 7.5,
             Color colour = kCaption);
void CaptionLeft(Canvas& c, const Fonts& f, const std::string& text, double x, double cy, double px = 7.5,
                 Color colour = kCaption);
void CaptionRight(Canvas& c, const Fonts& f, const std::string& text, double right, double cy,
                  double px = 7.5, Color colour = kCaption);
// The dots of a knob's scale around a knob of the given radius; a bipolar scale marks its centre.
// Dots outside clip (when given) are left out.
void KnobScale(Canvas& c, double cx, double cy, double radius, bool bipolar, const Rect* clip = nullptr);
// A knob's face for a value 0..1: a lit arc (from the centre when bipolar) around a cap with
// its pointer.
void DrawKnob(Canvas& c, double cx, double cy, double radius, double value, bool bipolar);
// The slot a fader runs in, for a slider whose handle travels `travel` pixels from r.top.
void SliderTrack(Canvas& c, const Rect& r, double travel, double handleHeight);

} // namespace synth
} // namespace pictures
