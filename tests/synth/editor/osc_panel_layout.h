#pragma once
// The oscillator panels of both parts as the layout gives them, written out on their own for the
// tests, and a comparison of a drawn panel with it: every control's picture for its value at its
// rectangle, the panel's background everywhere else.

#include "sdk/vstgui/geometry.h"
#include "synth/resources/synth_pictures.h"
#include "tests/support/png_image.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace osclayout
{

enum Kind
{
    kKnob,
    kSwitch,
    kSlider,
    kButton,
};

// The settings words of the layout.
enum Look
{
    kPlain,          // "–"
    kCentre,         // centre default
    kCentreSelector, // centre default, selector
    kSelector,
    kToggle,
    kEnvelope,
    kPush,
};

struct Control
{
    Kind kind;
    VSTGUI::CRect rect; // in the panel
    int32_t picture;    // the slider's handle
    int32_t tagA;
    int32_t tagB;
    Look look;
    int32_t frames; // of the picture (the slider's handle: 1)
};

// In creation order.
inline constexpr Control kControls[] = {
    {kSwitch, {85, 74, 115, 100}, 10007, 83, 107, kToggle, 2},
    {kSwitch, {302, 74, 332, 100}, 10007, 88, 112, kToggle, 2},
    {kSwitch, {591, 74, 621, 100}, 10007, 95, 119, kToggle, 2},
    {kSwitch, {808, 74, 838, 100}, 10007, 100, 124, kToggle, 2},
    {kKnob, {103, 27, 134, 58}, 10009, 91, 115, kPlain, 63},
    {kKnob, {148, 27, 179, 58}, 10009, 87, 111, kCentre, 63},
    {kKnob, {193, 27, 224, 58}, 10009, 81, 105, kPlain, 63},
    {kKnob, {238, 27, 269, 58}, 10009, 89, 113, kCentre, 63},
    {kKnob, {283, 27, 314, 58}, 10009, 86, 110, kCentre, 63},
    {kKnob, {609, 27, 640, 58}, 10009, 103, 127, kPlain, 63},
    {kKnob, {654, 27, 685, 58}, 10009, 99, 123, kCentre, 63},
    {kKnob, {699, 27, 730, 58}, 10009, 93, 117, kPlain, 63},
    {kKnob, {744, 27, 775, 58}, 10009, 101, 125, kCentre, 63},
    {kKnob, {789, 27, 820, 58}, 10009, 98, 122, kCentre, 63},
    {kKnob, {37, 75, 55, 93}, 10002, 82, 106, kCentre, 63},
    {kKnob, {543, 75, 561, 93}, 10002, 94, 118, kCentre, 63},
    {kKnob, {48, 45, 82, 67}, 10005, 84, 108, kCentreSelector, 15},
    {kKnob, {554, 45, 588, 67}, 10005, 96, 120, kCentreSelector, 15},
    {kKnob, {48, 26, 82, 48}, 10006, 85, 109, kCentreSelector, 7},
    {kKnob, {554, 26, 588, 48}, 10006, 97, 121, kCentreSelector, 7},
    {kKnob, {147, 78, 184, 98}, 10008, 92, 116, kSelector, 8},
    {kKnob, {653, 78, 690, 98}, 10008, 104, 128, kSelector, 8},
    {kKnob, {225, 76, 259, 98}, 10010, 90, 114, kSelector, 9},
    {kKnob, {731, 76, 765, 98}, 10010, 102, 126, kSelector, 9},
    {kSlider, {373, 29, 399, 108}, 10004, 0, 4, kEnvelope, 1},
    {kSlider, {399, 29, 425, 108}, 10004, 1, 5, kEnvelope, 1},
    {kSlider, {425, 29, 451, 108}, 10004, 3, 7, kEnvelope, 1},
    {kSlider, {451, 29, 477, 108}, 10004, 2, 6, kEnvelope, 1},
    {kButton, {308, 4, 319, 14}, 10058, 1015, 1017, kPush, 2},
    {kButton, {469, 4, 480, 14}, 10058, 1023, 1024, kPush, 2},
    {kButton, {817, 4, 828, 14}, 10058, 1016, 1018, kPush, 2},
    {kButton, {320, 4, 331, 14}, 10059, 1019, 1021, kPush, 2},
    {kButton, {481, 4, 492, 14}, 10059, 1027, 1028, kPush, 2},
    {kButton, {829, 4, 840, 14}, 10059, 1020, 1022, kPush, 2},
};

constexpr VSTGUI::CRect kPanel(30, 31, 877, 139); // in the frame
constexpr int32_t kSliderTravel = 58;

inline int32_t TagOf(const Control& control, int part)
{
    return part == 0 ? control.tagA : control.tagB;
}

// The frame of a filmstrip knob of frames pictures for value: an equal share of the range each.
inline int32_t KnobFrame(int32_t frames, float value)
{
    const int32_t frame = static_cast<int32_t>(value * static_cast<float>(frames));
    return frame < 0 ? 0 : (frame >= frames ? frames - 1 : frame);
}

// The picture a control shows for value: a knob's share of the range; switches from 0.5 on the
// second; buttons at rest the first.
inline int32_t FrameFor(const Control& control, float value)
{
    if (control.kind == kSwitch)
        return value >= 0.5f ? 1 : 0;
    return control.kind == kKnob ? KnobFrame(control.frames, value) : 0;
}

// Where a control's picture lies in the panel for value (the slider's handle travels from the
// bottom of its track at 0 to the top at 1).
inline VSTGUI::CRect PictureRect(const Control& control, float value)
{
    if (control.kind != kSlider)
        return control.rect;
    const int32_t down = static_cast<int32_t>(static_cast<float>(kSliderTravel) * (1.0f - value));
    return VSTGUI::CRect(control.rect.left, control.rect.top + down, control.rect.left + 26,
                         control.rect.top + down + 20);
}

inline testsupport::PngImage Picture(int32_t id)
{
    const OSVEL::PictureResource resource = OSVEL::FindPictureResource(id);
    return testsupport::DecodePng(resource.data, resource.size);
}

inline uint32_t RgbOf(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
}

// Compares the drawn part panel (0 A, 1 B) with the layout: shown(x, y) is the drawn 0xRRGGBB at
// (x, y) of the frame, valueOf(tag) the value each control shows. Each control's opaque pixels
// must be its picture's for the value, and there must be some; every pixel of the panel outside
// the pictures must be the panel's background (part A the main background, part B its own
// picture). Returns what differs first; empty when all is as laid out.
inline std::string PanelDifference(int part, const std::function<uint32_t(int, int)>& shown,
                                   const std::function<float(int32_t)>& valueOf)
{
    static const testsupport::PngImage main = Picture(10001);
    static const testsupport::PngImage partB = Picture(10019);
    static std::map<int32_t, testsupport::PngImage> pictures;
    const VSTGUI::CCoord width = kPanel.getWidth(), height = kPanel.getHeight();
    std::vector<bool> covered(static_cast<size_t>(width * height), false);
    for (const Control& control : kControls)
    {
        const int32_t tag = TagOf(control, part);
        const float value = valueOf(tag);
        testsupport::PngImage& picture = pictures[control.picture];
        if (!picture.ok)
            picture = Picture(control.picture);
        const VSTGUI::CRect at = PictureRect(control, value);
        const int32_t frameHeight = picture.height / control.frames;
        if (picture.width != at.getWidth() || (control.kind != kSlider && frameHeight != at.getHeight()))
            return "the picture of tag " + std::to_string(tag) + " does not fit its rectangle";
        const int32_t top = FrameFor(control, value) * frameHeight;
        int opaque = 0;
        for (int y = 0; y < at.getHeight(); ++y)
            for (int x = 0; x < at.getWidth(); ++x)
            {
                covered[static_cast<size_t>((at.top + y) * width + at.left + x)] = true;
                const uint8_t* p = picture.At(x, top + y);
                if (p[3] != 255)
                    continue;
                ++opaque;
                const int fx = kPanel.left + at.left + x, fy = kPanel.top + at.top + y;
                if (shown(fx, fy) != RgbOf(p))
                    return "tag " + std::to_string(tag) + " at (" + std::to_string(fx) + ", " +
                           std::to_string(fy) + ")";
            }
        if (opaque == 0)
            return "no opaque pixel of tag " + std::to_string(tag);
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            if (covered[static_cast<size_t>(y * width + x)])
                continue;
            const uint8_t* p = part == 0 ? main.At(kPanel.left + x, kPanel.top + y) : partB.At(x, y);
            if (shown(kPanel.left + x, kPanel.top + y) != RgbOf(p))
                return "the background at (" + std::to_string(kPanel.left + x) + ", " +
                       std::to_string(kPanel.top + y) + ")";
        }
    return std::string();
}

} // namespace osclayout
