/*
 * Ties level meters, a spectrum analyser and filter curves into one control fed from two sides.
 * Levels and samples go into the meters and the analyser on the feeding thread, while parameter
 * changes end as recompute flags on the GUI thread, and draw turns those flags into new curves
 * just before painting them. A curve is therefore computed at most once per draw, however many
 * changes came in between. Resets cross between the threads as atomic requests, taken up later by
 * the side that owns the data.
 */
#include "effect/gui/multi_display.h"

#include "effect/gui/draw_context.h"

#include "effect/framework/parameter.h"
#include "os/clock.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <new>

namespace Tessim
{

namespace
{

// Where the meters and the curves lie in the display.
constexpr double kMeterWidth = 8.0;
constexpr double kMeterTop = 14.0;
constexpr double kMeterHeightLess = 42.0;
constexpr double kCurveLeft = 22.0;
constexpr double kCurveTop = 15.0;
constexpr double kCurveRight = 23.0;
constexpr double kCurveBottom = 27.0;

// Indexed by Filter, then slope, resonance, width. The fallbacks in settingsOf, the columns of
// computedWith and the arguments of compute rely on this order.
constexpr CMultiDisplay::Parameter kSettings[2][3] = {
    {CMultiDisplay::LowPassSlope, CMultiDisplay::LowPassResonance, CMultiDisplay::LowPassResonanceWidth},
    {CMultiDisplay::HighPassSlope, CMultiDisplay::HighPassResonance, CMultiDisplay::HighPassResonanceWidth},
};
constexpr CMultiDisplay::Parameter kFrequency[2] = {CMultiDisplay::LowPassFrequency,
                                                    CMultiDisplay::HighPassFrequency};

// A cut-off as the display compares them: the value plus 0.1, rounded down.
int32_t WholeCutoff(float value)
{
    // The 0.1 lifts values lying just below a whole number: 999.95 gives 1000, while 999.5 still
    // gives 999.
    const double v = std::floor(static_cast<double>(value) + 0.1);
    // Written as a negation so that NaN fails it too; converting NaN or a value beyond int32_t to
    // an integer is undefined.
    if (!(v > -1.0e9 && v < 1.0e9))
        return 0;
    return static_cast<int32_t>(v);
}

// NaN counts as equal to NaN. A missing slope parameter yields NaN each time, and a plain
// comparison would then flag the curve again at every change followed.
bool Same(float a, float b)
{
    return a == b || (a != a && b != b);
}

} // namespace

void CMultiDisplay::CInfo::construct()
{
    object = new (std::nothrow) CMultiDisplay(*this);
}

CMultiDisplay::CMultiDisplay(const CInfo& record) : CControl(record.size, nullptr, 0)
{
    // Has to precede the attaching below, which can already compare settings with these values.
    for (auto& settings : computedWith)
        for (float& v : settings)
            v = std::numeric_limits<float>::quiet_NaN();
    layOut();
    for (int32_t i = 0; i < kParameterCount; ++i)
    {
        parameters[i] = record.parameters[i];
        // Attaching tells the display the parameter's value at once.
        ParameterChangeListener::attach(this, parameters[i]);
    }
}

CMultiDisplay::CMultiDisplay(const CMultiDisplay& other)
    : CControl(other), analyser(other.analyser), curves(other.curves), curveArea(other.curveArea),
      lastCutoff{other.lastCutoff[0], other.lastCutoff[1]}, recompute{other.recompute[0], other.recompute[1]}
{
    for (int32_t i = 0; i < kParameterCount; ++i)
        parameters[i] = other.parameters[i];
    for (int32_t i = 0; i < kMeterCount; ++i)
    {
        meters[i] = other.meters[i];
        meterRects[i] = other.meterRects[i];
    }
    // Atomics cannot be copied, so their values are carried over; a reset still waiting in the
    // original waits in the copy too.
    inputReset.store(other.inputReset.load());
    outputReset.store(other.outputReset.load());
    std::memcpy(computedWith, other.computedWith, sizeof(computedWith));
}

CMultiDisplay::~CMultiDisplay()
{
    for (Tovrik::CParameter*& p : parameters)
    {
        ParameterChangeListener::detach(this, p);
        p = nullptr;
    }
}

// The audio thread's side

void CMultiDisplay::updatePair(std::atomic<bool>& resetRequest, Meter left, Meter right, float leftValue,
                               float rightValue)
{
    // Reads and clears the request in one step, so a reset raised just afterwards stays for the
    // next call instead of being lost. The acquire pairs with the release store in resetDisplay.
    if (resetRequest.exchange(false, std::memory_order_acquire))
    {
        meters[left].reset();
        meters[right].reset();
    }
    const uint32_t now = os::TickCount();
    meters[left].update(leftValue, now);
    meters[right].update(rightValue, now);
}

void CMultiDisplay::setInputLevels(float left, float right)
{
    updatePair(inputReset, InputLeft, InputRight, left, right);
}

void CMultiDisplay::setOutputLevels(float left, float right)
{
    updatePair(outputReset, OutputLeft, OutputRight, left, right);
}

void CMultiDisplay::feedSpectrum(const float* left, const float* right, int32_t frames)
{
    analyser.feed(left, right, frames);
}

void CMultiDisplay::resetDisplay()
{
    // One flag per pair, because the call that takes a flag also clears it: with a single flag the
    // input call would use it up and the output meters would miss the reset.
    inputReset.store(true, std::memory_order_release);
    outputReset.store(true, std::memory_order_release);
    analyser.requestReset();
}

// The GUI thread's side

void CMultiDisplay::layOut()
{
    // In a display 300 high the meters run from 14 to 272 and the curve area from 15 to 273,
    // counted from the top.
    const double height = size.getHeight() - kMeterHeightLess;
    const double top = size.top + kMeterTop;
    const double lefts[kMeterCount] = {size.left, size.left + 10.0, size.right - 22.0, size.right - 12.0};
    for (int32_t i = 0; i < kMeterCount; ++i)
        meterRects[i] = CRect(lefts[i], top, lefts[i] + kMeterWidth, top + height);
    curveArea = CRect(size.left + kCurveLeft, size.top + kCurveTop, size.right - kCurveRight,
                      size.bottom - kCurveBottom);
    // True means both curves were flattened, so both need computing. A change of height alone
    // keeps the point count, and the stored dB values are merely scaled anew when drawn.
    if (curves.setArea(curveArea))
        recompute[0] = recompute[1] = true;
}

void CMultiDisplay::setViewSize(const CRect& rect, bool invalidate)
{
    // The base goes first because layOut works from size.
    CControl::setViewSize(rect, invalidate);
    layOut();
}

float CMultiDisplay::valueOf(Parameter which, float fallback) const
{
    return parameters[which] != nullptr ? static_cast<float>(parameters[which]->value) : fallback;
}

// Used both for comparing and for computing, so the two see the same fallbacks and an unchanged
// setting compares equal.
void CMultiDisplay::settingsOf(MultiDisplayCurves::Filter which, float settings[3]) const
{
    // Without a slope the order stays; without a resonance there is no peak.
    const float fallbacks[3] = {std::numeric_limits<float>::quiet_NaN(), 0.0f, 1.0f};
    for (int32_t i = 0; i < 3; ++i)
        settings[i] = valueOf(kSettings[which][i], fallbacks[i]);
}

void CMultiDisplay::followChange(MultiDisplayCurves::Filter which, Parameter frequency)
{
    if (parameters[frequency] != nullptr)
    {
        const int32_t cutoff = WholeCutoff(parameters[frequency]->value);
        // A move from 1000.2 to 1000.7 stays at 1000 and asks for no new curve.
        if (cutoff != lastCutoff[which])
        {
            lastCutoff[which] = cutoff;
            recompute[which] = true;
        }
    }
    float settings[3];
    settingsOf(which, settings);
    for (int32_t i = 0; i < 3; ++i)
    {
        if (!Same(settings[i], computedWith[which][i]))
            recompute[which] = true;
    }
}

void CMultiDisplay::parameterChanged(Tovrik::CParameter* changed)
{
    CControl::parameterChanged(changed);
    // Without this return, null would match an empty parameter slot and pass for a change of that
    // filter.
    if (changed == nullptr)
        return;
    // Both filters are tested, so a parameter placed in slots of both reaches both.
    for (int32_t which = 0; which < 2; ++which)
    {
        bool concerns = changed == parameters[kFrequency[which]];
        for (Parameter setting : kSettings[which])
            concerns = concerns || changed == parameters[setting];
        // The strengths and the mode change nothing that needs computing.
        if (concerns)
            followChange(static_cast<MultiDisplayCurves::Filter>(which), kFrequency[which]);
    }
}

void CMultiDisplay::refreshFromParameters()
{
    CControl::refreshFromParameters();
    for (Tovrik::CParameter* p : parameters)
    {
        if (p != nullptr)
            parameterChanged(p);
    }
}

void CMultiDisplay::recomputeCurves()
{
    for (int32_t which = 0; which < 2; ++which)
    {
        if (!recompute[which])
            continue;
        recompute[which] = false;
        const auto filter = static_cast<MultiDisplayCurves::Filter>(which);
        float settings[3];
        settingsOf(filter, settings);
        curves.compute(filter, valueOf(kFrequency[which], 1000.0f), settings[0], settings[1], settings[2]);
        // Keeps the very values used, fallbacks included, as the reference for the next
        // followChange.
        std::memcpy(computedWith[which], settings, sizeof(settings));
    }
}

void CMultiDisplay::draw(CDrawContext* context)
{
    // Changes that arrived from another thread since the idle pass, so the curves are current.
    applyPendingChanges();
    for (int32_t i = 0; i < kMeterCount; ++i)
        meters[i].draw(context, meterRects[i]);
    analyser.analyse();
    analyser.draw(context, curveArea);
    // With either frequency parameter missing no curve is drawn, and the raised flags stay up.
    if (parameters[LowPassFrequency] != nullptr && parameters[HighPassFrequency] != nullptr)
    {
        recomputeCurves();
        curves.draw(context, curveArea, valueOf(FilterMode, 0.0f) >= 0.5f);
    }
    setDirty(false);
}

bool CMultiDisplay::isTypeOf(const char* className) const
{
    if (className != nullptr && std::strcmp(className, "CMultiDisplay") == 0)
        return true;
    return CControl::isTypeOf(className);
}

CView* CMultiDisplay::newCopy() const
{
    return new (std::nothrow) CMultiDisplay(*this);
}

const char* CMultiDisplay::getClassName() const
{
    return "CMultiDisplay";
}

} // namespace Tessim
