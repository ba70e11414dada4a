#include "tools/picture_generator/effect_pictures.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace pictures
{

namespace
{

// The editor's own colours: the value texts are amber, the display and window frames a cool
// lavender; the pictures take the same two.
constexpr Color kAmber = Rgb(250, 196, 72);
constexpr Color kLavender = Rgb(161, 163, 193);
constexpr Color kCaption = Rgb(150, 153, 182);
constexpr Color kHeading = Rgb(214, 216, 236);
constexpr Color kGroove = Rgb(9, 9, 12);

struct Knob
{
    double x, y;
    int size; // 87 or 54
};

// Where the editor puts its controls, in window pixels.
constexpr Knob kInputKnob{15, 221, 87};
constexpr Knob kOutputKnob{426, 221, 87};
constexpr Knob kLowCutoffKnob{15, 336, 87};
constexpr Knob kHighCutoffKnob{426, 336, 87};
constexpr Knob kLowWidthKnob{123, 336, 87};
constexpr Knob kHighWidthKnob{318, 336, 87};
constexpr Rect kDisplay{19, 53, 515, 209};
constexpr Rect kPresetField{47, 11, 241, 33};
constexpr double kArrowsLeft = 203;
constexpr Rect kLowSlopeColumn{149, 233, 179, 309};
constexpr Rect kHighSlopeColumn{344, 233, 374, 309};
constexpr double kSlopeStep = 15;
constexpr Rect kLinkArea{233, 316, 299, 344};
constexpr Point kLinkAt{224, 300};
constexpr Point kModeSwitchAt{262, 370};
constexpr int kLedSize = 12;

double CentreX(const Knob& k)
{
    return k.x + k.size / 2.0;
}

// --- knobs ------------------------------------------------------------------------------------

struct DialStyle
{
    double outer;      // bezel edge
    double bezel;      // inner edge of the bezel
    double trackOuter; // the groove the lit arc runs in
    double trackInner;
    double disc; // the dark centre where the value is shown
    Color arc;
    bool ticks;
};

// One frame of a dial: bezel, groove, the lit arc up to the value with a bright pointer at its
// end, and a dark centre that the value display sits on.
void DrawDial(Canvas& c, double size, double value, const DialStyle& s)
{
    const double cx = size / 2, cy = size / 2;
    const double angle = kKnobSweepFrom + kKnobSweep * value;

    c.FillCircle(cx, cy, s.outer + 0.5, Rgb(0, 0, 0, 90)); // soft edge against the panel
    c.FillCircle(cx, cy, s.outer,
                 VerticalGradient(cy - s.outer, Rgb(70, 73, 88), cy + s.outer, Rgb(24, 25, 31)));
    c.FillCircle(cx, cy, s.bezel, Rgb(17, 18, 23));
    if (s.ticks)
    {
        for (int i = 0; i <= 10; ++i)
        {
            const double a = kKnobSweepFrom + kKnobSweep * i / 10;
            const Point p = OnCircle(cx, cy, s.outer - 1.6, a);
            const Point q = OnCircle(cx, cy, s.bezel + 1.4, a);
            c.Line(p.x, p.y, q.x, q.y, i % 5 == 0 ? 1.3 : 0.9, WithAlpha(kLavender, i % 5 == 0 ? 200 : 120));
        }
    }
    c.FillArc(cx, cy, s.trackInner, s.trackOuter, kKnobSweepFrom, kKnobSweepFrom + kKnobSweep, kGroove);
    if (value > 0)
    {
        const double mid = (s.trackInner + s.trackOuter) / 2;
        const double half = (s.trackOuter - s.trackInner) / 2;
        c.FillArc(cx, cy, mid - half - 1.2, mid + half + 1.2, kKnobSweepFrom, angle, WithAlpha(s.arc, 40));
        c.FillArc(cx, cy, mid - half * 0.6, mid + half * 0.6, kKnobSweepFrom, angle, s.arc);
    }
    const Point tip = OnCircle(cx, cy, (s.trackInner + s.trackOuter) / 2, angle);
    c.FillCircle(tip.x, tip.y, (s.trackOuter - s.trackInner) * 0.95, WithAlpha(s.arc, 70));
    c.FillCircle(tip.x, tip.y, (s.trackOuter - s.trackInner) * 0.55, Mix(s.arc, Rgb(255, 255, 255), 0.6));

    c.FillCircle(cx, cy, s.disc + 1, Rgb(0, 0, 0, 140));
    c.FillCircle(cx, cy, s.disc,
                 VerticalGradient(cy - s.disc, Rgb(44, 46, 58), cy + s.disc, Rgb(20, 21, 27)));
    c.StrokeCircle(cx, cy, s.disc - 0.6, 0.8, Rgb(255, 255, 255, 22));
}

Canvas DialStrip(int size, const DialStyle& style)
{
    constexpr int kFrames = 128;
    return FilmStrip(size, size, kFrames,
                     [&](Canvas& frame, int i) { DrawDial(frame, size, i / double(kFrames - 1), style); });
}

// The large dial carries its value text in its centre (or a small dial inside it), the small
// dial sits inside a large one and carries the resonance value in its own centre.
constexpr DialStyle kLargeDial{43, 37.5, 36.6, 32.4, 30.5, kAmber, true};
constexpr DialStyle kSmallDial{26.5, 26.5, 25, 21.4, 19.6, Rgb(150, 162, 236), false};

// --- small pictures ---------------------------------------------------------------------------

Canvas Led(bool on)
{
    Canvas c(kLedSize, kLedSize);
    const double m = kLedSize / 2.0;
    c.FillCircle(m, m, 5.2, Rgb(0, 0, 0, 150));
    if (on)
    {
        c.FillCircle(m, m, 6, WithAlpha(kAmber, 60));
        c.FillCircle(m, m, 4.4, RadialGradient(m - 1, m - 1, 4.6, Rgb(255, 240, 190), Rgb(236, 150, 30)));
    }
    else
    {
        c.FillCircle(m, m, 4.4, RadialGradient(m - 1, m - 1, 4.6, Rgb(74, 70, 64), Rgb(30, 29, 28)));
    }
    c.FillCircle(m - 1.4, m - 1.6, 1.3, Rgb(255, 255, 255, on ? 170 : 40));
    return c;
}

// The chain link of the link button: two rounded links, joined when linked.
void DrawChain(Canvas& c, double cx, double cy, Color colour, bool joined)
{
    const double gap = joined ? 0 : 1.5;
    c.StrokeRoundRect({cx - 7.5 - gap, cy - 3, cx + 1 - gap, cy + 3}, 3, 1.4, colour);
    c.StrokeRoundRect({cx - 1 + gap, cy - 3, cx + 7.5 + gap, cy + 3}, 3, 1.4, colour);
}

Canvas LinkButton(const Font& bold)
{
    constexpr int kWidth = 76, kFrame = 45;
    return FilmStrip(
        kWidth, kFrame, 2,
        [&](Canvas& c, int frame)
        {
            const bool on = frame == 1;
            const Rect pill = Rect{kLinkArea.left, kLinkArea.top, kLinkArea.right, kLinkArea.bottom}.Moved(
                -kLinkAt.x, -kLinkAt.y);
            if (on)
                c.FillRoundRect(pill.Inset(-2.5), 16, WithAlpha(kAmber, 45));
            c.FillRoundRect(pill.Inset(-1), 15, Rgb(0, 0, 0, 160));
            c.FillRoundRect(pill, 14,
                            on ? VerticalGradient(pill.top, Rgb(92, 74, 38), pill.bottom, Rgb(58, 44, 20))
                               : VerticalGradient(pill.top, Rgb(54, 56, 68), pill.bottom, Rgb(32, 33, 41)));
            c.StrokeRoundRect(pill.Inset(0.5), 13.5, 1, on ? WithAlpha(kAmber, 230) : Rgb(96, 99, 122));
            const Color ink = on ? Rgb(255, 220, 140) : kCaption;
            DrawChain(c, pill.left + 16, pill.CentreY(), ink, on);
            DrawCaption(c, bold, "LINK", 9, {pill.left + 28, pill.top, pill.right - 7, pill.bottom}, ink,
                        Align::Centre, 0.8);
        });
}

// A horizontal slide switch: the bat on the left is band-pass, on the right notch.
Canvas ModeSwitch()
{
    constexpr int kWidth = 40, kFrame = 20;
    return FilmStrip(
        kWidth, kFrame, 2,
        [&](Canvas& c, int frame)
        {
            const Rect slot{3, 5, 37, 15};
            c.FillRoundRect(slot.Inset(-1), 5, Rgb(0, 0, 0, 150));
            c.FillRoundRect(slot, 4.5, Rgb(10, 10, 13));
            c.Line(slot.left + 5, slot.CentreY(), slot.right - 5, slot.CentreY(), 1, Rgb(60, 62, 76));
            const double left = frame == 0 ? 4 : 20;
            const Rect bat{left, 2.5, left + 16, 17.5};
            c.FillRoundRect(bat.Inset(-0.8), 3.5, Rgb(0, 0, 0, 140));
            c.FillRoundRect(bat, 3,
                            VerticalGradient(bat.top, Rgb(120, 123, 142), bat.bottom, Rgb(58, 60, 72)));
            for (int i = 0; i < 3; ++i)
                c.Line(bat.left + 5 + 3 * i, bat.top + 4, bat.left + 5 + 3 * i, bat.bottom - 4, 1,
                       Rgb(30, 31, 38));
            c.FillCircle(frame == 0 ? 36 - 2 : 4 + 2, 10, 1.6, frame == 0 ? Rgb(60, 62, 74) : kAmber);
        });
}

enum class ArrowKind
{
    Left,
    Right,
    Down
};

Canvas Arrow(ArrowKind kind)
{
    constexpr int kWidth = 12, kFrame = 18;
    return FilmStrip(kWidth, kFrame, 2,
                     [&](Canvas& c, int frame)
                     {
                         const Color ink = frame == 0 ? kLavender : kAmber;
                         std::vector<Point> points;
                         switch (kind)
                         {
                         case ArrowKind::Left:
                             points = {{2.5, 9}, {9.5, 4}, {9.5, 14}};
                             break;
                         case ArrowKind::Right:
                             points = {{9.5, 9}, {2.5, 4}, {2.5, 14}};
                             break;
                         case ArrowKind::Down:
                             points = {{1.5, 6}, {10.5, 6}, {6, 12.5}};
                             break;
                         }
                         c.FillPolygon(points, ink);
                     });
}

// --- background -------------------------------------------------------------------------------

void Panel(Canvas& c, const Rect& r, double radius)
{
    c.FillRoundRect(r.Inset(-1), radius + 1, Rgb(0, 0, 0, 110));
    c.FillRoundRect(r, radius, VerticalGradient(r.top, Rgb(46, 49, 60), r.bottom, Rgb(31, 33, 41)));
    c.StrokeRoundRect(r.Inset(0.5), radius - 0.5, 1, Rgb(86, 90, 112, 150));
    c.Line(r.left + radius, r.top + 1.5, r.right - radius, r.top + 1.5, 1, Rgb(255, 255, 255, 16), false);
}

void Well(Canvas& c, const Rect& r, double radius, Color fill)
{
    c.FillRoundRect(r.Inset(-1.5), radius + 1.5, Rgb(0, 0, 0, 150));
    c.FillRoundRect(r, radius, fill);
    c.StrokeRoundRect(r.Inset(-1), radius + 1, 1, Rgb(255, 255, 255, 14));
}

void Caption(Canvas& c, const Font& f, const std::string& text, double cx, double cy, double px, Color colour,
             double tracking = 0.9)
{
    DrawCaption(c, f, text, px, {cx - 60, cy - 6, cx + 60, cy + 6}, colour, Align::Centre, tracking);
}

void SlopeCaptions(Canvas& c, const Fonts& f, const Rect& column, const char* heading)
{
    Caption(c, f.bold, heading, column.left + 14, column.top - 9, 8, kHeading, 1.0);
    static const char* const kSlopes[] = {"12", "24", "48", "96"};
    for (int i = 0; i < 4; ++i)
    {
        const double y = column.top + kSlopeStep * i + kLedSize / 2.0;
        DrawCaption(c, f.regular, kSlopes[i], 8, {column.left + kLedSize + 3, y - 5, column.right + 6, y + 5},
                    kCaption, Align::Left);
    }
    Caption(c, f.regular, "dB/oct", column.left + 14, column.top + kSlopeStep * 3 + kLedSize + 7, 7,
            WithAlpha(kCaption, 170), 0.3);
}

void KnobCaption(Canvas& c, const Fonts& f, const Knob& k, const char* title, const char* detail)
{
    const double y = k.y + k.size + 8;
    Caption(c, f.bold, title, CentreX(k), y, 8, kHeading, 1.1);
    if (detail != nullptr)
        Caption(c, f.regular, detail, CentreX(k), y + 11, 7, kCaption, 0.6);
}

Canvas Background(const Fonts& f)
{
    Canvas c(534, 488);
    c.FillRect({0, 0, 534, 488}, VerticalGradient(0, Rgb(38, 40, 49), 488, Rgb(20, 21, 26)));

    // Header: preset name field with its arrows, and the product's name.
    c.FillRect({0, 0, 534, 44}, VerticalGradient(0, Rgb(32, 34, 42), 44, Rgb(26, 27, 34)));
    c.Line(0, 44.5, 534, 44.5, 1, Rgb(0, 0, 0, 160), false);
    c.Line(0, 45.5, 534, 45.5, 1, Rgb(255, 255, 255, 14), false);
    Well(c, kPresetField.Inset(-2), 4, Rgb(12, 13, 17));
    c.Line(kArrowsLeft - 1.5, kPresetField.top + 3, kArrowsLeft - 1.5, kPresetField.bottom - 3, 1,
           Rgb(70, 73, 92));
    DrawCaption(c, f.bold, "PRESET", 7, {4, kPresetField.top, kPresetField.left - 6, kPresetField.bottom},
                kCaption, Align::Right, 0.6);
    const double brandRight = 515, baseline = 30;
    const double brusko = f.regular.Width("brusko", 21);
    f.regular.Draw(c, "brusko", 21, brandRight - brusko, baseline, Rgb(206, 208, 230));
    const double krx = f.bold.Width("KRX", 21, 0.5);
    f.bold.Draw(c, "KRX", 21, brandRight - brusko - 7 - krx, baseline, kAmber, 0.5);

    // The display: meters at both edges, the analyser and the filter curves between them.
    Well(c, kDisplay.Inset(-3), 6, Rgb(8, 9, 12));
    c.FillRoundRect(kDisplay, 3,
                    VerticalGradient(kDisplay.top, Rgb(17, 18, 24), kDisplay.bottom, Rgb(11, 12, 16)));
    Caption(c, f.bold, "IN", kDisplay.left + 9, kDisplay.bottom - 20, 7, WithAlpha(kLavender, 170), 0.5);
    Caption(c, f.bold, "OUT", kDisplay.right - 13, kDisplay.bottom - 20, 7, WithAlpha(kLavender, 170), 0.5);

    // The controls' panel.
    Panel(c, {8, 215, 526, 458}, 7);
    KnobCaption(c, f, kInputKnob, "INPUT", "gain");
    KnobCaption(c, f, kOutputKnob, "OUTPUT", "gain");
    KnobCaption(c, f, kLowCutoffKnob, "LOW PASS", "cutoff");
    KnobCaption(c, f, kHighCutoffKnob, "HIGH PASS", "cutoff");
    KnobCaption(c, f, kLowWidthKnob, "RESONANCE", "amount  \xC2\xB7  width");
    KnobCaption(c, f, kHighWidthKnob, "RESONANCE", "amount  \xC2\xB7  width");
    SlopeCaptions(c, f, kLowSlopeColumn, "LP SLOPE");
    SlopeCaptions(c, f, kHighSlopeColumn, "HP SLOPE");

    // The link bridges the two filters; the mode switch below it chooses how they combine.
    const double bridge = kLinkArea.CentreY();
    c.Line(kLowWidthKnob.x + kLowWidthKnob.size - 10, bridge, kLinkArea.left - 3, bridge, 1.2,
           WithAlpha(kLavender, 80), false);
    c.Line(kLinkArea.right + 3, bridge, kHighWidthKnob.x + 10, bridge, 1.2, WithAlpha(kLavender, 80), false);
    const double modeCentre = kModeSwitchAt.x + 20;
    Caption(c, f.bold, "MODE", modeCentre, kModeSwitchAt.y - 8, 8, kHeading, 1.0);
    Caption(c, f.regular, "BAND", kModeSwitchAt.x + 4, kModeSwitchAt.y + 27, 7, kCaption, 0.4);
    Caption(c, f.regular, "NOTCH", kModeSwitchAt.x + 37, kModeSwitchAt.y + 27, 7, kCaption, 0.4);

    Caption(c, f.regular, "STEREO RESONANT FILTER PAIR", 267, 472, 7, WithAlpha(kCaption, 150), 1.6);
    c.Flatten(Rgb(20, 21, 26));
    return c;
}

} // namespace

std::vector<Picture> EffectPictures(const Fonts& fonts)
{
    std::vector<Picture> list;
    list.push_back({"Background.png", Background(fonts), true});
    list.push_back({"dial87px.png", DialStrip(87, kLargeDial), false});
    list.push_back({"dial54px_small.png", DialStrip(54, kSmallDial), false});
    list.push_back({"ledOn.png", Led(true), false});
    list.push_back({"ledOff.png", Led(false), false});
    list.push_back({"linkBtn.png", LinkButton(fonts.bold), false});
    list.push_back({"HorizontalDip.png", ModeSwitch(), false});
    list.push_back({"ArrowDownBig.png", Arrow(ArrowKind::Down), false});
    list.push_back({"ArrowLeftBig.png", Arrow(ArrowKind::Left), false});
    list.push_back({"ArrowRightBig.png", Arrow(ArrowKind::Right), false});
    return list;
}

} // namespace pictures
