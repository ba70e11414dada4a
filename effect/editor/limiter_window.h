#pragma once
// The attached window of the output limiter: four mini dials (release, on/off, output gain and
// the effect's global limiter switch) and a gain-reduction bar on a dB scale from -24 to 0,
// which grows from the 0 dB end to the left, 100 pixels for 24 dB. The editor hands it the
// limiter's gain once per processed block; a deeper reduction shows at once, the recovery moves
// 1 % of the way per block.
//
// Threads: as the attached window's (attached_window.h). setLimiterGain runs on the GUI thread,
// from the editor's drain of the audio feed at idle, one call per processed block in block
// order: the gain is written and read on that thread only.

#include "effect/editor/attached_window.h"

#include <cstdint>

namespace Tessim
{

class CLimiterWindow : public Tessim_AttachedWindow
{
public:
    static constexpr int32_t kSlotCount = 4;
    static constexpr float kRise = 0.01f;
    static constexpr float kFall = 1.0f;
    // The scale's width in pixels and its range in dB.
    static constexpr float kScaleWidth = 100.0f;
    static constexpr float kScaleDecibels = 24.0f;

    class CInfo : public Tessim_AttachedWindow::CInfo
    {
    public:
        void construct() override;

        Tovrik::CParameter* parameters[kSlotCount] = {};
    };

    explicit CLimiterWindow(const CInfo& record);

    // The dials, the scale with its labels and the bar.
    void drawContents(CDrawContext* context) override;
    bool isTypeOf(const char* className) const override;
    CView* newCopy() const override;
    const char* getClassName() const override;

    // The limiter's gain of one block, 1.0 for no reduction.
    void setLimiterGain(float gain);

    float getGain() const { return gain; }
    // The bar's share of the scale for the smoothed gain, 0 to 1.
    float barFraction() const;
    // The row of the meter; empty without a third parameter.
    const CRect& getMeterRect() const { return meter; }

private:
    CInfo record;
    CRect meter;
    float gain = 1.0f;
    float rise = kRise;
    float fall = kFall;
};

} // namespace Tessim
