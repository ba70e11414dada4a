#include "tools/picture_generator/synth_style.h"

#include <algorithm>
#include <cmath>

namespace pictures
{
namespace synth
{

void Panel(Canvas& c, const Fonts& f, const Rect& r, const std::string& title)
{
    c.FillRoundRect(r.Inset(-1), 5, Rgb(0, 0, 0, 120));
    c.FillRoundRect(r, 4, VerticalGradient(r.top, Rgb(50, 54, 63), r.bottom, Rgb(37, 40, 47)));
    c.StrokeRoundRect(r.Inset(0.5), 3.5, 1, Rgb(82, 88, 102, 170));
    c.Line(r.left + 4, r.top + 1.5, r.right - 4, r.top + 1.5, 1, Rgb(255, 255, 255, 18), false);
    if (!title.empty())
        CaptionLeft(c, f, title, r.left + 6, r.top + 7.5, 8, kHeading);
}

void Lcd(Canvas& c, const Rect& r, double radius)
{
    c.FillRoundRect(r.Inset(-1), radius + 1, Rgb(0, 0, 0, 170));
    c.FillRoundRect(r, radius, VerticalGradient(r.top, Rgb(200, 214, 208), r.bottom, Rgb(174, 192, 186)));
    c.Line(r.left + 1, r.top + 0.5, r.right - 1, r.top + 0.5, 1, Rgb(0, 0, 0, 60), false);
}

void Caption(Canvas& c, const Fonts& f, const std::string& text, double cx, double cy, double px,
             Color colour)
{
    DrawCaption(c, f.bold, text, px, {cx - 80, cy - 6, cx + 80, cy + 6}, colour, Align::Centre, 0.5);
}

void CaptionLeft(Canvas& c, const Fonts& f, const std::string& text, double x, double cy, double px,
                 Color colour)
{
    DrawCaption(c, f.bold, text, px, {x, cy - 6, x + 200, cy + 6}, colour, Align::Left, 0.5);
}

void CaptionRight(Canvas& c, const Fonts& f, const std::string& text, double right, double cy, double px,
                  Color colour)
{
    DrawCaption(c, f.bold, text, px, {right - 200, cy - 6, right, cy + 6}, colour, Align::Right, 0.5);
}

void KnobScale(Canvas& c, double cx, double cy, double radius, bool bipolar, const Rect* clip)
{
    const double at = radius + (radius > 12 ? 2.6 : 2.0);
    const double dot = radius > 12 ? 0.85 : 0.65;
    for (int i = 0; i <= 10; ++i)
    {
        const Point p = OnCircle(cx, cy, at, kKnobSweepFrom + kKnobSweep * i / 10);
        const bool marked = i == 0 || i == 10 || (bipolar && i == 5);
        if (clip != nullptr && (p.x - dot < clip->left || p.x + dot > clip->right || p.y - dot < clip->top ||
                                p.y + dot > clip->bottom))
            continue;
        c.FillCircle(p.x, p.y, marked ? dot * 1.35 : dot, marked ? kCaption : kDim);
    }
}

void DrawKnob(Canvas& c, double cx, double cy, double radius, double value, bool bipolar)
{
    const double angle = kKnobSweepFrom + kKnobSweep * value;
    const double ringOuter = radius - 0.4;
    const double ringInner = radius * 0.80;
    c.FillCircle(cx, cy, radius, Rgb(12, 13, 16));
    c.FillArc(cx, cy, ringInner + 0.4, ringOuter - 0.3, kKnobSweepFrom, kKnobSweepFrom + kKnobSweep,
              Rgb(26, 28, 33));
    const double from = bipolar ? std::min(0.0, angle) : kKnobSweepFrom;
    const double to = bipolar ? std::max(0.0, angle) : angle;
    if (to > from)
        c.FillArc(cx, cy, ringInner + 0.4, ringOuter - 0.3, from, to, kAccent);

    const double cap = radius * 0.74;
    c.FillCircle(cx, cy + 0.8, cap + 0.6, Rgb(0, 0, 0, 150));
    c.FillCircle(cx, cy, cap, VerticalGradient(cy - cap, Rgb(104, 108, 118), cy + cap, Rgb(40, 42, 48)));
    c.FillCircle(cx, cy, cap * 0.86,
                 RadialGradient(cx - cap * 0.3, cy - cap * 0.4, cap * 1.3, Rgb(78, 82, 92), Rgb(44, 46, 53)));
    const Point inner = OnCircle(cx, cy, cap * 0.28, angle);
    const Point outer = OnCircle(cx, cy, cap * 0.92, angle);
    c.Line(inner.x, inner.y, outer.x, outer.y, std::max(1.2, radius * 0.13), Rgb(244, 246, 248));
}

void SliderTrack(Canvas& c, const Rect& r, double travel, double handleHeight)
{
    const double x = r.CentreX();
    const double top = r.top + handleHeight / 2, bottom = r.top + travel + handleHeight / 2;
    c.FillRoundRect({x - 2.5, top - 3, x + 2.5, bottom + 3}, 2.5, Rgb(8, 9, 11));
    c.Line(x - 1.5, bottom + 2.5, x + 1.5, bottom + 2.5, 1, Rgb(255, 255, 255, 20), false);
    for (int i = 0; i <= 10; ++i)
    {
        const double y = std::round(top + (bottom - top) * i / 10) + 0.5;
        const double length = i % 5 == 0 ? 4.5 : 3;
        const Color colour = i % 5 == 0 ? kCaption : kDim;
        c.Line(r.left + 2, y, r.left + 2 + length, y, 1, colour, false);
        c.Line(r.right - 2 - length, y, r.right - 2, y, 1, colour, false);
    }
}

} // namespace synth
} // namespace pictures
