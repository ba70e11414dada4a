/*
 * Turns stereo audio blocks into a smoothed spectrum curve drawn over a cached grid. feed()
 * gathers mono samples and hands a full window over through newData; analyse() weights and
 * transforms that window and moves the bins; draw() reads the bins through spectrumPoints() and
 * columnValue() and paints them. The flag decides which thread may touch the published window and
 * its reset count, so the order of its loads and stores matters as much as the copies. After
 * construction the bins change only in analyse(), so draw() without it repeats the same curve.
 */
#include "effect/gui/spectrum_analyser.h"

#include "effect/gui/bitmap.h"
#include "effect/gui/draw_context.h"
#include "effect/gui/font_desc.h"

#include "effect/dsp/aligned_memory.h"
#include "effect/dsp/float_fft.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace Tessim
{

namespace
{

constexpr double kPi = 3.14159265358979323846;
// 44100 / 2048 is about 21.53 Hz a bin, so 1000 Hz lies at bin position 46.4, between bins 46 and
// 47.
constexpr double kBinWidth = SpectrumAnalyser::kSampleRate / SpectrumAnalyser::kWindowSize;
constexpr float kFloorDb = -70.0f;
// The grid's labels take a strip this high below the area.
constexpr double kLabelStrip = 12.0;

// The Blackman window, computed once.
const std::array<float, SpectrumAnalyser::kWindowSize>& BlackmanWindow()
{
    static const std::array<float, SpectrumAnalyser::kWindowSize> window = []
    {
        std::array<float, SpectrumAnalyser::kWindowSize> w{};
        for (int32_t i = 0; i < SpectrumAnalyser::kWindowSize; ++i)
        {
            const double x = 2.0 * kPi * i / (SpectrumAnalyser::kWindowSize - 1);
            const double c = std::cos(x);
            // The usual 0.42 - 0.5 cos x + 0.08 cos 2x, with cos 2x written as 2c² - 1 so that one
            // cosine does. At the ends c = 1 gives 0.34 + 0.16 - 0.5 = 0; near the middle c = -1
            // gives 1.
            w[static_cast<size_t>(i)] = static_cast<float>(0.34 + c * (0.16 * c - 0.5));
        }
        return w;
    }();
    return window;
}

// The labels' font: libFont at 8 pixels, grey glyphs (the grid is an off-screen picture with
// transparent pixels, where sub-pixel colour fringes would have nothing to blend with). The
// analysers' own, so that setting its size changes no start-up font; made on first use and kept
// for the run, like the start-up fonts.
CFontDesc& GridFont()
{
    static CFontDesc font("libFont.ttf", 8.0, 1);
    return font;
}

// Moves a coordinate to the middle of a pixel, so that a line one pixel wide fills one row or
// column instead of smearing over two: 10.3 becomes 10.5 and 10.7 becomes 11.5.
double PixelCentre(double v)
{
    return std::floor(v + 0.5) + 0.5;
}

// A single NaN in a window would spread through the transform into every bin.
float FiniteOrZero(float v)
{
    return std::isfinite(v) ? v : 0.0f;
}

} // namespace

void SpectrumAnalyser::AlignedFree::operator()(float* p) const
{
    DSP::AlignedFloatFree(p);
}

SpectrumAnalyser::Samples SpectrumAnalyser::MakeSamples()
{
    return Samples(DSP::AlignedFloatAlloc(kWindowSize));
}

SpectrumAnalyser::SpectrumAnalyser()
    : filling(MakeSamples()), published(MakeSamples()), transform(MakeSamples()),
      bins(static_cast<size_t>(kBinCount), kEmptyBin)
{
}

// The transform buffer is scratch space, so its content is not copied. The grid and the points
// stay at their defaults: the copy renders a grid of its own at its first draw, and the two never
// share a bitmap.
SpectrumAnalyser::SpectrumAnalyser(const SpectrumAnalyser& other)
    : filling(MakeSamples()), fillPosition(other.fillPosition), published(MakeSamples()),
      transform(MakeSamples()), bins(other.bins)
{
    const size_t bytes = sizeof(float) * kWindowSize;
    // Either buffer may be null after a failed allocation; feed() and analyse() check for that
    // too.
    if (filling && other.filling)
        std::memcpy(filling.get(), other.filling.get(), bytes);
    if (published && other.published)
        std::memcpy(published.get(), other.published.get(), bytes);
    publishedResets = other.publishedResets;
    newData.store(other.newData.load());
    resetRequests.store(other.resetRequests.load());
    audioResets = other.audioResets;
    guiResets = other.guiResets;
}

SpectrumAnalyser::~SpectrumAnalyser()
{
    if (grid != nullptr)
        grid->forget();
}

void SpectrumAnalyser::feed(const float* left, const float* right, int32_t frames)
{
    if (!filling || !published || left == nullptr || right == nullptr || frames <= 0)
        return;
    const uint32_t resets = resetRequests.load(std::memory_order_acquire);
    if (resets != audioResets)
    {
        // Only the content is cleared, fillPosition stays: the first window completed after a
        // reset can hold zeros where the earlier samples were.
        audioResets = resets;
        std::memset(filling.get(), 0, sizeof(float) * kWindowSize);
    }
    for (int32_t i = 0; i < frames; ++i)
    {
        filling[static_cast<size_t>(fillPosition)] = (FiniteOrZero(left[i]) + FiniteOrZero(right[i])) * 0.5f;
        // The window fills from index 2047 down to 0, and only the step below 0 means it is full.
        if (--fillPosition >= 0)
            continue;
        fillPosition = kWindowSize - 1;
        // The GUI thread still holds the last window: this one is dropped.
        if (newData.load(std::memory_order_acquire))
            continue;
        // Samples and count are written before the release store, so a GUI thread that sees the
        // flag also sees both. The filling window needs no clearing, since the next round
        // overwrites all of its elements.
        std::memcpy(published.get(), filling.get(), sizeof(float) * kWindowSize);
        publishedResets = audioResets;
        newData.store(true, std::memory_order_release);
    }
}

void SpectrumAnalyser::requestReset()
{
    resetRequests.fetch_add(1, std::memory_order_acq_rel);
}

bool SpectrumAnalyser::analyse()
{
    // The flag first: a window it hands over was gathered under a count this load then sees.
    const bool ready = newData.load(std::memory_order_acquire);
    const uint32_t resets = resetRequests.load(std::memory_order_acquire);
    if (resets != guiResets)
    {
        guiResets = resets;
        // Done even when no window is ready, so a reset empties the curve although no audio is
        // running.
        std::fill(bins.begin(), bins.end(), kEmptyBin);
    }
    if (!ready || !transform)
        return false;
    if (publishedResets != guiResets)
    {
        // Gathered before the reset: not shown after it.
        newData.store(false, std::memory_order_release);
        return false;
    }
    const std::array<float, kWindowSize>& window = BlackmanWindow();
    for (int32_t i = 0; i < kWindowSize; ++i)
        transform[static_cast<size_t>(i)] =
            published[static_cast<size_t>(i)] * window[static_cast<size_t>(i)];
    // The samples are taken: the audio thread may publish the next window.
    newData.store(false, std::memory_order_release);

    float* x = transform.get();
    DSP::RealFft(x, kWindowSize);
    // The split layout: Re X(k) at k (k = 0 ... n/2), Im X(k) at n - k (k = 1 ... n/2 - 1).
    for (int32_t k = 0; k < kBinCount; ++k)
    {
        const double re = x[k];
        // The first and last bins have no imaginary part. Without this case k = 0 would read
        // x[2048], past the end, and k = 1024 would take its own real part a second time.
        const double im = k == 0 || k == kWindowSize / 2 ? 0.0 : x[kWindowSize - k];
        double m = 10.0 * std::log10(re * re + im * im);
        // Written as a negated test so that NaN fails it as well. Silence gives log10(0), minus
        // infinity, which becomes -85 and after the added 15 exactly the floor of -70.
        if (!(m >= kFloorDb))
            m = -85.0;
        const float target = static_cast<float>(m + 15.0);
        float& bin = bins[static_cast<size_t>(k)];
        // Rises are taken at once, falls by 0.3 of the distance per analysed window: from 0
        // towards -70 a bin goes to -21, then to -35.7.
        bin = target > bin ? target : bin + (target - bin) * 0.3f;
    }
    return true;
}

double SpectrumAnalyser::AxisPosition(double frequency)
{
    return std::log(frequency / kLowestFrequency) / std::log(kFrequencySpan);
}

// Finds the column's frequency, then interpolates linearly between the two bins around it. Column
// 0 is 25 Hz, bin position 1.16, so it takes 0.84 of bin 1 and 0.16 of bin 2. The width must not
// be 0.
float SpectrumAnalyser::columnValue(int32_t c, int32_t width) const
{
    const double f = kLowestFrequency * std::pow(kFrequencySpan, static_cast<double>(c) / width);
    const double p = f / kBinWidth;
    const int32_t i = std::min(static_cast<int32_t>(std::floor(p)), kBinCount - 1);
    const double t = p - i;
    const double a = i == 0 ? kFloorDb : bins[static_cast<size_t>(i)];
    const double b = i + 1 >= kBinCount ? a : bins[static_cast<size_t>(i + 1)];
    const double value = (1.0 - t) * a + t * b;
    // Empty bins at -200 land here too and are shown at the floor.
    if (!(value >= kFloorDb))
        return kFloorDb;
    return static_cast<float>(std::min(value, 0.0));
}

// The returned reference is to a member that the next call overwrites. The heights run linearly
// from -70 dB at the bottom edge to 0 dB at the top, so -35 dB lies halfway.
const std::vector<CPoint>& SpectrumAnalyser::spectrumPoints(const CRect& area)
{
    const int32_t width = std::max(static_cast<int32_t>(area.getWidth()), 0);
    const double height = area.getHeight();
    points.resize(static_cast<size_t>(width) + 2);
    for (int32_t c = 0; c < width; ++c)
    {
        const double value = columnValue(c, width);
        points[static_cast<size_t>(c)] =
            CPoint(area.left + c, area.bottom - (value - kFloorDb) / -kFloorDb * height);
    }
    // The bottom corners, right then left, close the curve into a shape that can be filled.
    points[static_cast<size_t>(width)] = CPoint(area.right, area.bottom);
    points[static_cast<size_t>(width) + 1] = CPoint(area.left, area.bottom);
    return points;
}

void SpectrumAnalyser::draw(CDrawContext* context, const CRect& area)
{
    // The negated comparisons also turn away a NaN size.
    if (context == nullptr || !(area.getWidth() >= 1.0) || !(area.getHeight() >= 1.0))
        return;
    // Only the size counts: the grid is drawn in its own coordinates, so moving the area reuses
    // the picture.
    if (gridDirty || area.getWidth() != gridArea.getWidth() || area.getHeight() != gridArea.getHeight())
        renderGrid(area);
    if (grid != nullptr && grid->isLoaded())
        grid->draw(context,
                   CRect(area.left, area.top, area.left + grid->getWidth(), area.top + grid->getHeight()));

    const std::vector<CPoint>& outline = spectrumPoints(area);
    CRect savedClip;
    context->getClipRect(savedClip);
    // Keeps the stroke along the edges inside the area; the caller's clip is put back afterwards.
    context->setClipRect(area);
    context->setFrameColor(kOutlineColor);
    context->setFillColor(kFillColor);
    context->setLineWidth(kOutlineWidth);
    context->setDrawStyle(DrawStyleFilledAndStroked);
    context->drawPolygon(outline.data(), static_cast<int>(outline.size()), true, false);
    context->setClipRect(savedClip);
}

void SpectrumAnalyser::renderGrid(const CRect& area)
{
    // Noted before the bitmap is made, so a failed create is tried again only when the size
    // changes, not at every draw.
    gridDirty = false;
    gridArea = area;
    const uint32_t width = static_cast<uint32_t>(area.getWidth());
    const uint32_t height = static_cast<uint32_t>(area.getHeight());
    if (grid == nullptr)
        grid = new CBitmap;
    if (!grid->create(width, height + static_cast<uint32_t>(kLabelStrip)))
        return;
    CDrawContext& context = grid->getDrawContext();
    const double w = width;
    const double h = height;
    context.setClipRect(CRect(0.0, 0.0, w, h + kLabelStrip));

    context.setFillColor(kMinorGridColor);
    context.drawRect(CRect(0.0, 0.0, w, h), DrawStyleFilled);
    context.setLineWidth(1.0);
    context.setFont(&GridFont(), 8);
    context.setFontColor(kTextColor);

    // Draws one full-height line and returns its x, which the label is then centred on.
    const auto vertical = [&context, w, h](double f, const CColor& color)
    {
        const double x = PixelCentre((w - 1.0) * AxisPosition(std::min(f, 18000.0)));
        context.setFrameColor(color);
        context.moveTo(CPoint(x, 0.0));
        context.lineTo(CPoint(x, h));
        return x;
    };
    static const double kMarks[] = {25, 50, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};
    double previous = kMarks[0];
    for (double mark : kMarks)
    {
        // Five minor lines split each gap into sixths: between 1000 and 2000 Hz they fall at 1167,
        // 1333, 1500, 1667 and 1833. The first mark has no gap before it.
        for (int j = 1; j <= 5 && mark > previous; ++j)
            vertical(previous + j * (mark - previous) / 6.0, kMinorGridColor);
        const double x = vertical(mark, kMajorGridColor);
        previous = mark;

        char label[32];
        if (mark >= 1000.0)
            std::snprintf(label, sizeof(label), "%.0f kHz", mark / 1000.0);
        else
            std::snprintf(label, sizeof(label), "%.0f Hz", mark);
        const double textWidth = context.getStringWidth(label);
        double left = x - textWidth / 2.0;
        // Keeps the outer labels inside the picture, as the one for 25 Hz would start left of 0.
        // The max comes last, so text wider than the area starts at 0.
        left = std::max(0.0, std::min(left, w - textWidth));
        context.drawString(label, CRect(left, h, left + textWidth, h + kLabelStrip), true, TextAlignLeft);
    }

    static const double kLevels[] = {8, 6, 3, 0, -2, -4, -6, -8, -12, -24};
    context.setFrameColor(kMinorGridColor);
    for (double db : kLevels)
    {
        // A curved scale of its own, not the linear one of spectrumPoints(). For 0 dB g is 1/3 and
        // the fraction 4g / (3g + 1) is 2/3, so with h = 100 the line lies at y = 34.5.
        const double g = std::pow(10.0, db / 20.0) / 3.0;
        const double y = PixelCentre(h - 4.0 * g / (3.0 * g + 1.0) * (h - 1.0));
        context.moveTo(CPoint(0.0, y));
        context.lineTo(CPoint(w, y));
    }
}

} // namespace Tessim
