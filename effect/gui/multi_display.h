#pragma once
// The large display in the middle of the effect's editor: four level meters (input left and
// right at its left edge, output left and right at its right edge), a spectrum analyser of the
// processed signal, and the responses of the effect's low-pass and high-pass filters drawn over
// a logarithmic frequency axis with a frequency and level grid. It follows the filter
// parameters to recompute the curves, and takes levels and audio from the effect's per-block
// update.
//
// Threads. setInputLevels, setOutputLevels and feedSpectrum run on the thread that feeds the
// display: the audio thread, or the editor's idle pass draining what the audio thread left. The
// meters keep their states, levels and holds in relaxed atomics (multi_display_meter.h), and
// the spectrum is handed over as spectrum_analyser.h says (the feed only stores samples and raises
// the new-data flag when a window is full; the transform, the bins and the drawing are the GUI
// thread's, which clears the flag). Nothing there allocates, locks or waits. resetDisplay may
// come from any thread (the product's reset): it raises a request each side honours for what it
// owns, the feeding thread for the meters and the window at its next call, the GUI thread for the
// bins at its next draw. A parameter broadcast from the audio thread only raises the control's
// pending flag (control.h); the recompute flags are set on the GUI thread, by the frame's idle
// pass or the next draw, and the curves are computed only there.
//
// Lifetime: the editor stops the audio thread's calls (clears its reference) before the display
// goes; the display leaves its thirteen parameters when it is destroyed.

#include "effect/gui/construction_records.h"
#include "effect/gui/control.h"
#include "effect/gui/multi_display_curves.h"
#include "effect/gui/multi_display_meter.h"
#include "effect/gui/spectrum_analyser.h"

#include <atomic>
#include <cstdint>

namespace Tessim
{

class CMultiDisplay : public CControl
{
public:
    // The thirteen parameters of the record, in this order.
    enum Parameter : int32_t
    {
        LowPassFrequency,
        HighPassFrequency,
        LowPassSlope,
        HighPassSlope,
        LowPassResonance,
        HighPassResonance,
        LowPassResonanceWidth,
        HighPassResonanceWidth,
        FilterMode,
        LowPassEnvelopeStrength,
        HighPassEnvelopeStrength,
        LowPassLfoStrength,
        HighPassLfoStrength,
        kParameterCount,
    };
    // The four meters, in this order.
    enum Meter : int32_t
    {
        InputLeft,
        InputRight,
        OutputLeft,
        OutputRight,
        kMeterCount,
    };

    class CInfo : public Tessim_ObjectConstructorInfoBase
    {
    public:
        // A new CMultiDisplay into object (null without memory).
        void construct() override;

        Tovrik::CParameter* parameters[kParameterCount] = {};
    };

    explicit CMultiDisplay(const CInfo& record);
    // Everything, buffers included, with the same parameters (not followed: the copy is not
    // attached to them). Copy only while nothing feeds the original.
    CMultiDisplay(const CMultiDisplay& other);
    ~CMultiDisplay() override;

    // Audio thread: linear amplitudes; values that are not numbers enter as 0.
    void setInputLevels(float left, float right);
    void setOutputLevels(float left, float right);
    void feedSpectrum(const float* left, const float* right, int32_t frames);
    // Any thread: the meters' smoothers and levels, the analyser's window and bins emptied; the
    // holds, the window's fill position and the curves stay.
    void resetDisplay();

    // The meters, the grid and spectrum, and (when both frequency parameters exist) the curves
    // recomputed where a parameter changed: both faint, then both strong in notch mode (filter
    // mode at 0.5 or above) or their sum.
    void draw(CDrawContext* context) override;
    void setViewSize(const CRect& rect, bool invalidate = true) override;
    bool isTypeOf(const char* className) const override;
    CView* newCopy() const override;
    const char* getClassName() const override;

    Tovrik::CParameter* getParameter(Parameter which) const { return parameters[which]; }
    const MultiDisplayMeter& getMeter(Meter which) const { return meters[which]; }
    const CRect& getMeterRect(Meter which) const { return meterRects[which]; }
    const CRect& getCurveArea() const { return curveArea; }
    const SpectrumAnalyser& getAnalyser() const { return analyser; }
    const MultiDisplayCurves& getCurves() const { return curves; }
    bool needsRecompute(MultiDisplayCurves::Filter which) const { return recompute[which]; }

protected:
    void parameterChanged(Tovrik::CParameter* parameter) override;
    void refreshFromParameters() override;

private:
    // A pair of meters after a reset request for them, if one came.
    void updatePair(std::atomic<bool>& resetRequest, Meter left, Meter right, float leftValue,
                    float rightValue);
    // The meter rectangles and the curve area from the display's size.
    void layOut();
    // The parameter's value, or fallback without one.
    float valueOf(Parameter which, float fallback) const;
    // The filter's slope, resonance and width, as its curve would be computed from them now.
    void settingsOf(MultiDisplayCurves::Filter which, float settings[3]) const;
    void followChange(MultiDisplayCurves::Filter which, Parameter frequency);
    void recomputeCurves();

    Tovrik::CParameter* parameters[kParameterCount] = {};
    MultiDisplayMeter meters[kMeterCount];
    // Reset requests for the audio thread's meters, one per pair of calls.
    std::atomic<bool> inputReset{false};
    std::atomic<bool> outputReset{false};
    SpectrumAnalyser analyser;
    MultiDisplayCurves curves;
    CRect meterRects[kMeterCount];
    CRect curveArea;

    // The GUI thread's: the cut-offs (rounded down) last seen, the settings the curves were last
    // computed with, and the recompute flags.
    int32_t lastCutoff[2] = {0, 0};
    float computedWith[2][3];
    bool recompute[2] = {true, true};
};

} // namespace Tessim
