#pragma once
// The filter curves of the multi display: the magnitude responses of the effect's low-pass and
// high-pass filter, with their resonance peaks, at one point per two pixels of the curve area
// over a logarithmic axis from 25 Hz to 18 kHz, drawn from +20 dB at the top of the area to
// -39 dB at its bottom. The responses come from a filter cache used only as a designer (at
// 44.1 kHz, the design applied twice as the effect runs it) and one peaking section at 96 kHz.
//
// Threads: GUI thread only (the display computes and draws here; the audio thread only raises
// the display's recompute flags).

#include "effect/gui/color.h"
#include "effect/gui/point.h"
#include "effect/gui/rect.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace DSP
{
class FilterCache;
}

namespace Tessim
{

class CDrawContext;

class MultiDisplayCurves
{
public:
    enum Filter : int32_t
    {
        LowPass = 0,
        HighPass = 1,
    };

    static constexpr CColor kFaintColor{162, 152, 43, 30};
    static constexpr CColor kStrongColor{162, 152, 43, 225};
    static constexpr double kDesignRate = 44100.0;
    static constexpr double kPeakRate = 96000.0;
    static constexpr double kTopDb = 20.0;
    static constexpr double kSpanDb = 59.0;

    MultiDisplayCurves();
    // The settings and curves; a designer of its own.
    MultiDisplayCurves(const MultiDisplayCurves& other);
    MultiDisplayCurves& operator=(const MultiDisplayCurves&) = delete;
    ~MultiDisplayCurves();

    // The curve area: N = half its width; the frequency table is made for it and both curves
    // are flat until computed. False when N is unchanged (the curves stand).
    bool setArea(const CRect& area);
    // One filter's response: slope values 1 to 4 (rounded down after adding 0.1) stand for 12,
    // 24, 48 and 96 dB per octave, designed as the filter cache designs them (order = dB / 12);
    // other values keep the order last used. The cut-off is rounded down and kept in 10 ... 22000
    // Hz; the resonance (0 ... 1) gives a peak of up to 24 dB, width octaves wide.
    void compute(Filter which, double frequency, float slopeValue, float resonance, float width);

    int32_t pointCount() const { return count; }
    const double* frequencies() const { return frequencyTable.data(); }
    const double* curve(Filter which) const { return curves[which].data(); }
    // The cut-off and order of the last computation of a filter.
    double cutoff(Filter which) const { return designedCutoff[which]; }
    int32_t order(Filter which) const { return designedOrder[which]; }

    // Both curves faint, then strong: both again in notch mode, else their sum (the band-pass).
    void draw(CDrawContext* context, const CRect& area, bool notch);
    // Point i of a curve of dB values over area (a value that is no number lies at the bottom).
    static CPoint PointOf(const CRect& area, int32_t i, double db);

private:
    void drawCurve(CDrawContext* context, const CRect& area, const double* db, const double* added);

    std::unique_ptr<DSP::FilterCache> designer;
    int32_t count = 0;
    std::vector<double> frequencyTable;
    std::vector<double> curves[2];
    double designedCutoff[2] = {0.0, 0.0};
    int32_t designedOrder[2] = {0, 0};
    std::vector<CPoint> points;
};

} // namespace Tessim
