#pragma once
// The editor's pictures, drawn at build time by tools/picture_generator and embedded as the
// "resource" archive that the editor loads its shared bitmaps from, by name.

#include <cstddef>
#include <cstdint>

namespace Tovrik
{

extern const uint8_t kEditorBitmapArchive[];
extern const size_t kEditorBitmapArchiveSize;

// One picture of the archive: its entry name, its whole size and how many frames of equal
// height are stacked in it, top first.
struct EditorBitmapSpec
{
    const char* name;
    int32_t width;
    int32_t height;
    int32_t frames;
};

// Sizes follow the control layout: the knobs' frames are square (128 of them), the link button's
// frame placed at (224, 300) covers its sensitive area (233, 316)-(299, 344), the filter-mode
// switch sits at (262, 370) between the resonance knobs, and the three preset arrows, laid side by
// side from x 203, end before x 241.
constexpr EditorBitmapSpec kEditorBitmaps[] = {
    {"Background.png", 534, 488, 1},       // the whole window
    {"dial87px.png", 87, 11136, 128},      // 87 x 87 frames
    {"dial54px_small.png", 54, 6912, 128}, // 54 x 54 frames
    {"ledOn.png", 12, 12, 1},              // the slope selectors' entries step 15 pixels
    {"ledOff.png", 12, 12, 1},
    {"linkBtn.png", 76, 90, 2},       // 76 x 45 frames
    {"HorizontalDip.png", 40, 40, 2}, // 40 x 20 frames
    {"ArrowDownBig.png", 12, 36, 2},  // 12 x 18 frames
    {"ArrowLeftBig.png", 12, 36, 2},
    {"ArrowRightBig.png", 12, 36, 2},
};

} // namespace Tovrik
