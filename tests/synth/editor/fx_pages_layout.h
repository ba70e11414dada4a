#pragma once
// The arpeggiator page with its step grids, the seven effect pages, the mixer, the wheels and the
// portamento panel as the layout gives them, written out on their own for the tests; and a
// comparison of a drawn panel with it: every control's picture for its value at its rectangle,
// the panel's own picture (or the editor's background where it has none, or is clear) elsewhere.

#include "sdk/vstgui/geometry.h"
#include "synth/resources/synth_pictures.h"
#include "tests/support/png_image.h"
#include "tests/synth/editor/osc_panel_layout.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace fxlayout
{

enum Kind
{
    kKnob,
    kSwitch,
    kSlider,
    kButton,
    kMenu,
};

struct Control
{
    Kind kind;
    VSTGUI::CRect rect; // in the panel; for menus and sliders as laid out, else the picture's place
    int32_t picture;    // the slider's handle; 0 for a menu
    int32_t tag;
    int32_t frames;
    float defaultValue = 0.5f;
    bool doubleClick = false;
    bool returnToDefault = false;
    float dragPixels = 210.0f;
    int32_t stepped = 0;
    bool mouse = true;
    float initial = 0.0f;
    int32_t splitMode = 0;
    std::vector<std::string> entries = {};

    Control doubleClickSets(float value) const
    {
        Control c = *this;
        c.defaultValue = value;
        c.doubleClick = true;
        return c;
    }
    Control selector(float pixels) const
    {
        Control c = *this;
        c.dragPixels = pixels;
        c.stepped = 1;
        return c;
    }
    Control display() const
    {
        Control c = *this;
        c.mouse = false;
        return c;
    }
};

// A 41 x 41 effect knob at (x, y) unless another picture is named.
inline Control Knob(int x, int y, int32_t tag, int32_t picture = 10040, int w = 41, int h = 41,
                    int32_t frames = 63)
{
    return Control{kKnob, VSTGUI::CRect(x, y, x + w, y + h), picture, tag, frames};
}
inline Control Switch(int x, int y, int w, int h, int32_t picture, int32_t tag)
{
    return Control{kSwitch, VSTGUI::CRect(x, y, x + w, y + h), picture, tag, 2};
}
inline Control Button(int x, int y, int32_t picture, int32_t tag)
{
    return Control{kButton, VSTGUI::CRect(x, y, x + 13, y + 13), picture, tag, 2};
}
inline Control Slider(int x, int32_t tag)
{
    return Control{kSlider, VSTGUI::CRect(x, 43, x + 26, 122), 10004, tag, 1};
}
inline Control Menu(const VSTGUI::CRect& rect, int32_t tag, std::vector<std::string> entries)
{
    Control c{kMenu, rect, 0, tag, 1};
    c.entries = std::move(entries);
    return c;
}

enum PanelId
{
    kArp,
    kSteps1,
    kSteps2,
    kDistortion,
    kPhaser,
    kChorus,
    kEQ,
    kDelay,
    kReverb,
    kCompressor,
    kMixer,
    kPitchBend,
    kPorta,
    kPanelCount,
};

struct Panel
{
    PanelId id;
    const char* name;
    VSTGUI::CRect rect; // in the editor's frame
    int32_t background; // 0: none of its own
    int32_t page;       // the central display's page, -1 for none
    std::vector<Control> controls;
    // Where the panel lies in its picture: a step grid shows the arpeggiator page's through it.
    int backgroundX = 0, backgroundY = 0;
};

// The central display's place in the frame.
constexpr int kTabsLeft = 274, kTabsTop = 153;

inline std::vector<Control> StepGrid(int32_t hold, int32_t transpose, int32_t velocity)
{
    std::vector<Control> grid;
    for (int i = 0; i < 8; ++i)
        grid.push_back(Switch(2 + 21 * i, 2, 20, 11, 10053, hold + i));
    for (int i = 0; i < 8; ++i)
        grid.push_back(Knob(3 + 21 * i, 14, transpose + i, 10054, 19, 12, 49).doubleClickSets(0.5f));
    for (int i = 0; i < 8; ++i)
        grid.push_back(Knob(3 + 21 * i, 26, velocity + i, 10055, 19, 12, 128).doubleClickSets(0.78125f));
    return grid;
}

inline VSTGUI::CRect InTabs(int left, int top, int right, int bottom)
{
    return VSTGUI::CRect(kTabsLeft + left, kTabsTop + top, kTabsLeft + right, kTabsTop + bottom);
}

// In the order each panel creates its controls.
inline const std::vector<Panel>& Panels()
{
    static const std::vector<Panel> panels = []
    {
        Control wheel = Knob(42, 5, 137, 10049, 29, 75, 63);
        wheel.returnToDefault = true;
        wheel.initial = 0.5f;
        Control pageSwitch = Switch(168, 63, 26, 13, 10052, 1006);
        pageSwitch.splitMode = 1;
        return std::vector<Panel>{
            {kArp,
             "arpeggiator",
             InTabs(103, 55, 333, 169),
             10032,
             0,
             {Knob(136, 6, 11), Knob(186, 6, 8).doubleClickSets(0.5f),
              Knob(44, 47, 10, 10050, 32, 24, 4).selector(70.0f),
              Knob(102, 47, 13, 10051, 32, 24, 17).selector(210.0f),
              Menu(VSTGUI::CRect(46, 4, 126, 18), 9,
                   {"Up", "Down", "Up/Down", "Up/Down2", "Down/Up", "Down/Up2", "Random", "Ordered", "Step",
                    "Chord"}),
              Menu(VSTGUI::CRect(46, 27, 126, 41), 12, {"Key", "Hold", "Step", "Step+Key", "Step+Hold"}),
              pageSwitch, Button(205, 63, 10056, 1031), Button(217, 63, 10057, 1032)}},
            {kSteps1, "steps 1 to 8", InTabs(103 + 58, 55 + 74, 103 + 228, 55 + 112), 10032, 0,
             StepGrid(149, 165, 181), 58, 74},
            {kSteps2, "steps 9 to 16", InTabs(103 + 58, 55 + 74, 103 + 228, 55 + 112), 10032, 0,
             StepGrid(157, 173, 189), 58, 74},
            {kDistortion,
             "distortion",
             InTabs(143, 69, 281, 165),
             10033,
             1,
             {Knob(21, 34, 35), Knob(89, 34, 36),
              Menu(VSTGUI::CRect(37, 2, 117, 16), 37,
                   {"OverDrive", "FoldBack", "Clip", "Decimate", "BitCrush"})}},
            {kPhaser,
             "phaser",
             InTabs(102, 51, 332, 177),
             10034,
             2,
             {Knob(10, 8, 129), Knob(67, 8, 135), Knob(124, 8, 134).doubleClickSets(0.5f), Knob(181, 8, 136),
              Knob(10, 67, 133), Knob(67, 67, 132), Knob(124, 67, 131), Knob(181, 67, 130)}},
            {kChorus,
             "chorus",
             InTabs(112, 53, 327, 173),
             10035,
             3,
             {Knob(0, 6, 14), Knob(57, 6, 19), Knob(114, 6, 15), Knob(0, 65, 17), Knob(87, 65, 20),
              Knob(171, 65, 16), Switch(185, 13, 18, 18, 10031, 18)}},
            {kEQ,
             "EQ",
             InTabs(109, 64, 339, 164),
             10036,
             4,
             {Knob(2, 38, 38), Knob(59, 38, 39), Knob(116, 38, 40), Knob(173, 38, 41),
              Switch(70, 5, 84, 21, 10073, 242)}},
            {kDelay,
             "delay",
             InTabs(103, 53, 339, 173),
             10037,
             5,
             {Knob(0, 6, 32), Knob(48, 6, 33), Knob(96, 6, 28), Knob(144, 6, 27), Knob(0, 65, 30),
              Knob(48, 65, 31), Knob(96, 65, 26), Knob(144, 65, 34), Knob(192, 65, 25),
              Switch(206, 17, 18, 18, 10031, 29)}},
            {kReverb,
             "reverb",
             InTabs(126, 54, 321, 179),
             10038,
             6,
             {Knob(37, 7, 144), Knob(108, 7, 142), Knob(3, 64, 145), Knob(73, 64, 146), Knob(145, 64, 143)}},
            {kCompressor,
             "compressor",
             InTabs(110, 77, 332, 147),
             10039,
             7,
             {Knob(1, 8, 22), Knob(58, 8, 24), Knob(115, 8, 21), Knob(172, 8, 23)}},
            {kMixer,
             "mixer",
             VSTGUI::CRect(655, 135, 877, 269),
             0,
             -1,
             {Knob(149, 21, 1001, 10022, 30, 113, 11), Knob(188, 21, 1002, 10022, 30, 113, 11).display(),
              Slider(25, 69), Slider(53, 70), Slider(109, 68)}},
            {kPitchBend,
             "pitch-bend",
             VSTGUI::CRect(30, 503, 130, 586),
             0,
             -1,
             {Knob(1, 41, 138, 10048, 34, 22, 24).selector(210.0f), wheel,
              Knob(71, 5, 79, 10049, 29, 75, 63)}},
            {kPorta,
             "portamento",
             VSTGUI::CRect(798, 503, 877, 586),
             0,
             -1,
             {Knob(10, 37, 141, 10009, 31, 31, 63), Switch(45, 0, 30, 26, 10007, 80),
              Switch(50, 37, 24, 32, 10013, 140)}},
        };
    }();
    return panels;
}

inline const Panel& PanelOf(PanelId id)
{
    return Panels()[static_cast<size_t>(id)];
}

// What lies over a panel's place in the editor besides its own controls: the step grid over the
// arpeggiator page, the page's switch and buttons over the grid's top edge.
inline std::vector<VSTGUI::CRect> LaidOver(PanelId id)
{
    std::vector<VSTGUI::CRect> over;
    const Panel& arp = PanelOf(kArp);
    if (id == kArp)
        over.push_back(PanelOf(kSteps1).rect);
    else if (id == kSteps1 || id == kSteps2)
        for (const Control& control : arp.controls)
        {
            VSTGUI::CRect rect = control.rect;
            rect.offset(arp.rect.left, arp.rect.top);
            over.push_back(rect);
        }
    return over;
}

// The picture a control shows for value, as on the oscillator panels.
inline int32_t FrameFor(const Control& control, float value)
{
    if (control.kind == kSwitch)
        return value >= 0.5f ? 1 : 0;
    return control.kind == kKnob ? osclayout::KnobFrame(control.frames, value) : 0;
}

using osclayout::Picture;
using osclayout::RgbOf;

// Compares a drawn panel with the layout: shown(x, y) is the drawn 0xRRGGBB at (x, y) of the
// frame, valueOf(tag) the value each control shows. Every opaque pixel of a control's picture
// for its value must be shown at its place (a slider's handle where its value puts it); beside
// the controls, the panel's own picture where it is opaque, the editor's background where the
// panel has no picture or its picture is clear. Menus (their text) and the rectangles in skip
// (in the frame: what other views lay over the panel) are not compared. Returns what differs
// first; empty when all is as laid out.
inline std::string PanelDifference(const Panel& panel, const std::function<uint32_t(int, int)>& shown,
                                   const std::function<float(int32_t)>& valueOf,
                                   const std::vector<VSTGUI::CRect>& skip = {})
{
    static const testsupport::PngImage main = Picture(10001);
    static std::map<int32_t, testsupport::PngImage> pictures;
    const auto pictureOf = [](int32_t id) -> const testsupport::PngImage&
    {
        testsupport::PngImage& picture = pictures[id];
        if (!picture.ok)
            picture = Picture(id);
        return picture;
    };
    const int width = panel.rect.getWidth(), height = panel.rect.getHeight();
    const auto skipped = [&](int fx, int fy)
    {
        for (const VSTGUI::CRect& r : skip)
            if (fx >= r.left && fx < r.right && fy >= r.top && fy < r.bottom)
                return true;
        return false;
    };
    std::vector<bool> covered(static_cast<size_t>(width * height), false);
    const auto cover = [&](const VSTGUI::CRect& r)
    {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (x >= 0 && y >= 0 && x < width && y < height)
                    covered[static_cast<size_t>(y * width + x)] = true;
    };
    int opaqueShown = 0;
    for (const Control& control : panel.controls)
    {
        if (control.kind == kMenu)
        {
            cover(control.rect);
            continue;
        }
        const float value = valueOf(control.tag);
        const testsupport::PngImage& picture = pictureOf(control.picture);
        VSTGUI::CRect at = control.rect;
        if (control.kind == kSlider)
        {
            const int down = static_cast<int>(58.0f * (1.0f - value));
            at = VSTGUI::CRect(at.left, at.top + down, at.left + 26, at.top + down + 20);
        }
        const int frameHeight = picture.height / control.frames;
        if (picture.width != at.getWidth() || frameHeight != at.getHeight())
            return "the picture of tag " + std::to_string(control.tag) + " does not fit its rectangle";
        cover(at);
        const int top = FrameFor(control, value) * frameHeight;
        for (int y = 0; y < at.getHeight(); ++y)
            for (int x = 0; x < at.getWidth(); ++x)
            {
                const uint8_t* p = picture.At(x, top + y);
                const int fx = panel.rect.left + at.left + x, fy = panel.rect.top + at.top + y;
                if (p[3] != 255 || skipped(fx, fy))
                    continue;
                ++opaqueShown;
                if (shown(fx, fy) != RgbOf(p))
                    return "tag " + std::to_string(control.tag) + " at (" + std::to_string(fx) + ", " +
                           std::to_string(fy) + ")";
            }
    }
    if (opaqueShown == 0 && !panel.controls.empty())
        return "no control shown";
    const testsupport::PngImage* own = panel.background != 0 ? &pictureOf(panel.background) : nullptr;
    if (own != nullptr &&
        (own->width < panel.backgroundX + width || own->height < panel.backgroundY + height))
        return "the panel's picture does not fit its rectangle";
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const int fx = panel.rect.left + x, fy = panel.rect.top + y;
            if (covered[static_cast<size_t>(y * width + x)] || skipped(fx, fy))
                continue;
            const uint8_t* p =
                own != nullptr ? own->At(panel.backgroundX + x, panel.backgroundY + y) : nullptr;
            uint32_t expected = 0;
            if (p != nullptr && p[3] == 255)
                expected = RgbOf(p);
            else if (p == nullptr || p[3] == 0)
                expected = RgbOf(main.At(fx, fy));
            else
                continue; // blended
            if (shown(fx, fy) != expected)
                return std::string(own != nullptr ? "the page's picture" : "the background") + " at (" +
                       std::to_string(fx) + ", " + std::to_string(fy) + ")";
        }
    return std::string();
}

} // namespace fxlayout
