#pragma once
// The top bar and the modulation panel as the layout gives them, written out on their own for
// the tests, and what a control's picture looks like drawn for its value.

#include "sdk/vstgui/geometry.h"
#include "synth/resources/synth_pictures.h"
#include "tests/support/png_image.h"
#include "tests/synth/editor/osc_panel_layout.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace modlayout
{

using VSTGUI::CCoord;
using VSTGUI::CRect;

constexpr CRect kTopBar(30, 0, 877, 32); // in the frame
constexpr CRect kModPanel(30, 353, 877, 505);
constexpr int32_t kSliderTravel = 58;

enum Kind
{
    kKnob,
    kSwitch,
    kButton,
    kSlider,
    kMenu,
    kLabel,
};

// What a control of the layout is, written from the layout itself.
struct Row
{
    Kind kind;
    CRect rect;
    int32_t picture;
    int32_t tag;
    // Knobs: frames, the double-click default, the travel and the steps.
    int32_t frames = 0;
    bool centre = false;
    float dragPixels = 210.0f;
    int32_t stepped = 0;
    // Menus: entries and entries per column (-1 none); labels: the first text.
    int32_t entries = 0;
    int32_t perColumn = -1;
    const char* text = nullptr;
};

inline Row Knob(CRect rect, int32_t picture, int32_t frames, int32_t tag, bool centre = false,
                float dragPixels = 210.0f, int32_t stepped = 0)
{
    Row row{kKnob, rect, picture, tag};
    row.frames = frames;
    row.centre = centre;
    row.dragPixels = dragPixels;
    row.stepped = stepped;
    return row;
}
inline Row Amount(CCoord x, CCoord y, int32_t tag)
{
    return Knob(CRect(x, y, x + 18, y + 18), 10002, 63, tag, true);
}
inline Row LfoKnob(CCoord x, int32_t tag, bool centre)
{
    return Knob(CRect(x, 51, x + 31, 82), 10009, 63, tag, centre);
}
inline Row Menu(CCoord x, CCoord y, int32_t tag, int32_t entries, int32_t perColumn)
{
    Row row{kMenu, CRect(x, y, x + 80, y + 14), 0, tag};
    row.entries = entries;
    row.perColumn = perColumn;
    return row;
}
inline Row Destination(CCoord x, CCoord y, int32_t tag)
{
    return Menu(x, y, tag, 31, 14);
}
inline Row Label(CRect rect, const char* text)
{
    Row row{kLabel, rect, 0, 0};
    row.text = text;
    return row;
}
inline Row Slider(CCoord x, int32_t tag)
{
    return Row{kSlider, CRect(x, 30, x + 26, 109), 10004, tag};
}

inline const std::vector<Row>& TopBarLayout()
{
    static const std::vector<Row> rows = {
        Knob(CRect(97, 4, 131, 26), 10011, 17, 139, false, 210.0f, 1),
        {kSwitch, CRect(369, 4, 478, 27), 10012, 241},
        {kSwitch, CRect(527, 2, 557, 28), 10007, 147},
        {kSwitch, CRect(613, 2, 643, 28), 10007, 148},
        {kSwitch, CRect(730, 2, 760, 28), 10007, 1000},
        {kButton, CRect(792, 2, 822, 28), 10007, 1008},
        Label(CRect(213, 8, 244, 22), "0  /"),
        Label(CRect(244, 8, 267, 22), "0"),
    };
    return rows;
}

inline const std::vector<Row>& ModLayout()
{
    static const std::vector<Row> rows = {
        Slider(24, 71),
        Slider(50, 72),
        Slider(76, 74),
        Slider(102, 73),
        Slider(168, 75),
        Slider(246, 77),
        {kButton, CRect(110, 4, 121, 14), 10058, 1025},
        {kButton, CRect(251, 4, 262, 14), 10058, 1026},
        {kButton, CRect(122, 4, 133, 14), 10059, 1029},
        {kButton, CRect(263, 4, 274, 14), 10059, 1030},
        Amount(18, 105, 197),
        Amount(18, 130, 198),
        Amount(159, 105, 199),
        Amount(159, 130, 200),
        Amount(300, 105, 201),
        Amount(300, 130, 202),
        Amount(441, 105, 203),
        Amount(441, 130, 204),
        Amount(581, 38, 205),
        Amount(581, 63, 206),
        Amount(723, 38, 211),
        Amount(723, 63, 212),
        Amount(581, 105, 208),
        Amount(581, 130, 209),
        Amount(723, 105, 214),
        Amount(723, 130, 215),
        Destination(46, 106, 225),
        Destination(46, 131, 226),
        Destination(187, 106, 227),
        Destination(187, 131, 228),
        Destination(328, 106, 229),
        Destination(328, 131, 230),
        Destination(469, 106, 231),
        Destination(469, 131, 232),
        Destination(610, 39, 233),
        Destination(610, 64, 234),
        Destination(610, 106, 235),
        Destination(610, 131, 236),
        Destination(752, 39, 237),
        Destination(752, 64, 238),
        Destination(752, 106, 239),
        Destination(752, 131, 240),
        Menu(617, 19, 207, 12, -1),
        Menu(617, 86, 210, 12, -1),
        Menu(759, 19, 213, 12, -1),
        Menu(759, 86, 216, 12, -1),
        {kSwitch, CRect(389, 15, 419, 41), 10007, 58},
        {kSwitch, CRect(529, 15, 559, 41), 10007, 63},
        LfoKnob(294, 61, false),
        LfoKnob(338, 59, false),
        LfoKnob(382, 60, true),
        LfoKnob(437, 66, false),
        LfoKnob(525, 65, true),
        Knob(CRect(318, 19, 355, 39), 10047, 11, 62, false, 120.0f, 1),
        Knob(CRect(459, 19, 496, 39), 10047, 11, 67, false, 120.0f, 1),
    };
    return rows;
}

// The picture a control shows for value: an equal share of the range per frame of a knob;
// switches from 0.5 on the second; buttons at rest, sliders, menus and labels the first.
inline int32_t FrameFor(const Row& row, float value)
{
    if (row.kind == kSwitch)
        return value >= 0.5f ? 1 : 0;
    if (row.kind != kKnob)
        return 0;
    const int32_t frame = static_cast<int32_t>(value * static_cast<float>(row.frames));
    return frame < 0 ? 0 : (frame >= row.frames ? row.frames - 1 : frame);
}

// Where the control's picture lies in its panel for value (a slider's handle travels from the
// bottom of its track at 0 to the top at 1).
inline CRect PictureRect(const Row& row, float value)
{
    if (row.kind != kSlider)
        return row.rect;
    const auto down =
        static_cast<CCoord>(static_cast<int32_t>(static_cast<float>(kSliderTravel) * (1.0f - value)));
    return CRect(row.rect.left, row.rect.top + down, row.rect.left + 26, row.rect.top + down + 20);
}

// Compares the controls with pictures of a panel at panel (in the frame) with what is shown:
// shown(x, y) the drawn 0xRRGGBB at (x, y) of the frame, valueOf(tag) the value each control
// shows. Each control's opaque pixels must be its picture's for the value, and there must be
// some. Returns what differs first; empty when all is as laid out.
inline std::string PicturesDifference(const std::vector<Row>& rows, const CRect& panel,
                                      const std::function<uint32_t(int, int)>& shown,
                                      const std::function<float(int32_t)>& valueOf)
{
    static std::map<int32_t, testsupport::PngImage> pictures;
    for (const Row& row : rows)
    {
        if (row.picture == 0)
            continue;
        testsupport::PngImage& picture = pictures[row.picture];
        if (!picture.ok)
            picture = osclayout::Picture(row.picture);
        const float value = valueOf(row.tag);
        const CRect at = PictureRect(row, value);
        const int32_t frames = row.kind == kKnob ? row.frames : (row.kind == kSlider ? 1 : 2);
        const int32_t frameHeight = picture.height / frames;
        const int32_t top = FrameFor(row, value) * frameHeight;
        int opaque = 0;
        for (int y = 0; y < frameHeight; ++y)
            for (int x = 0; x < picture.width; ++x)
            {
                const uint8_t* p = picture.At(x, top + y);
                if (p[3] != 255)
                    continue;
                ++opaque;
                const int fx = static_cast<int>(panel.left + at.left) + x;
                const int fy = static_cast<int>(panel.top + at.top) + y;
                if (shown(fx, fy) != osclayout::RgbOf(p))
                    return "tag " + std::to_string(row.tag) + " at (" + std::to_string(fx) + ", " +
                           std::to_string(fy) + ")";
            }
        if (opaque == 0)
            return "no opaque pixel of tag " + std::to_string(row.tag);
    }
    return std::string();
}

} // namespace modlayout
