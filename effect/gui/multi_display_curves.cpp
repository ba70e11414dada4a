/*
 * Turns a filter's settings into a table of dB values and draws that table as a line. setArea
 * comes first: it sizes the frequency table, the curves and the point buffer, and compute does
 * nothing before it. compute designs the filter, evaluates it at the table's frequencies and
 * applies a resonance peak at the same cut-off. Drawing uses the stored tables alone and needs no
 * new design. Both filters share one designer, whose order carries over from one computation to
 * the next.
 */
#include "effect/gui/multi_display_curves.h"

#include "effect/gui/draw_context.h"

#include "effect/filter/filter_cache.h"
#include "effect/filter/filter_response.h"

#include <algorithm>
#include <cmath>

namespace Tessim
{

namespace
{

constexpr double kPi = 3.14159265358979323846;
// The table runs a few points past the area's right edge, as the drawing's point buffer does.
constexpr int32_t kExtraPoints = 10;
constexpr int32_t kSlopeDb[] = {12, 24, 48, 96};

std::unique_ptr<DSP::FilterCache> MakeDesigner()
{
    std::unique_ptr<DSP::FilterCache> designer(new DSP::FilterCache);
    designer->setSampleRate(MultiDisplayCurves::kDesignRate);
    designer->setFrequency(4000.0);
    // The order in use until a valid slope arrives; it equals 96 dB per octave.
    designer->setOrder(8);
    return designer;
}

// The audio EQ cookbook's peaking section in its bandwidth form, at 96 kHz.
struct PeakSection
{
    double b0, b1, b2, a1, a2;
};

PeakSection ResonancePeak(double cutoff, double resonance, double width)
{
    const double rampFrequency = std::clamp(cutoff, 5.0, 48000.0);
    // Fades the peak out towards low cut-offs: at 50 Hz the ramp is 0.45, so full resonance gives
    // 10.8 dB instead of 24.
    double ramp = 1.0;
    if (rampFrequency <= 5.0)
        ramp = 0.0;
    else if (rampFrequency < 100.0)
        ramp = (rampFrequency - 5.0) * 0.01;
    // The upper limit lies below half the peak rate, so w0 stays under pi and the sine that alpha
    // divides by stays above zero.
    const double f = std::clamp(cutoff, 2.0, 38400.0);
    const double gain = resonance * 24.0 * ramp;
    // The root of the peak's amplitude: the centre gain is a squared, so 24 dB makes a about 3.98.
    const double a = std::pow(10.0, gain / 40.0);
    const double w0 = 2.0 * kPi * f / MultiDisplayCurves::kPeakRate;
    const double sine = std::sin(w0);
    const double alpha = sine * std::sinh(std::log(2.0) / 2.0 * width * w0 / sine);
    const double a0 = 1.0 + alpha / a;
    return PeakSection{(1.0 + alpha * a) / a0, -2.0 * std::cos(w0) / a0, (1.0 - alpha * a) / a0,
                       -2.0 * std::cos(w0) / a0, (1.0 - alpha / a) / a0};
}

double FiniteOr(double v, double fallback)
{
    return std::isfinite(v) ? v : fallback;
}

} // namespace

MultiDisplayCurves::MultiDisplayCurves() : designer(MakeDesigner()) {}

MultiDisplayCurves::MultiDisplayCurves(const MultiDisplayCurves& other)
    : designer(MakeDesigner()), count(other.count),
      frequencyTable(other.frequencyTable), curves{other.curves[0], other.curves[1]},
      designedCutoff{other.designedCutoff[0], other.designedCutoff[1]}, designedOrder{other.designedOrder[0],
                                                                                      other.designedOrder[1]},
      points(other.points)
{
}

// Defined here, where FilterCache is complete, as the unique_ptr needs that to delete it.
MultiDisplayCurves::~MultiDisplayCurves() = default;

bool MultiDisplayCurves::setArea(const CRect& area)
{
    const double half = area.getWidth() / 2.0;
    // A width of 455 gives 227 points. NaN, too small and too large widths fail the comparisons
    // and give 0, before the cast could overflow.
    const int32_t n = half >= 1.0 && half < 1.0e5 ? static_cast<int32_t>(half) : 0;
    // The empty check lets the first call through even when n is 0.
    if (n == count && !frequencyTable.empty())
        return false;
    count = n;
    const size_t size = static_cast<size_t>(n + kExtraPoints);
    frequencyTable.resize(size);
    // Equal ratios from point to point: i = 0 is 25 Hz, i = n / 2 about 671 Hz, i = n 18 kHz.
    for (size_t i = 0; i < size; ++i)
        frequencyTable[i] = 25.0 * std::pow(720.0, n > 0 ? static_cast<double>(i) / n : 0.0);
    curves[LowPass].assign(size, 0.0);
    curves[HighPass].assign(size, 0.0);
    points.resize(static_cast<size_t>(n));
    return true;
}

void MultiDisplayCurves::compute(Filter which, double frequency, float slopeValue, float resonance,
                                 float width)
{
    if (frequencyTable.empty())
        return;
    designer->setType(which == HighPass ? DSP::FilterCache::HighPassCache : DSP::FilterCache::LowPassCache);
    // A value of 2.95 becomes step 3, which is 48 dB. NaN fails both comparisons and leaves the
    // designer's order, possibly set for the other filter.
    const float step = std::floor(slopeValue + 0.1f);
    if (step >= 1.0f && step <= 4.0f)
        designer->setSlope(kSlopeDb[static_cast<int32_t>(step) - 1]);
    // The design at this very cut-off, not one cached for another in its 8 Hz step.
    designer->clearRecords();
    designer->setFrequency(frequency);
    // Read back after the designer has adjusted it, so the peak sits on the cut-off really
    // designed.
    const double cutoffHz = designer->getFrequency();
    designedCutoff[which] = cutoffHz;
    designedOrder[which] = designer->getOrder();

    std::vector<double>& curve = curves[which];
    const int32_t n = static_cast<int32_t>(frequencyTable.size());
    designer->addResponseDb(frequencyTable.data(), curve.data(), n);
    // Non-finite settings mean no peak and one octave. The lower width limit keeps alpha above
    // zero; at zero the response would be 0 / 0 at the cut-off.
    const PeakSection peak =
        ResonancePeak(cutoffHz, FiniteOr(resonance, 0.0), std::max(FiniteOr(width, 1.0), 1.0e-3));
    DSP::addMagnitudeResponseDb(&peak.b0, &peak.b1, &peak.b2, &peak.a1, &peak.a2, 1, frequencyTable.data(),
                                curve.data(), n, kPeakRate);
}

CPoint MultiDisplayCurves::PointOf(const CRect& area, int32_t i, double db)
{
    // Far below the area, where the clip hides it, but a coordinate the renderer still takes.
    db = std::clamp(FiniteOr(db, -1000.0), -1000.0, 1000.0);
    // Over an area 295 high, +20 dB lies at the top, 0 dB 100 pixels below it and -39 dB at the
    // bottom.
    return CPoint(area.left + 2.0 * i, area.top + (db - kTopDb) * (-1.0 / kSpanDb) * area.getHeight());
}

void MultiDisplayCurves::drawCurve(CDrawContext* context, const CRect& area, const double* db,
                                   const double* added)
{
    // Adding dB values multiplies the magnitudes, as for filters in series: -3 and -6 give -9.
    for (int32_t i = 0; i < count; ++i)
        points[static_cast<size_t>(i)] = PointOf(area, i, db[i] + (added != nullptr ? added[i] : 0.0));
    context->drawLines(points.data(), count);
}

void MultiDisplayCurves::draw(CDrawContext* context, const CRect& area, bool notch)
{
    // A line needs at least two points.
    if (context == nullptr || count < 2)
        return;
    CRect savedClip;
    context->getClipRect(savedClip);
    context->setClipRect(area);
    context->setLineWidth(2.0);
    context->setFrameColor(kFaintColor);
    drawCurve(context, area, curve(LowPass), nullptr);
    drawCurve(context, area, curve(HighPass), nullptr);
    context->setFrameColor(kStrongColor);
    if (notch)
    {
        drawCurve(context, area, curve(LowPass), nullptr);
        drawCurve(context, area, curve(HighPass), nullptr);
    }
    else
    {
        drawCurve(context, area, curve(LowPass), curve(HighPass));
    }
    context->setClipRect(savedClip);
}

} // namespace Tessim
