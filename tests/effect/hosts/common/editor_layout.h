#pragma once
// What a host should see of the effect editor's controls: where each one lies in the 534 x 488
// window, and what a knob shows for a value (the frame of its dial picture for that value, over
// the background). Screenshots are compared by regions, with a small tolerance for rounding in
// the blend, never as stored images.

#include "effect/framework/resource_archive.h"
#include "effect/resources/editor_bitmaps.h"
#include "tests/host/common/x11_input.h"
#include "tests/support/png_image.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace editorlayout
{

constexpr int kWidth = 534;
constexpr int kHeight = 488;
constexpr int kKnobFrames = 128;

struct Rect
{
    int left, top, right, bottom;
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

struct Knob
{
    int x, y;
    int index; // the effect's parameter
    bool small;
};

// The eight knobs, large ones (87 pixels) and the small ones inside two of them (54 pixels).
const Knob kKnobs[] = {
    {15, 221, 0, false},  {15, 336, 1, false}, {123, 336, 3, false}, {140, 354, 2, true},
    {318, 336, 7, false}, {335, 354, 6, true}, {426, 336, 5, false}, {426, 221, 9, false},
};

inline Rect KnobRect(const Knob& knob)
{
    const int w = knob.small ? 54 : 87;
    return Rect{knob.x, knob.y, knob.x + w, knob.y + w};
}

// A picture of the editor's archive, decoded.
inline testsupport::PngImage Picture(const char* name)
{
    Tovrik::ResourceArchive archive;
    if (archive.Read(Tovrik::kEditorBitmapArchive, static_cast<int32_t>(Tovrik::kEditorBitmapArchiveSize)) !=
        Tovrik::ResourceArchive::kReadDone)
        return {};
    int32_t size = 0;
    const void* data = archive.Find(name, &size);
    return testsupport::DecodePng(data, static_cast<size_t>(size));
}

// A button of two frames stacked in its picture, at x, y.
inline Rect ButtonRect(int x, int y, const char* picture)
{
    const testsupport::PngImage image = Picture(picture);
    return Rect{x, y, x + image.width, y + image.height / 2};
}

// Everything drawn over or beside the knobs and the background: the value displays, the slope
// selectors, the multi display and its windows' area, the buttons and the preset bar.
inline std::vector<Rect> ControlRects()
{
    std::vector<Rect> rects;
    for (const Knob& knob : kKnobs)
    {
        rects.push_back(KnobRect(knob));
        const int dx = knob.small ? 2 : 19;
        const bool above = !knob.small && (knob.index == 3 || knob.index == 7);
        const int dy = knob.small ? 20 : (above ? -19 : 38);
        rects.push_back(Rect{knob.x + dx, knob.y + dy, knob.x + dx + 50, knob.y + dy + 18});
    }
    rects.push_back(Rect{149, 233, 179, 309});
    rects.push_back(Rect{344, 233, 374, 309});
    rects.push_back(Rect{19, 52, 515, 209});
    rects.push_back(ButtonRect(224, 300, "linkBtn.png"));
    rects.push_back(Rect{233, 316, 299, 344});
    rects.push_back(ButtonRect(262, 370, "HorizontalDip.png"));
    rects.push_back(Rect{47, 11, 241, 33});
    return rects;
}

// Pixels (0xRRGGBB) that differ outside every control; box, when given, receives the rectangle
// around them.
inline size_t DifferencesOutsideControls(const std::vector<uint32_t>& shown,
                                         const std::vector<uint32_t>& background, Rect* box = nullptr)
{
    if (box != nullptr)
        *box = Rect{kWidth, kHeight, 0, 0};
    if (shown.size() != background.size() || shown.size() != static_cast<size_t>(kWidth * kHeight))
        return background.size();
    const std::vector<Rect> controls = ControlRects();
    size_t n = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            bool covered = false;
            for (const Rect& r : controls)
                covered = covered || r.contains(x, y);
            const size_t i = static_cast<size_t>(y) * kWidth + x;
            if (covered || (shown[i] & 0xFFFFFF) == background[i])
                continue;
            ++n;
            if (box != nullptr)
                *box = Rect{std::min(box->left, x), std::min(box->top, y), std::max(box->right, x + 1),
                            std::max(box->bottom, y + 1)};
        }
    return n;
}

// The mean difference per channel between what the knob's square shows and its dial's frame
// over the background, over the pixels no later control covers (its value display, a small
// knob inside it).
inline double KnobFrameError(const std::vector<uint32_t>& shown, const std::vector<uint32_t>& background,
                             const testsupport::PngImage& dial, const Knob& knob, int frame)
{
    const Rect square = KnobRect(knob);
    const int w = square.right - square.left;
    if (!dial.ok || dial.width != w || dial.height < w * kKnobFrames || shown.size() != background.size())
        return 1e9;
    // The knob's own square and the large knob around a small one cover nothing of it.
    std::vector<Rect> covers;
    for (const Rect& r : ControlRects())
    {
        if (!(r.left <= square.left && r.top <= square.top && r.right >= square.right &&
              r.bottom >= square.bottom))
            covers.push_back(r);
    }
    double sum = 0.0;
    size_t count = 0;
    for (int y = 0; y < w; ++y)
        for (int x = 0; x < w; ++x)
        {
            const int sx = square.left + x;
            const int sy = square.top + y;
            bool covered = false;
            for (const Rect& r : covers)
                covered = covered || r.contains(sx, sy);
            if (covered)
                continue;
            const size_t i = static_cast<size_t>(sy) * kWidth + sx;
            const uint8_t* p = dial.At(x, frame * w + y);
            // A small knob shows the large one through its clear parts: only its opaque ones count.
            if (knob.small && p[3] < 255)
                continue;
            const double a = p[3] / 255.0;
            for (int c = 0; c < 3; ++c)
            {
                const int shift = 16 - 8 * c;
                const double bg = (background[i] >> shift) & 0xFF;
                const double want = p[c] * a + bg * (1.0 - a);
                const double got = (shown[i] >> shift) & 0xFF;
                sum += std::fabs(want - got);
            }
            ++count;
        }
    return count > 0 ? sum / (3.0 * static_cast<double>(count)) : 1e9;
}

// The normalised value a test gives knob i, so that each shows a frame of its own exactly.
inline float KnobTestValue(size_t i)
{
    return static_cast<float>(20 + 12 * i) / static_cast<float>(kKnobFrames - 1);
}

inline int KnobTestFrame(size_t i)
{
    return static_cast<int>(20 + 12 * i);
}

// Every knob shows its test value's frame, far closer than the frame of another value; report
// says which does not.
inline bool KnobsShowTheirValues(const std::vector<uint32_t>& shown, const std::vector<uint32_t>& background,
                                 std::string* report)
{
    static const testsupport::PngImage big = Picture("dial87px.png");
    static const testsupport::PngImage small = Picture("dial54px_small.png");
    bool all = true;
    report->clear();
    for (size_t i = 0; i < std::size(kKnobs); ++i)
    {
        const Knob& knob = kKnobs[i];
        const testsupport::PngImage& dial = knob.small ? small : big;
        const double own = KnobFrameError(shown, background, dial, knob, KnobTestFrame(i));
        const double other =
            KnobFrameError(shown, background, dial, knob, (KnobTestFrame(i) + 64) % kKnobFrames);
        if (!(own < 3.0 && other > 3.0 * own + 1.0))
        {
            all = false;
            *report += "knob of parameter " + std::to_string(knob.index) + ": " + std::to_string(own) +
                       " against " + std::to_string(other) + "; ";
        }
    }
    return all;
}

// The number of pixels of r in which two screenshots differ.
inline size_t ChangedInside(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, const Rect& r)
{
    if (a.size() != b.size())
        return 0;
    size_t n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
        {
            const size_t i = static_cast<size_t>(y) * kWidth + x;
            n += (a[i] & 0xFFFFFF) != (b[i] & 0xFFFFFF);
        }
    return n;
}

// The number of pixels of r that differ from the background.
inline size_t DifferencesInside(const std::vector<uint32_t>& shown, const std::vector<uint32_t>& background,
                                const Rect& r)
{
    return ChangedInside(shown, background, r);
}

// Drawn over the background besides the knobs: the slope LEDs, the link and mode buttons, the
// preset name and the preset bar's arrows.
inline std::vector<Rect> OtherControlRects()
{
    return {{149, 233, 179, 309},
            {344, 233, 374, 309},
            ButtonRect(224, 300, "linkBtn.png"),
            ButtonRect(262, 370, "HorizontalDip.png"),
            {47, 11, 201, 33},
            {203, 15, 241, 33}};
}

// True when each of them shows more than 20 pixels of its own; report names the others.
inline bool OtherControlsAreDrawn(const std::vector<uint32_t>& shown, const std::vector<uint32_t>& background,
                                  std::string* report)
{
    bool all = true;
    for (const Rect& r : OtherControlRects())
        if (DifferencesInside(shown, background, r) <= 20u)
        {
            all = false;
            if (report != nullptr)
                *report += "nothing drawn at " + std::to_string(r.left) + ", " + std::to_string(r.top) + "; ";
        }
    return all;
}

// The Envelope window's tab, and the panel it unfolds below it.
constexpr int kEnvelopeTabX = 200;
constexpr int kEnvelopeTabY = 58;
constexpr Rect kEnvelopePanel{70, 64, 266, 184};

// True when the envelope panel covers most of its place: a quarter of its pixels changed is far
// more than a lit tab or a hover could change.
inline bool EnvelopePanelShown(const std::vector<uint32_t>& shown, const std::vector<uint32_t>& closed)
{
    const size_t area = static_cast<size_t>(kEnvelopePanel.right - kEnvelopePanel.left) *
                        static_cast<size_t>(kEnvelopePanel.bottom - kEnvelopePanel.top);
    return ChangedInside(shown, closed, kEnvelopePanel) > area / 4;
}

// A click of the first button at x, y (screen pixels), with the host's time around it.
template <class Wait> void Click(testhost::X11Input& input, int x, int y, Wait wait)
{
    input.moveTo(x, y);
    input.sync();
    wait(50);
    input.press(1);
    input.sync();
    wait(30);
    input.release(1);
    input.sync();
    wait(50);
}

// A drag with the first button from x, y (screen pixels) straight up by distance, in steps of
// 5 pixels, each followed by the host's time (wait(milliseconds)), as a hand makes it.
template <class Wait> void DragUp(testhost::X11Input& input, int x, int y, int distance, Wait wait)
{
    input.moveTo(x, y);
    input.sync();
    wait(50);
    input.press(1);
    for (int moved = 5; moved <= distance; moved += 5)
    {
        input.moveTo(x, y - moved);
        input.sync();
        wait(20);
    }
    input.release(1);
    input.sync();
    wait(100);
}

} // namespace editorlayout
