#pragma once
// The synthesizer's control pictures: knob film strips, read-outs, buttons, switches, keys, the
// output meter and the wheels. Each returns the whole stacked picture.

#include "tools/picture_generator/canvas.h"
#include "tools/picture_generator/synth_style.h"

#include <string>
#include <vector>

namespace pictures
{
namespace synth
{

Canvas KnobStrip(int size, int frames, bool bipolar);
// A display window per frame, showing that frame's text.
Canvas ReadoutStrip(const Fonts& f, int width, int frameHeight, const std::vector<std::string>& texts,
                    double px);
// Texts of a numbered read-out: from..to with a sign when signed; a dash first when dashFirst.
std::vector<std::string> Numbers(int from, int to, bool signed_, bool dashFirst = false);

enum class Wave
{
    Sine,
    Saw,
    Ramp,
    Triangle,
    Pulse,
    HalfPulse,
    QuarterPulse,
    TriSaw,
    Noise,
    Lorenz,
    SampleHold,
    Random,
};
Canvas WaveStrip(int width, int frameHeight, const std::vector<Wave>& waves);
Canvas FilterTypeStrip(int width, int frameHeight);
// Oscillators own and other into the filter: own only, both, none.
Canvas RoutingStrip(const Fonts& f, const std::string& own, const std::string& other);

Canvas Lamp();
Canvas Lever();
Canvas SegmentSwitch(const Fonts& f, int width, int frameHeight, const std::string& first,
                     const std::string& second, double px);
Canvas CheckBox();
Canvas SliderHandle();
Canvas Meter();
Canvas Wheel();
Canvas WhiteKey(int width, int leftNotch, int rightNotch);
Canvas BlackKey();
Canvas PageTab(const Fonts& f, const std::string& text);
// A small two-frame push button with a letter or digit; pressed (or chosen) in its second frame.
Canvas LetterButton(const Fonts& f, int width, int frameHeight, const std::string& text, double px);
Canvas TriangleButton(int width, int frameHeight, bool up);
Canvas RenameSwitch();
Canvas HoldCell();
Canvas LinkText(const Fonts& f);

} // namespace synth
} // namespace pictures
