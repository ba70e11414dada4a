/*
 * Draws the still background of the synthesizer's editor: the full 908 by 591 face, and a separate
 * background for each page of the central display. Most panel functions set up a View at their
 * panel's origin and then place windows, scales and captions in local coordinates, which View
 * shifts onto the shared canvas. Face runs them in sequence over the chassis, which has to come
 * first because it fills the whole canvas. PageBackground takes a finished face, draws one page
 * onto a copy with clipping switched on, and crops that page out. Moving parts such as knobs and
 * fader handles are not drawn here, only the scales and slots they sit on.
 */
#include "tools/picture_generator/synth_face.h"

#include "tools/picture_generator/picture.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace pictures
{
namespace synth
{

namespace
{

constexpr int kWidth = 908, kHeight = 591;
// A fader slot is 79 pixels high: 58 of travel and 20 of handle make 78, which leaves one pixel
// over.
constexpr double kSliderTravel = 58, kHandleHeight = 20;

// Drawing in one view's coordinates, as the views give their controls' rectangles. A page of the
// central display is drawn with its rectangle as the clip: nothing may touch its edges, so that
// the page meets the display around it without a seam.
class View
{
public:
    // The view keeps references to the canvas and fonts and a pointer to the clip, so all three
    // must outlive it. The clip is in canvas coordinates, unlike the positions later passed to the
    // methods.
    View(Canvas& c, const Fonts& f, double x, double y, const Rect* clip = nullptr)
        : c_(c), f_(f), x_(x), y_(y), clip_(clip)
    {
        // The margin of one pixel on each side is what keeps drawing off the page's edges. Without
        // a clip this constructor gives inside_ no value, so every method tests clip_ before using
        // it.
        if (clip != nullptr)
            inside_ = clip->Inset(1);
    }

    // Turns view coordinates into canvas coordinates, in the order left, top, right, bottom. In
    // the filter view, whose origin is (30, 136), At(2, 3, 213, 116) gives {32, 139, 243, 252}.
    Rect At(double l, double t, double r, double b) const { return {l + x_, t + y_, r + x_, b + y_}; }
    Canvas& canvas() const { return c_; }
    const Fonts& fonts() const { return f_; }

    void Panel(double l, double t, double r, double b, const std::string& title = std::string()) const
    {
        synth::Panel(c_, f_, At(l, t, r, b), title);
    }
    void Lcd(double l, double t, double r, double b) const
    {
        // With a clip, each edge is pulled in separately, so a window near the border gets smaller
        // and does not move. The distortion page starts at canvas y 222 and its menu window asks
        // for y 223; inside_ starts at 223, so the top edge becomes 224.
        Rect r2 = At(l, t, r, b);
        if (clip_ != nullptr)
        {
            // Leave room for the window's one-pixel shadow.
            r2 = {std::max(r2.left, inside_.left + 1), std::max(r2.top, inside_.top + 1),
                  std::min(r2.right, inside_.right - 1), std::min(r2.bottom, inside_.bottom - 1)};
        }
        synth::Lcd(c_, r2);
    }
    void Caption(const std::string& text, double cx, double cy, double px = 7.5,
                 Color colour = kCaption) const
    {
        // Only the horizontal position is adjusted, so the caller must choose a cy that fits the
        // page.
        double x = cx + x_;
        if (clip_ != nullptr)
        {
            // Half the text's width plus one pixel is the least distance its centre may have from
            // the margin. If a caption under a knob at x 0 measured 44 pixels, half would be 23,
            // and its centre would move from 20.5 to 24 in page coordinates. The text must fit
            // between the margins, because std::clamp needs its lower bound to be no greater than
            // its upper one.
            const double half = f_.bold.Width(text, px, 0.5) / 2 + 1;
            x = std::clamp(x, inside_.left + half, inside_.right - half);
        }
        synth::Caption(c_, f_, text, x, cy + y_, px, colour);
    }
    void CaptionLeft(const std::string& text, double x, double cy) const
    {
        synth::CaptionLeft(c_, f_, text, x + x_, cy + y_);
    }
    void CaptionRight(const std::string& text, double right, double cy) const
    {
        // The text ends at the given position whatever its length, so a label can stand close to
        // the control on its right. Nothing is clamped here, so on a page the caller must leave
        // enough room itself.
        synth::CaptionRight(c_, f_, text, right + x_, cy + y_);
    }
    void Title(const std::string& text, double x, double cy) const
    {
        synth::CaptionLeft(c_, f_, text, x + x_, cy + y_, 8, kHeading);
    }
    // The scale around a knob whose rectangle starts at (x, y).
    void Knob(double x, double y, int size, bool bipolar = false) const
    {
        // Dividing by 2.0 keeps the half pixel of odd sizes: a 31 pixel knob has its centre 15.5
        // from its corner. On a page the scale is also given the inner rectangle as its limit.
        KnobScale(c_, x + x_ + size / 2.0, y + y_ + size / 2.0, size / 2.0, bipolar,
                  clip_ != nullptr ? &inside_ : nullptr);
    }
    // A caption centred under a knob.
    void KnobCaption(const std::string& text, double x, double y, int size, double gap = 8) const
    {
        Caption(text, x + size / 2.0, y + size + gap);
    }
    // The slot of one of the editor's faders (26 x 79, the handle travelling 58 pixels).
    void Slider(double x, double y) const
    {
        SliderTrack(c_, At(x, y, x + 26, y + 79), kSliderTravel, kHandleHeight);
    }
    // The display window under an option menu.
    void MenuWindow(double l, double t, double r, double b) const { Lcd(l - 1, t - 1, r + 1, b + 1); }

private:
    Canvas& c_;
    const Fonts& f_;
    double x_, y_;
    const Rect* clip_;
    // The clip less its one-pixel margin, in canvas coordinates; meaningful only when clip_ is
    // set.
    Rect inside_;
};

void Screw(Canvas& c, double cx, double cy)
{
    // The shadow goes first, slightly larger and lower than the head, so that only its rim shows
    // beneath it.
    c.FillCircle(cx, cy + 0.6, 4.2, Rgb(0, 0, 0, 140));
    c.FillCircle(cx, cy, 4, VerticalGradient(cy - 4, Rgb(132, 136, 144), cy + 4, Rgb(58, 60, 66)));
    c.Line(cx - 2.6, cy + 1.5, cx + 2.6, cy - 1.5, 1.2, Rgb(30, 31, 35), false);
}

void Chassis(Canvas& c)
{
    c.FillRect({0, 0, kWidth, kHeight}, VerticalGradient(0, Rgb(31, 33, 38), kHeight, Rgb(17, 18, 22)));
    for (const double left : {0.0, 879.0})
    {
        const Rect cheek{left, 0, left + 29, kHeight};
        c.FillRect(cheek,
                   [&](double x, double)
                   {
                       // t runs from 0 to 1 across the cheek. The mixing weight is 0 at 35 per
                       // cent of the width and grows to 0.56 at the left edge and about 1 at the
                       // right, which makes the cheek look rounded.
                       const double t = (x - cheek.left) / cheek.Width();
                       return Mix(Rgb(46, 48, 54), Rgb(16, 17, 20), std::abs(t - 0.35) * 1.6);
                   });
        // The line runs along the inner edge of each cheek. Centred on a half pixel, a line one
        // pixel wide fills a single column, 28 on the left and 879 on the right.
        c.Line(left == 0 ? 28.5 : 879.5, 0, left == 0 ? 28.5 : 879.5, kHeight, 1, Rgb(0, 0, 0, 200), false);
        Screw(c, left + 14.5, 14);
        Screw(c, left + 14.5, kHeight - 14);
    }
}

void TopBar(Canvas& c, const Fonts& f)
{
    const View v(c, f, 30, 0);
    v.Panel(1, 1, 846, 29);
    v.CaptionRight("POLYPHONY", 94, 15);
    v.CaptionRight("VOICES", 208, 15);
    v.Lcd(210, 6, 270, 24);
    v.CaptionRight("PART", 365, 15);
    v.CaptionRight("SOLO", 523, 15);
    v.CaptionRight("SYNC", 609, 15);
    v.CaptionRight("MIDI LEARN", 726, 15);
    v.CaptionRight("RESET", 789, 15);
}

// One oscillator's panel; the second oscillator's controls are those of the first moved by dx.
void Oscillator(const View& v, double dx, double left, double right, const std::string& name)
{
    // The panel's edges are passed in and not moved by dx, because the two panels differ in width:
    // 360 pixels for the first and 341 for the second.
    v.Panel(left, 1, right, 106, name);
    static const char* const kRow[] = {"VOLUME", "PHASE", "DETUNE", "STEREO", "PAN"};
    // Runs parallel to kRow: true marks a knob whose scale is bipolar. Both arrays must keep the
    // same order and length.
    static const bool kCentred[] = {false, true, false, true, true};
    for (int i = 0; i < 5; ++i)
    {
        // The knobs stand 45 pixels apart. For the second oscillator, with dx 506, DETUNE (i = 2)
        // lands at 506 + 103 + 90 = 699.
        const double x = dx + 103 + 45 * i;
        v.Knob(x, 27, 31, kCentred[i]);
        v.Caption(kRow[i], x + 15.5, 19.5);
    }
    v.CaptionRight("OCT", dx + 45, 37);
    v.CaptionRight("NOTE", dx + 45, 56);
    v.Knob(dx + 37, 75, 18, true);
    v.Caption("FINE", dx + 46, 101);
    v.Caption("INVERT", dx + 100, 67);
    v.Caption("WAVE", dx + 165.5, 67);
    v.Caption("VOICES", dx + 242, 67);
    v.Caption("RETRIG", dx + 317, 67);
}

void OscillatorPart(Canvas& c, const Fonts& f, Part part)
{
    // The origin is taken from the rectangle by which part B's picture is cut from its face, so
    // moving that rectangle moves the drawing with it.
    const View v(c, f, kOscViewRect.left, kOscViewRect.top);
    const std::string p = part == Part::A ? "A" : "B";
    Oscillator(v, 0, 2, 362, "OSC " + p + "1");
    v.Panel(366, 1, 500, 106, "AMP ENV " + p);
    static const char* const kStages[] = {"A", "D", "S", "R"};
    for (int i = 0; i < 4; ++i)
    {
        // Each slot is 26 wide, so the four stand side by side without gaps, and each letter is
        // centred 13 pixels into its slot.
        v.Slider(373 + 26 * i, 29);
        v.Caption(kStages[i], 386 + 26 * i, 22);
    }
    Oscillator(v, 506, 504, 845, "OSC " + p + "2");
}

void FilterPart(Canvas& c, const Fonts& f, Part part)
{
    const View v(c, f, kFilterViewRect.left, kFilterViewRect.top);
    v.Panel(2, 3, 213, 116, std::string("FILTER ") + (part == Part::A ? "A" : "B"));
    v.Caption("INPUT", 91, 31);
    v.Caption("TYPE", 147.5, 31);
    v.Caption("12dB", 195, 43);
    v.Caption("24dB", 195, 87.5);
    v.Knob(17, 69, 31);
    v.Knob(71, 69, 31);
    v.Knob(133, 69, 31);
    v.KnobCaption("CUTOFF", 17, 69, 31);
    v.KnobCaption("RESO", 71, 69, 31);
    v.KnobCaption("DRIVE", 133, 69, 31);
}

void FilterControl(Canvas& c, const Fonts& f)
{
    const View v(c, f, 30, 257);
    v.Panel(2, 2, 213, 90, "FILTER CONTROL");
    v.Knob(20, 31, 41);
    v.Knob(79, 31, 41);
    v.Knob(152, 43, 31);
    v.KnobCaption("CUTOFF", 20, 31, 41, 8.5);
    v.KnobCaption("RESO", 79, 31, 41, 8.5);
    v.KnobCaption("KEY TRACK", 152, 43, 31);
    v.CaptionRight("WARM", 169, 28);
}

void Mixer(Canvas& c, const Fonts& f)
{
    const View v(c, f, 655, 135);
    v.Panel(2, 6, 220, 134.5, "MIXER");
    v.Slider(25, 43);
    v.Slider(53, 43);
    v.Slider(109, 43);
    v.Caption("MIX A", 38, 36);
    v.Caption("MIX B", 66, 36);
    v.Caption("VOLUME", 122, 36);
    v.Caption("L", 164, 14.5);
    v.Caption("R", 203, 14.5);
}

void Logo(Canvas& c, const Fonts& f)
{
    const Rect r{657, 272, 875, 349};
    Panel(c, f, r);
    const double size = 27;
    const std::string name = "Marvane";
    // The name and the digit are drawn in two colours, so they are measured as two runs and
    // centred as one. The 0.3 spacing must be the same in Width and Draw, or the digit would not
    // follow directly after the name.
    const double width = f.bold.Width(name, size, 0.3) + f.bold.Width("1", size);
    const double x = r.CentreX() - width / 2, baseline = r.top + 42;
    f.bold.Draw(c, name, size, x, baseline, Rgb(226, 232, 238), 0.3);
    f.bold.Draw(c, "1", size, x + f.bold.Width(name, size, 0.3), baseline, kAccent);
    Caption(c, f, "POLYPHONIC SYNTHESIZER", r.CentreX(), r.top + 58, 7.5, kDim);
}

void MasterTab(Canvas& c, const Fonts& f)
{
    // This origin must stay equal to kTabX and kTabY, which place the pages over this panel.
    const View v(c, f, 274, 153);
    v.Panel(0, 0, 355, 182);
    // Program name, the two stepping buttons and the four status lines share one window.
    v.Lcd(90, 6, 348, 47);
    const Rect preset = v.At(10, 29, 88, 45);
    c.FillRoundRect(preset.Inset(-0.5), 2.5, Rgb(0, 0, 0, 170));
    c.FillRoundRect(preset, 2, VerticalGradient(preset.top, Rgb(84, 88, 98), preset.bottom, Rgb(44, 46, 53)));
    // The word is moved 5 pixels to the left to make room for the small downward arrow at the
    // button's right end.
    DrawCaption(c, f.bold, "PRESETS", 7.5, preset.Moved(-5, 0.5), kCaption, Align::Centre, 0.5);
    const double ax = preset.right - 10, ay = preset.CentreY() + 0.5;
    c.FillPolygon({{ax - 3, ay - 1.8}, {ax + 3, ay - 1.8}, {ax, ay + 1.8}}, kCaption);
    // The pages are drawn over this area, each with the same flat colour.
    const Rect area = v.At(100, 48, 350, 180);
    // Every rectangle in kPageRects lies inside this area: together they span 102 to 339 across
    // and 51 to 179 down. A page moved outside it would pick up the surrounding panel in its
    // background.
    c.FillRoundRect(area.Inset(-1), 3, Rgb(0, 0, 0, 150));
    c.FillRoundRect(area, 2, kPageArea);
}

void EnvelopeSketch(Canvas& c, const Rect& r)
{
    // The line rises over the first quarter, stays level up to 55 per cent and falls to the right
    // corner. For the 40 by 40 rectangle used below, the corners fall at 0, 10, 22 and 40 pixels
    // across. The rectangle is in canvas coordinates, so the caller converts it with At.
    c.StrokePolyline({{r.left, r.bottom},
                      {r.left + r.Width() * 0.25, r.top},
                      {r.left + r.Width() * 0.55, r.top},
                      {r.right, r.bottom}},
                     1.2, WithAlpha(kDim, 150));
}

void Modulation(Canvas& c, const Fonts& f)
{
    const View v(c, f, 30, 353);
    // The eight amount rows: a bipolar knob and its destination's window.
    const auto amounts = [&](double knobX, double menuX, double y)
    {
        v.Knob(knobX, y, 18, true);
        v.MenuWindow(menuX, y + 1, menuX + 80, y + 15);
    };
    v.Panel(2, 2, 140, 150, "MOD ENV 1");
    static const char* const kStages[] = {"A", "D", "S", "R"};
    for (int i = 0; i < 4; ++i)
    {
        v.Slider(24 + 26 * i, 30);
        v.Caption(kStages[i], 37 + 26 * i, 23);
    }
    amounts(18, 46, 105);
    amounts(18, 46, 130);

    v.Panel(143, 2, 281, 150, "MOD ENV 2");
    v.Slider(168, 30);
    v.Slider(246, 30);
    v.Caption("A", 181, 23);
    v.Caption("R", 259, 23);
    EnvelopeSketch(c, v.At(200, 46, 240, 86));
    amounts(159, 187, 105);
    amounts(159, 187, 130);

    for (int lfo = 0; lfo < 2; ++lfo)
    {
        const double dx = 141 * lfo;
        // Only the left edge follows dx; the right edges are given outright because the second
        // panel is two pixels wider than the first.
        v.Panel(284 + dx, 2, lfo == 0 ? 422 : 565, 150, lfo == 0 ? "LFO 1" : "LFO 2");
        v.CaptionRight("WAVE", 315 + dx, 29);
        v.CaptionRight("FREE", 386 + dx, 28);
        amounts(300 + dx, 328 + dx, 105);
        amounts(300 + dx, 328 + dx, 130);
    }
    // The first three knobs belong to LFO 1 and the last two to LFO 2, whose positions are not
    // simply the first's moved by 141. The two OFFSET knobs are bipolar; comparing doubles exactly
    // works because these are the same whole-number literals.
    for (const double x : {294.0, 338.0, 382.0, 437.0, 525.0})
        v.Knob(x, 51, 31, x == 382 || x == 525);
    v.KnobCaption("RATE", 294, 51, 31, 10);
    v.KnobCaption("GAIN", 338, 51, 31, 10);
    v.KnobCaption("OFFSET", 382, 51, 31, 10);
    v.KnobCaption("RATE", 437, 51, 31, 10);
    v.KnobCaption("OFFSET", 525, 51, 31, 10);

    v.Panel(568, 2, 845, 150);
    const Rect divider = v.At(711, 8, 712, 144);
    c.FillRect(divider, Rgb(0, 0, 0, 110));
    for (int slot = 0; slot < 2; ++slot)
    {
        const double dx = 142 * slot;
        v.Title(slot == 0 ? "MOD SLOT 1" : "MOD SLOT 2", 574 + dx, 9.5);
        for (int half = 0; half < 2; ++half)
        {
            // The second half repeats the first 67 pixels lower, which puts its amount rows at 105
            // and 130, level with those of the envelope and LFO panels.
            const double dy = 67 * half;
            v.CaptionRight(half == 0 ? "SRC A" : "SRC B", 614 + dx, 26 + dy);
            v.MenuWindow(617 + dx, 19 + dy, 697 + dx, 33 + dy);
            amounts(581 + dx, 610 + dx, 38 + dy);
            amounts(581 + dx, 610 + dx, 63 + dy);
        }
        const Rect split = v.At(576 + dx, 83.5, 704 + dx, 84.5);
        c.FillRect(split, Rgb(0, 0, 0, 90));
    }
}

void PitchBend(Canvas& c, const Fonts& f)
{
    const View v(c, f, 30, 503);
    v.Panel(1, 2, 100.5, 82);
    v.Caption("BEND", 18, 22);
    v.Caption("RANGE", 18, 32);
}

void KeyBed(Canvas& c)
{
    const Rect bed{129, 504.5, 788, 587.5};
    // Painted from the back forwards: a dark rim one pixel larger, the bed itself, then the red
    // strip along its top.
    c.FillRoundRect(bed.Inset(-1), 4, Rgb(0, 0, 0, 150));
    c.FillRoundRect(bed, 3, Rgb(8, 8, 10));
    c.FillRect({131, 505, 786, 507}, Rgb(112, 30, 38));
}

void Portamento(Canvas& c, const Fonts& f)
{
    const View v(c, f, 798, 503);
    v.Panel(1, 2, 78, 82);
    v.CaptionRight("LEGATO", 43, 14);
    v.Caption("PORTA", 25.5, 29.5);
    v.Knob(10, 37, 31);
    v.KnobCaption("TIME", 10, 37, 31, 9);
    v.Caption("NORM", 62, 32);
    v.Caption("SLIDE", 62, 76);
}

// --- pages of the central display, in its coordinates ----------------------------------------

struct PageRect
{
    // Edges relative to the central display's corner; kTabX and kTabY must be added to reach the
    // canvas.
    double left, top, right, bottom;
};

// Where the central display puts each page, in its own coordinates.
constexpr PageRect kPageRects[] = {
    {103, 55, 333, 169}, {143, 69, 281, 165}, {102, 51, 332, 177}, {112, 53, 327, 173}, {109, 64, 339, 164},
    {103, 53, 339, 173}, {126, 54, 321, 179}, {110, 77, 332, 147}, {125, 53, 317, 176},
};
constexpr double kTabX = 274, kTabY = 153;

// The page pictures' own sizes (the about page is three rows shorter than its place).
constexpr int kPageSizes[][2] = {{230, 114}, {138, 96},  {230, 126}, {215, 120}, {230, 100},
                                 {236, 120}, {195, 125}, {222, 70},  {192, 120}};

// Effect knobs (41 x 41) in a row, with their captions underneath.
void KnobRow(const View& v, std::initializer_list<std::pair<double, const char*>> knobs, double y,
             double gap = 8)
{
    for (const auto& [x, caption] : knobs)
    {
        // No bipolar flag is passed, so every scale drawn through this helper is of the ordinary
        // kind.
        v.Knob(x, y, 41);
        v.KnobCaption(caption, x, y, 41, gap);
    }
}

void DrawPage(const View& v, Page page)
{
    // Positions here count from the page's own top left corner. Shapes sent straight to the canvas
    // and captions aligned to the right are not held inside the clip, so their numbers must
    // respect the margin themselves.
    switch (page)
    {
    case Page::Arpeggiator:
        v.CaptionRight("MODE", 43, 11);
        v.CaptionRight("VELO", 43, 34);
        v.MenuWindow(46, 4, 126, 18);
        v.MenuWindow(46, 27, 126, 41);
        KnobRow(v, {{136, "TIME"}, {186, "GATE"}}, 6, 6);
        v.CaptionRight("OCT", 41, 59);
        v.CaptionRight("WRAP", 100, 59);
        v.CaptionRight("STEPS", 165, 69.5);
        v.CaptionRight("HOLD", 56, 81.5);
        v.CaptionRight("TRANSP", 56, 94);
        v.CaptionRight("VELO", 56, 106);
        // Nine lines enclose eight columns 21 pixels apart. The first starts at x 59 and the last
        // at 227, which still fits the page's width of 230.
        for (int i = 0; i <= 8; ++i)
        {
            const Rect line = v.At(58 + 21 * i + 1, 76, 58 + 21 * i + 2, 112);
            v.canvas().FillRect(line, Rgb(70, 76, 88, 160));
        }
        break;
    case Page::Distortion:
        v.CaptionRight("TYPE", 34, 9);
        v.MenuWindow(37, 2, 117, 16);
        KnobRow(v, {{21, "AMOUNT"}, {89, "DRY/WET"}}, 34);
        break;
    case Page::Phaser:
        KnobRow(v, {{10, "CENTER"}, {67, "SPREAD"}, {124, "L/R OFFSET"}, {181, "WIDTH"}}, 8);
        KnobRow(v, {{10, "LFO RATE"}, {67, "LFO GAIN"}, {124, "FEEDBACK"}, {181, "DRY/WET"}}, 67);
        break;
    case Page::Chorus:
        KnobRow(v, {{0, "DELAY"}, {57, "RATE"}, {114, "DEPTH"}}, 6);
        KnobRow(v, {{0, "FEEDBACK"}, {87, "WIDTH"}, {171, "DRY/WET"}}, 65);
        v.Caption("DUAL", 194, 38);
        break;
    case Page::Equaliser:
        v.CaptionRight("MODE", 66, 15.5);
        KnobRow(v, {{2, "BASS"}, {59, "BASS FREQ"}, {116, "TREBLE"}, {173, "TREB FREQ"}}, 38);
        break;
    case Page::Delay:
        KnobRow(v, {{0, "TIME L"}, {48, "TIME R"}, {96, "LOW CUT"}, {144, "HIGH CUT"}}, 6);
        KnobRow(v, {{0, "SMEAR"}, {48, "SPREAD"}, {96, "FEEDBACK"}, {144, "WIDTH"}, {192, "DRY/WET"}}, 65);
        // The page is 236 wide, so a right end of 235 is the furthest that leaves the one-pixel
        // margin free.
        v.CaptionRight("PING-PONG", 235, 42);
        break;
    case Page::Reverb:
        KnobRow(v, {{37, "PREDELAY"}, {108, "DAMP"}}, 7);
        KnobRow(v, {{3, "SIZE"}, {73, "WIDTH"}, {145, "DRY/WET"}}, 64);
        break;
    case Page::Compressor:
        KnobRow(v, {{1, "RATIO"}, {58, "THRESHOLD"}, {115, "ATTACK"}, {172, "RELEASE"}}, 8);
        break;
    case Page::About:
    {
        // This page draws on the canvas directly, past the view's clamping; its lines are centred
        // in the 192 by 120 picture and must be short enough to fit.
        Canvas& c = v.canvas();
        const Fonts& f = v.fonts();
        const Rect r = v.At(0, 0, 192, 120);
        const double size = 24;
        const double width = f.bold.Width("Marvane", size, 0.3) + f.bold.Width("1", size);
        const double x = r.CentreX() - width / 2;
        f.bold.Draw(c, "Marvane", size, x, r.top + 38, Rgb(226, 232, 238), 0.3);
        f.bold.Draw(c, "1", size, x + f.bold.Width("Marvane", size, 0.3), r.top + 38, kAccent);
        Caption(c, f, "POLYPHONIC SYNTHESIZER", r.CentreX(), r.top + 54, 7.5, kCaption);
        // The escapes are the UTF-8 bytes of a middle dot. The spaces after them also end the
        // escape: a letter from a to f or a digit placed there would be read as part of it.
        Caption(c, f, "two parts  \xC2\xB7  four oscillators  \xC2\xB7  seven effects", r.CentreX(),
                r.top + 70, 7, kDim);
        Caption(c, f, "VST 2.4 FOR LINUX", r.CentreX(), r.top + 84, 7, kDim);
        break;
    }
    }
}

} // namespace

Canvas Face(const Fonts& f, Part part)
{
    Canvas c(kWidth, kHeight);
    Chassis(c);
    TopBar(c, f);
    Mixer(c, f);
    Logo(c, f);
    MasterTab(c, f);
    FilterControl(c, f);
    // Only this call and the next depend on the part, so a control that differs between A and B
    // has to be drawn in one of them.
    OscillatorPart(c, f, part);
    FilterPart(c, f, part);
    Modulation(c, f);
    PitchBend(c, f);
    KeyBed(c);
    Portamento(c, f);
    // Uses the same colour as the foot of the chassis gradient, and comes after all the drawing.
    c.Flatten(Rgb(17, 18, 22));
    return c;
}

Canvas PageBackground(const Fonts& f, const Canvas& face, Page page)
{
    // The page's enum value indexes both tables, so a page added or moved in the enum needs the
    // same change in each of them.
    const PageRect& at = kPageRects[static_cast<int>(page)];
    const int* size = kPageSizes[static_cast<int>(page)];
    // Width and height come from the picture's own size, not from the place's right and bottom
    // edges. The about page therefore covers x 399 to 591 and y 206 to 326, although its place
    // reaches down to 329.
    const Rect clip{kTabX + at.left, kTabY + at.top, kTabX + at.left + size[0], kTabY + at.top + size[1]};
    // The face is const and serves as the base for any page, so the drawing goes onto a copy.
    Canvas drawn = face;
    DrawPage(View(drawn, f, clip.left, clip.top, &clip), page);
    // The offsets and sizes are all whole numbers, so the casts to int drop nothing.
    return Crop(drawn, static_cast<int>(clip.left), static_cast<int>(clip.top), static_cast<int>(clip.right),
                static_cast<int>(clip.bottom));
}

} // namespace synth
} // namespace pictures
