#pragma once
// The spectrum analyser of the multi display: the processed signal, summed to mono, is cut into
// windows of 2048 samples (filled from the last element backwards), each window is weighted by
// a Blackman window and transformed, and the magnitudes of its 1025 bins follow the new values
// (at once upwards, 0.3 of the way downwards). The bins are drawn as a filled curve over a
// logarithmic frequency axis from 25 Hz to 18 kHz, on a grid of frequency and level lines that
// is rendered once into an off-screen picture. The analyser always takes 44100 Hz as its rate.
//
// Threads. feed() runs on the audio thread; the analysis, the bins, the grid and all drawing on
// the GUI thread. The hand-over: the audio thread fills a window of its own; when it is full and
// the new-data flag is clear, it copies it into the published window and raises the flag
// (release); a full window that finds the flag still raised is dropped. The GUI thread reads the
// published window only after it sees the flag (acquire) and clears it (release) once it has
// taken the samples, so neither side touches the published window while the other may.
// A reset (requestReset, from any thread) counts one more reset request; each side honours it
// for what it owns when it sees the count change: the audio thread empties its window at its
// next feed, the GUI thread sets every bin to -200 dB at its next analysis. Each published window
// carries the count its samples were gathered under, so the GUI thread drops a window from
// before a reset it has honoured instead of showing it after the reset. The feed never
// allocates, locks or waits. A copy takes every buffer as it stands: copy only while nothing
// feeds the original.

#include "effect/gui/color.h"
#include "effect/gui/point.h"
#include "effect/gui/rect.h"
#include "effect/gui/tint_colors.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace Tessim
{

class CBitmap;
class CDrawContext;

class SpectrumAnalyser
{
public:
    static constexpr int32_t kWindowSize = 2048;
    static constexpr int32_t kBinCount = kWindowSize / 2 + 1;
    static constexpr double kSampleRate = 44100.0;
    static constexpr float kEmptyBin = -200.0f;
    // The frequency axis: 25 Hz at the left edge, 720 times that (18 kHz) at the right.
    static constexpr double kLowestFrequency = 25.0;
    static constexpr double kFrequencySpan = 720.0;

    // The editor's tint colours.
    static constexpr CColor kOutlineColor = TintColor200;
    static constexpr CColor kFillColor = TintColor60;
    static constexpr CColor kMinorGridColor = TintColor20;
    static constexpr CColor kMajorGridColor = TintColor60;
    static constexpr CColor kTextColor = TintColor200;
    static constexpr double kOutlineWidth = 0.4;

    SpectrumAnalyser();
    SpectrumAnalyser(const SpectrumAnalyser& other);
    SpectrumAnalyser& operator=(const SpectrumAnalyser&) = delete;
    ~SpectrumAnalyser();

    // Audio thread: frames of a block, each (left + right) / 2 into the window; a sample that is
    // not a finite number enters as 0. Nothing without frames or channels.
    void feed(const float* left, const float* right, int32_t frames);
    // Any thread.
    void requestReset();
    bool hasNewData() const { return newData.load(std::memory_order_acquire); }

    // GUI thread: honours a reset request, then analyses the published window when the flag is
    // raised (unless it was gathered before that reset) and clears it; true when a window was
    // analysed.
    bool analyse();
    // GUI thread: the grid (rendered first when it is due or the area changed) and the spectrum
    // in area, after analyse().
    void draw(CDrawContext* context, const CRect& area);
    // The points of the spectrum's outline over area (one per column, then the two bottom
    // corners), as draw() fills them; count is width + 2.
    const std::vector<CPoint>& spectrumPoints(const CRect& area);

    float getBin(int32_t k) const { return bins[static_cast<size_t>(k)]; }
    // The drawn value in dB at column c of an area width columns wide (-70 ... 0).
    float columnValue(int32_t c, int32_t width) const;
    // Where a frequency lies on the axis: 0 at 25 Hz, 1 at 18 kHz.
    static double AxisPosition(double frequency);
    CBitmap* getGridBitmap() const { return grid; }

private:
    struct AlignedFree
    {
        void operator()(float* p) const;
    };
    using Samples = std::unique_ptr<float[], AlignedFree>;
    static Samples MakeSamples();

    void renderGrid(const CRect& area);

    // The audio thread's own.
    Samples filling;
    int32_t fillPosition = kWindowSize - 1;
    // Written by the audio thread while the flag is clear, read by the GUI thread while it is set.
    Samples published;
    uint32_t publishedResets = 0;
    std::atomic<bool> newData{false};
    std::atomic<uint32_t> resetRequests{0};
    // The reset requests each side has honoured.
    uint32_t audioResets = 0;
    uint32_t guiResets = 0;

    // The GUI thread's own.
    Samples transform;
    std::vector<float> bins;
    CBitmap* grid = nullptr;
    bool gridDirty = true;
    CRect gridArea;
    std::vector<CPoint> points;
};

} // namespace Tessim
