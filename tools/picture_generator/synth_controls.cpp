/*
 * Draws the controls of the synthesizer's editor from shapes, gradients and captions, with
 * coordinates in pixels and y growing downwards. The strips pass a lambda to FilmStrip, which runs
 * it once per frame on a canvas of its own before returning, so the captures by reference stay
 * valid. The frame number is the control's state: a position, an index into a list, or a lit or
 * pressed look. Within a frame later shapes cover earlier ones, so the order of the drawing calls
 * matters.
 */
#include "tools/picture_generator/synth_controls.h"

#include "tools/picture_generator/picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace pictures
{
namespace synth
{

namespace
{

constexpr double kPi = 3.14159265358979323846;
const std::string kMinus = "\xE2\x88\x92";
const std::string kDash = "\xE2\x80\x93";

// A fixed sequence of pseudo-random numbers in -1..1 (noise and random waves look the same in
// every build).
std::vector<double> FixedNoise(size_t count, uint32_t seed)
{
    std::vector<double> values;
    for (size_t i = 0; i < count; ++i)
    {
        // The unsigned product wraps at 32 bits, which the sequence relies on. Only the upper 24
        // bits are used, as the low bits of such a generator repeat after short periods; 0 maps to
        // -1 and the largest value to just under 1.
        seed = seed * 1664525u + 1013904223u;
        values.push_back((seed >> 8) / double(1 << 24) * 2 - 1);
    }
    return values;
}

// The display window a read-out frame shows its value in.
Rect ReadoutBox(int width, int frameHeight)
{
    // Tall frames keep a wider border: 22 rows or more leave 2 pixels, 16 to 21 leave 1, lower
    // ones half a pixel. A 40 by 20 frame gives the box 1, 1, 39, 19.
    const double margin = frameHeight >= 22 ? 2 : frameHeight >= 16 ? 1 : 0.5;
    return {1, margin, width - 1.0, frameHeight - margin};
}

// Height of a wave at t, from -1 to 1, where t runs from 0 to 1 across the display. noise must
// hold at least seven values if t may reach 1, because Random reads the entry after the one t
// falls in.
double WaveValue(Wave wave, double t, const std::vector<double>& noise)
{
    switch (wave)
    {
    case Wave::Sine:
        return std::sin(2 * kPi * t);
    case Wave::Saw:
        return 1 - 2 * t;
    case Wave::Ramp:
        return 2 * t - 1;
    case Wave::Triangle:
        return t < 0.25 ? 4 * t : t < 0.75 ? 2 - 4 * t : 4 * t - 4;
    case Wave::Pulse:
        return t < 0.5 ? 1 : -1;
    case Wave::HalfPulse:
        return t < 0.25 ? 1 : -1;
    case Wave::QuarterPulse:
        return t < 0.125 ? 1 : -1;
    case Wave::TriSaw:
        return t < 0.8 ? 2 * t / 0.8 - 1 : 1 - 2 * (t - 0.8) / 0.2;
    case Wave::Noise:
        return noise[static_cast<size_t>(t * (noise.size() - 1))];
    case Wave::SampleHold:
        // Six held levels; the cap at 0.999 keeps t = 1 on the sixth instead of reading a seventh.
        return noise[static_cast<size_t>(std::min(t, 0.999) * 6)] * 0.9;
    case Wave::Random:
    {
        // Five spans between neighbouring values, eased by half a cosine so that the curve is
        // level at each value. At t = 0.5, p is 2.5 and s is 0.5, which gives the mean of entries
        // 2 and 3 before the scaling by 0.9.
        const double p = t * 5;
        const size_t i = static_cast<size_t>(p);
        const double f = p - i, s = (1 - std::cos(f * kPi)) / 2;
        return (noise[i] * (1 - s) + noise[i + 1] * s) * 0.9;
    }
    case Wave::Lorenz:
        // The weights add up to 1, so the sum can't leave -1..1. The uneven cycle counts keep the
        // curve from repeating within the display.
        return std::sin(2 * kPi * t * 1.3) * 0.55 + std::sin(2 * kPi * t * 3.1 + 1) * 0.35 +
               std::sin(2 * kPi * t * 7.3 + 2) * 0.1;
    }
    return 0;
}

// Waves whose jumps WaveStrip may draw upright. Noise is left out, so its neighbouring samples are
// joined by slopes, and a listed wave still needs a change above 0.5 between samples: Saw moves by
// only 2/96 and stays a slanted line.
bool Stepped(Wave wave)
{
    return wave == Wave::Pulse || wave == Wave::HalfPulse || wave == Wave::QuarterPulse ||
           wave == Wave::SampleHold || wave == Wave::Saw || wave == Wave::Ramp || wave == Wave::TriSaw;
}

// A button body: dark raised when up, lit when pressed or chosen.
void ButtonBody(Canvas& c, const Rect& r, double radius, bool lit)
{
    // The dark rim is a slightly larger shape underneath, so it must come first.
    c.FillRoundRect(r.Inset(-0.5), radius + 0.5, Rgb(0, 0, 0, 170));
    if (lit)
        c.FillRoundRect(r, radius, VerticalGradient(r.top, Rgb(92, 196, 208), r.bottom, Rgb(52, 140, 152)));
    else
        c.FillRoundRect(r, radius, VerticalGradient(r.top, Rgb(84, 88, 98), r.bottom, Rgb(44, 46, 53)));
    // The highlight stops one radius short of each side to keep off the rounded corners.
    c.Line(r.left + radius, r.top + 0.5, r.right - radius, r.top + 0.5, 1, Rgb(255, 255, 255, lit ? 90 : 40),
           false);
}

Color ButtonInk(bool lit)
{
    return lit ? Rgb(16, 30, 36) : kCaption;
}

} // namespace

// Both ends are included, and from above to yields no numbers. Numbers(-1, 2, true, true) gives a
// dash, then -1, 0, +1 and +2, five texts; with the dash in front, the value v is at index v -
// from + 1. Zero gets no sign, and kMinus replaces the hyphen that to_string would write.
std::vector<std::string> Numbers(int from, int to, bool signed_, bool dashFirst)
{
    std::vector<std::string> texts;
    if (dashFirst)
        texts.push_back(kDash);
    for (int i = from; i <= to; ++i)
    {
        if (signed_ && i > 0)
            texts.push_back("+" + std::to_string(i));
        else if (i < 0)
            texts.push_back(kMinus + std::to_string(-i));
        else
            texts.push_back(std::to_string(i));
    }
    return texts;
}

Canvas KnobStrip(int size, int frames, bool bipolar)
{
    // The last frame is exactly 1 because the count less one divides: with 101 frames, frame 50 is
    // 0.5. frames must be at least 2, or the division is by zero.
    return FilmStrip(size, size, frames,
                     [&](Canvas& c, int i)
                     { DrawKnob(c, size / 2.0, size / 2.0, size / 2.0, i / double(frames - 1), bipolar); });
}

Canvas ReadoutStrip(const Fonts& f, int width, int frameHeight, const std::vector<std::string>& texts,
                    double px)
{
    // One frame per text, so the index of a text is also its frame number.
    return FilmStrip(width, frameHeight, static_cast<int>(texts.size()),
                     [&](Canvas& c, int i)
                     {
                         const Rect box = ReadoutBox(width, frameHeight);
                         Lcd(c, box, frameHeight >= 16 ? 2 : 1.5);
                         DrawCaption(c, f.bold, texts[static_cast<size_t>(i)], px, box.Moved(0, 0.5),
                                     kLcdInk);
                     });
}

Canvas WaveStrip(int width, int frameHeight, const std::vector<Wave>& waves)
{
    // 24 values suffice: t is capped at 0.9999 below, so Noise reads index 22 at most. All frames
    // share the sequence.
    const std::vector<double> noise = FixedNoise(24, 0x4d61u);
    return FilmStrip(width, frameHeight, static_cast<int>(waves.size()),
                     [&](Canvas& c, int i)
                     {
                         const Rect box = ReadoutBox(width, frameHeight);
                         Lcd(c, box);
                         const Wave wave = waves[static_cast<size_t>(i)];
                         // The insets keep the line off the window's edge. A 20-row frame has a
                         // box from 1 to 19, so mid is 10 and amp 5.5, and the trace stays between
                         // 4.5 and 15.5. The box must be taller than 7 pixels for amp to be
                         // positive.
                         const double left = box.left + 5, right = box.right - 5, mid = box.CentreY(),
                                      amp = box.Height() / 2 - 3.5;
                         std::vector<Point> points;
                         const int steps = 96;
                         // Holds the previous sample for finding jumps. Pulse drops from 1 to -1
                         // at s = 48, so that x gets two points, the first at the old height and
                         // the second at the new.
                         double last = WaveValue(wave, 0, noise);
                         for (int s = 0; s <= steps; ++s)
                         {
                             const double t = s / double(steps);
                             const double v = WaveValue(wave, std::min(t, 0.9999), noise);
                             const double x = left + (right - left) * t;
                             // Jumps are drawn as upright edges rather than slopes.
                             if (Stepped(wave) && s > 0 && std::abs(v - last) > 0.5)
                                 points.push_back({x, mid - amp * last});
                             points.push_back({x, mid - amp * v});
                             last = v;
                         }
                         c.Line(left, mid, right, mid, 0.6, WithAlpha(kLcdInk, 60), false);
                         c.StrokePolyline(points, 1.3, kLcdInk);
                     });
}

Canvas FilterTypeStrip(int width, int frameHeight)
{
    // Frame 0 is the level line alone, 1 falls away to the right after a small bump, 2 is a bell
    // around the middle, and 3 climbs from the left to a bump and then runs level.
    return FilmStrip(width, frameHeight, 4,
                     [&](Canvas& c, int i)
                     {
                         const Rect box = ReadoutBox(width, frameHeight);
                         Lcd(c, box);
                         const double left = box.left + 4, right = box.right - 4, base = box.bottom - 4,
                                      top = box.top + 5;
                         const double flat = (base + top) / 2 + 1;
                         std::vector<Point> points;
                         for (int s = 0; s <= 60; ++s)
                         {
                             const double t = s / 60.0, x = left + (right - left) * t;
                             double y = flat;
                             // A bump 3 pixels high centred on t = 0.55; subtracting it raises the
                             // line. Only frame 1 uses it, as frame 3 has its own at 0.45.
                             const double peak = std::exp(-std::pow((t - 0.55) / 0.06, 2)) * 3;
                             if (i == 1)
                                 y = t < 0.55 ? flat - peak
                                              : flat - peak + (t - 0.55) / 0.45 * (base - flat + 2);
                             else if (i == 2)
                                 y = base - (base - top) * std::exp(-std::pow((t - 0.5) / 0.16, 2));
                             else if (i == 3)
                                 y = t > 0.45 ? flat - std::exp(-std::pow((t - 0.45) / 0.06, 2)) * 3
                                              : flat + (0.45 - t) / 0.45 * (base - flat + 2);
                             // The slopes aim 2 pixels below base at their outer ends; the cap
                             // cuts them off 1 pixel below it, so they end in a short level piece.
                             points.push_back({x, std::min(y, base + 1)});
                         }
                         c.StrokePolyline(points, 1.3, kLcdInk);
                     });
}

Canvas RoutingStrip(const Fonts& f, const std::string& own, const std::string& other)
{
    constexpr int kWidth = 58, kFrame = 30;
    return FilmStrip(
        kWidth, kFrame, 3,
        [&](Canvas& c, int frame)
        {
            // Frame 0 connects only the own source to the filter, 1 both, 2 neither.
            const bool ownOn = frame == 0 || frame == 1;
            const bool otherOn = frame == 1;
            const Rect ownBox{2, 2, 17, 13}, otherBox{2, 17, 17, 28}, filter{36, 8, 56, 22};
            const auto source = [&](const Rect& r, const std::string& text, bool on)
            {
                c.FillRoundRect(r, 2, on ? Rgb(42, 92, 100) : Rgb(30, 32, 38));
                c.StrokeRoundRect(r.Inset(0.5), 1.5, 1, on ? kAccent : kDim);
                DrawCaption(c, f.bold, text, 8, r.Moved(0, 0.5), on ? Rgb(220, 250, 255) : kDim);
            };
            const auto wire = [&](double y, bool on)
            {
                const Color colour = on ? kAccent : WithAlpha(kDim, 120);
                c.StrokePolyline({{17, y}, {26, y}, {30, 15}, {35, 15}}, on ? 1.4 : 1, colour, false);
            };
            // The wires share the last piece from x = 30 to 35. The own wire goes second, so in
            // frame 0 its bright line covers the dim one there.
            wire(otherBox.CentreY(), otherOn);
            wire(ownBox.CentreY(), ownOn);
            source(ownBox, own, ownOn);
            source(otherBox, other, otherOn);
            const bool anyOn = ownOn || otherOn;
            c.FillRoundRect(filter, 2, anyOn ? Rgb(42, 92, 100) : Rgb(30, 32, 38));
            c.StrokeRoundRect(filter.Inset(0.5), 1.5, 1, anyOn ? kAccent : kDim);
            c.StrokePolyline({{39, 12}, {46, 12}, {48, 11}, {52, 19}}, 1.2,
                             anyOn ? Rgb(220, 250, 255) : kDim);
        });
}

Canvas Lamp()
{
    return FilmStrip(
        30, 26, 2,
        [&](Canvas& c, int frame)
        {
            const bool on = frame == 1;
            const Rect r{3, 2, 27, 24};
            // The body stays unlit in both frames; only the lamp in the middle shows the state.
            ButtonBody(c, r, 3, false);
            const double cx = 15, cy = 13;
            c.FillCircle(cx, cy, 5.2, Rgb(0, 0, 0, 160));
            if (on)
            {
                c.FillCircle(cx, cy, 7, WithAlpha(kLamp, 60));
                c.FillCircle(cx, cy, 4.2, RadialGradient(cx - 1, cy - 1, 4.5, Rgb(255, 236, 190), kLamp));
            }
            else
            {
                c.FillCircle(cx, cy, 4.2,
                             RadialGradient(cx - 1, cy - 1, 4.5, Rgb(96, 66, 44), Rgb(48, 30, 22)));
            }
            c.FillCircle(cx - 1.4, cy - 1.6, 1.2, Rgb(255, 255, 255, on ? 170 : 50));
        });
}

Canvas Lever()
{
    return FilmStrip(
        24, 32, 2,
        [&](Canvas& c, int frame)
        {
            const bool up = frame == 1;
            const double cx = 12, cy = 16;
            c.FillCircle(cx, cy, 8.5, Rgb(0, 0, 0, 130));
            c.FillCircle(cx, cy, 8, VerticalGradient(cy - 8, Rgb(120, 124, 134), cy + 8, Rgb(44, 46, 52)));
            c.FillCircle(cx, cy, 5, Rgb(22, 23, 27));
            // The handle's tip is 12 pixels from the pivot either way, at the bottom in frame 0
            // and at the top in frame 1.
            const double end = up ? 4 : 28;
            const double dir = up ? -1 : 1;
            // min and max put the gradient's first stop above its second in both positions: 16 to
            // 28 when down, 4 to 16 when up.
            c.FillPolygon({{cx - 2.6, cy}, {cx + 2.6, cy}, {cx + 3.2, end}, {cx - 3.2, end}},
                          VerticalGradient(std::min(cy, end), Rgb(220, 222, 228), std::max(cy, end),
                                           Rgb(120, 124, 132)));
            // dir moves the highlight one pixel towards the pivot, to 27 or 5.
            c.FillCircle(cx, end, 3.6,
                         RadialGradient(cx - 1, end - 1 * dir, 4, Rgb(250, 250, 252), Rgb(140, 144, 152)));
        });
}

Canvas SegmentSwitch(const Fonts& f, int width, int frameHeight, const std::string& first,
                     const std::string& second, double px)
{
    return FilmStrip(width, frameHeight, 2,
                     [&](Canvas& c, int frame)
                     {
                         const Rect outer{1, 1.5, width - 1.0, frameHeight - 1.5};
                         c.FillRoundRect(outer.Inset(-0.5), 4, Rgb(0, 0, 0, 170));
                         c.FillRoundRect(outer, 3.5, Rgb(14, 15, 18));
                         // Rounding keeps the split on a whole pixel, with a gap of 1 between the
                         // halves: a width of 61 gives mid 31 and halves from 2.5 to 30.5 and from
                         // 31.5 to 58.5.
                         const double mid = std::round(width / 2.0);
                         const Rect halves[2] = {
                             {outer.left + 1.5, outer.top + 1.5, mid - 0.5, outer.bottom - 1.5},
                             {mid + 0.5, outer.top + 1.5, outer.right - 1.5, outer.bottom - 1.5}};
                         const std::string texts[2] = {first, second};
                         for (int h = 0; h < 2; ++h)
                         {
                             // The frame number is the index of the chosen half, so exactly one is
                             // lit.
                             const bool lit = h == frame;
                             ButtonBody(c, halves[h], 2.5, lit);
                             DrawCaption(c, f.bold, texts[h], px, halves[h].Moved(0, 0.5), ButtonInk(lit),
                                         Align::Centre, 0.4);
                         }
                     });
}

Canvas CheckBox()
{
    // Two frames of 18 rows in 37: the last row is never shown.
    Canvas c(18, 37);
    c.Draw(FilmStrip(18, 18, 2,
                     [&](Canvas& frame, int i)
                     {
                         const Rect box{3, 3, 15, 15};
                         frame.FillRoundRect(box.Inset(-0.5), 2.5, Rgb(0, 0, 0, 170));
                         frame.FillRoundRect(
                             box, 2, VerticalGradient(box.top, Rgb(20, 21, 25), box.bottom, Rgb(36, 38, 44)));
                         frame.StrokeRoundRect(box.Inset(0.5), 1.5, 1, Rgb(100, 106, 120));
                         // The tick is added last and only in the second frame; the box itself is
                         // the same in both.
                         if (i == 1)
                             frame.StrokePolyline({{5.8, 9.2}, {8.2, 11.8}, {12.6, 6}}, 1.9, kAccent);
                     }),
           0, 0);
    return c;
}

// A single picture, as the handle has only one look. The body, the grip and its bright line are
// all centred on y = 10, half the height.
Canvas SliderHandle()
{
    Canvas c(26, 20);
    const Rect r{1.5, 1, 24.5, 19};
    c.FillRoundRect(r.Inset(-1), 3, Rgb(0, 0, 0, 150));
    c.FillRoundRect(r, 2.5, VerticalGradient(r.top, Rgb(150, 154, 164), r.bottom, Rgb(62, 65, 74)));
    c.FillRect({r.left + 1.5, 5, r.right - 1.5, 15},
               VerticalGradient(5, Rgb(74, 77, 86), 15, Rgb(112, 116, 126)));
    c.Line(r.left + 2, 10, r.right - 2, 10, 1.6, Rgb(250, 252, 252), false);
    c.Line(r.left + 2, 2.5, r.right - 2, 2.5, 1, Rgb(255, 255, 255, 90), false);
    return c;
}

Canvas Meter()
{
    constexpr int kWidth = 30, kFrame = 113, kLamps = 10;
    // One frame more than lamps: frame 0 is dark and frame n lights the lowest n.
    return FilmStrip(
        kWidth, kFrame, kLamps + 1,
        [&](Canvas& c, int lit)
        {
            c.FillRoundRect({3, 0.5, 27, kFrame - 0.5}, 3, Rgb(10, 11, 13));
            for (int i = 0; i < kLamps; ++i)
            {
                // Lamps are counted from the bottom, 8 pixels high at a pitch of 10.9. The first
                // spans 102 to 110 and the tenth 3.9 to 11.9, just inside the 113-pixel frame; a
                // change of kLamps or kFrame needs a new pitch.
                const double bottom = kFrame - 3 - i * 10.9;
                const Rect lamp{6, bottom - 8, 24, bottom};
                const Color on = i < 6 ? Rgb(96, 224, 128) : i < 8 ? Rgb(246, 214, 72) : Rgb(255, 84, 60);
                if (i < lit)
                {
                    c.FillRoundRect(lamp.Inset(-1.5), 2.5, WithAlpha(on, 60));
                    c.FillRoundRect(
                        lamp, 1.5,
                        VerticalGradient(lamp.top, Mix(on, Rgb(255, 255, 255), 0.45), lamp.bottom, on));
                }
                else
                {
                    c.FillRoundRect(lamp, 1.5, Mix(Rgb(18, 19, 22), on, 0.16));
                }
            }
        });
}

Canvas Wheel()
{
    // An odd number of frames gives the wheel an exact centre: frame 31 has v = 0.5 and turn 0.
    constexpr int kWidth = 29, kFrame = 75, kFrames = 63;
    return FilmStrip(kWidth, kFrame, kFrames,
                     [&](Canvas& c, int frame)
                     {
                         const double v = frame / double(kFrames - 1);
                         const Rect slot{1, 1, 28, 74};
                         c.FillRoundRect(slot, 3, Rgb(8, 9, 11));
                         c.StrokeRoundRect(slot.Inset(0.5), 2.5, 1, Rgb(70, 74, 84));
                         const Rect wheel{5, 4, 24, 71};
                         const double cy = wheel.CentreY(), radius = wheel.Height() / 2;
                         // The wheel's surface darkens towards its top and bottom, where it turns away.
                         c.FillRect(wheel,
                                    [&](double, double y)
                                    {
                                        // s is the height on the wheel from -1 to 1 and light the
                                        // cosine of the angle there, 1 in the middle and 0 at the
                                        // edges. The clamp keeps the root's argument from going
                                        // below zero.
                                        const double s = std::clamp((y - cy) / radius, -1.0, 1.0);
                                        const double light = std::sqrt(1 - s * s);
                                        return Mix(Rgb(14, 15, 18), Rgb(92, 96, 106), light);
                                    });
                         // v = 0 turns the mark 0.97 radians below the centre, to about y = 65,
                         // and v = 1 the same angle above it, to about y = 10.
                         const double turn = (0.5 - v) * kPi * 0.62;
                         // Ridges sit 0.2 radians apart and crowd together towards the edges
                         // through the sine. Twelve each way are enough: at turn 0.97, n = -12
                         // lies at -1.43, and a thirteenth would be at -1.63, beyond the limit of
                         // 1.51.
                         for (int n = -12; n <= 12; ++n)
                         {
                             const double theta = turn + n * 0.2;
                             // Ridges on the far side or right at the edge are left out, and so is
                             // n = 0, whose place the bright mark takes below.
                             if (std::abs(theta) >= kPi / 2 * 0.96 || n == 0)
                                 continue;
                             const double y = cy + radius * std::sin(theta);
                             c.Line(wheel.left, y, wheel.right, y, 0.5 + 0.7 * std::cos(theta),
                                    Rgb(10, 11, 13, 200), false);
                         }
                         if (std::abs(turn) < kPi / 2 * 0.96)
                         {
                             const double y = cy + radius * std::sin(turn);
                             c.Line(wheel.left, y, wheel.right, y, 0.9 + 1.3 * std::cos(turn),
                                    Rgb(240, 244, 246), false);
                         }
                     });
}

Canvas WhiteKey(int width, int leftNotch, int rightNotch)
{
    constexpr int kFrame = 79;
    constexpr double kNotchDepth = 52;
    return FilmStrip(width, kFrame, 2,
                     [&](Canvas& c, int frame)
                     {
                         const bool down = frame == 1;
                         // Leaves 0.6 pixels free on the right as the gap to the next key.
                         const double w = width - 0.6;
                         // The front edge under lip is 3.5 pixels high when the key is up and 0.5
                         // when it is down, which makes it look pushed in.
                         const double lip = down ? 77 : 74;
                         const std::vector<Point> shape = {{double(leftNotch), 0},
                                                           {w - rightNotch, 0},
                                                           {w - rightNotch, kNotchDepth},
                                                           {w, kNotchDepth},
                                                           {w, kFrame - 0.5},
                                                           {0.4, kFrame - 0.5},
                                                           {0.4, kNotchDepth},
                                                           {double(leftNotch), kNotchDepth}};
                         c.FillPolygon(shape, Rgb(70, 70, 74));
                         const Color top = down ? Rgb(212, 222, 222) : Rgb(246, 244, 236);
                         const Color bottom = down ? Rgb(180, 206, 208) : Rgb(224, 222, 214);
                         // The face is the outline pulled in to x from 1 to w - 1 and cut at lip,
                         // so the dark shape beneath shows as a rim. The sides of a notch at least
                         // one pixel wide are not moved, since they already lie within the clamp.
                         std::vector<Point> face = shape;
                         for (Point& p : face)
                         {
                             p.x = std::clamp(p.x, 1.0, w - 1);
                             p.y = std::min(p.y, lip);
                         }
                         c.FillPolygon(face, VerticalGradient(0, top, lip, bottom));
                         c.FillRect({1, lip, w - 1, kFrame - 1.5}, Rgb(184, 182, 176));
                         if (down)
                             c.FillRect({1, 0, w - 1, 3}, Rgb(0, 0, 0, 40));
                     });
}

Canvas BlackKey()
{
    constexpr int kWidth = 12, kFrame = 51;
    return FilmStrip(kWidth, kFrame, 2,
                     [&](Canvas& c, int frame)
                     {
                         const bool down = frame == 1;
                         // Starting at -3 puts the rounded upper corners outside the canvas, so
                         // the key's top edge is straight.
                         c.FillRoundRect({0.3, -3, kWidth - 0.3, kFrame - 0.3}, 1.5, Rgb(6, 6, 8));
                         // The pressed face reaches 4 pixels further down, to 48 instead of 44,
                         // and leaves less of the dark front visible.
                         const double face = down ? kFrame - 3 : kFrame - 7;
                         const Rect top{2, 0, kWidth - 2.0, face};
                         c.FillRoundRect({top.left, -3, top.right, top.bottom}, 1.5,
                                         down ? VerticalGradient(0, Rgb(24, 52, 58), face, Rgb(40, 88, 96))
                                              : VerticalGradient(0, Rgb(30, 31, 35), face, Rgb(62, 64, 70)));
                         c.Line(top.left + 1, face - 0.5, top.right - 1, face - 0.5, 1,
                                Rgb(255, 255, 255, down ? 40 : 60), false);
                     });
}

Canvas PageTab(const Fonts& f, const std::string& text)
{
    return FilmStrip(
        75, 17, 2,
        [&](Canvas& c, int frame)
        {
            const bool on = frame == 1;
            const Rect r{0.5, 0.5, 74.5, 16};
            c.FillRoundRect(r, 2,
                            on ? VerticalGradient(r.top, Rgb(66, 72, 82), r.bottom, Rgb(50, 55, 64))
                               : VerticalGradient(r.top, Rgb(40, 43, 50), r.bottom, Rgb(31, 33, 39)));
            c.StrokeRoundRect(r.Inset(0.5), 1.5, 1, on ? Rgb(96, 204, 216, 200) : Rgb(70, 75, 88));
            if (on)
                c.FillRect({r.left + 1, r.top + 2, r.left + 3, r.bottom - 2}, kAccent);
            // The caption is moved 2 pixels right to clear the bar, in both frames, so it does not
            // jump when the tab changes state.
            DrawCaption(c, f.bold, text, 8, r.Moved(2, 0.5), on ? Rgb(220, 250, 255) : kCaption,
                        Align::Centre, 0.5);
        });
}

Canvas LetterButton(const Fonts& f, int width, int frameHeight, const std::string& text, double px)
{
    return FilmStrip(width, frameHeight, 2,
                     [&](Canvas& c, int frame)
                     {
                         const Rect r{0.5, 0.5, width - 0.5, frameHeight - 0.5};
                         // Body and ink take the same test, so the caption stays readable in
                         // either frame.
                         ButtonBody(c, r, 2, frame == 1);
                         DrawCaption(c, f.bold, text, px, r.Moved(0, 0.5), ButtonInk(frame == 1));
                     });
}

Canvas TriangleButton(int width, int frameHeight, bool up)
{
    return FilmStrip(width, frameHeight, 2,
                     [&](Canvas& c, int frame)
                     {
                         const Rect r{0.5, 0.5, width - 0.5, frameHeight - 0.5};
                         ButtonBody(c, r, 1.5, frame == 1);
                         // The triangle is 7 wide and 4.4 high around the centre; up picks its
                         // direction for the whole strip, the frame only the lighting.
                         const double cx = r.CentreX(), cy = r.CentreY(), h = 2.2;
                         c.FillPolygon(
                             up ? std::vector<Point>{{cx - 3.5, cy + h}, {cx + 3.5, cy + h}, {cx, cy - h}}
                                : std::vector<Point>{{cx - 3.5, cy - h}, {cx + 3.5, cy - h}, {cx, cy + h}},
                             ButtonInk(frame == 1));
                     });
}

Canvas RenameSwitch()
{
    return FilmStrip(15, 19, 2,
                     [&](Canvas& c, int frame)
                     {
                         const Rect r{0.5, 0.5, 14.5, 18.5};
                         ButtonBody(c, r, 2, frame == 1);
                         const Color ink = ButtonInk(frame == 1);
                         // A thick slanted stroke, a pointed tip and a faint line underneath make
                         // up a pencil.
                         c.Line(4.5, 13.5, 10, 6, 2.6, ink, false);
                         c.FillPolygon({{3, 15.5}, {3.4, 12.4}, {5.8, 14.6}}, ink);
                         c.Line(3.5, 16.2, 11.5, 16.2, 0.8, WithAlpha(ink, 150), false);
                     });
}

Canvas HoldCell()
{
    return FilmStrip(20, 11, 2,
                     [&](Canvas& c, int frame)
                     {
                         const Rect r{1, 0.5, 19, 10.5};
                         // The early return leaves frame 0 as an outline with nothing inside.
                         if (frame == 0)
                         {
                             c.StrokeRoundRect(r.Inset(0.5), 1.5, 1, Rgb(80, 86, 100));
                             return;
                         }
                         c.FillRoundRect(r, 2, Rgb(42, 92, 100));
                         c.StrokeRoundRect(r.Inset(0.5), 1.5, 1, kAccent);
                         const Color ink = Rgb(220, 250, 255);
                         // The line ends inside the triangle, which forms the arrow's head.
                         c.StrokePolyline({{4, 7}, {7, 4}, {12, 4}, {15, 6.5}}, 1.2, ink);
                         c.FillPolygon({{16.6, 8.2}, {13.2, 7.6}, {15.8, 4.8}}, ink);
                     });
}

Canvas LinkText(const Fonts& f)
{
    return FilmStrip(140, 13, 2,
                     [&](Canvas& c, int frame)
                     {
                         const std::string text = "Marvane1 home page";
                         const Color ink = frame == 0 ? kAccent : Rgb(220, 250, 255);
                         DrawCaption(c, f.bold, text, 9, {0, 0, 140, 12}, ink, Align::Centre, 0.3);
                         // The size 9 and spacing 0.3 must match the caption's, or the underline
                         // would differ in length from the text. A width of 100 gives a line from
                         // 20 to 120, centred on 70, half the strip's width.
                         const double width = f.bold.Width(text, 9, 0.3);
                         c.Line(70 - width / 2, 11.5, 70 + width / 2, 11.5, 1,
                                WithAlpha(ink, frame == 0 ? 90 : 230), false);
                     });
}

} // namespace synth
} // namespace pictures
