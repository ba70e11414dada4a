#pragma once
// A stereo level meter drawn from two bitmaps, with a peak mark that holds for a second and then
// falls. Levels arrive through setLevel as linear amplitudes, or through a framework parameter
// that packs both: the right level × 1000 in its integer part, the left level / 1000 in its
// fraction. The scale runs from 0 to 96 (the level in dB + 90); a level that gives no finite
// dB value (0, negative, NaN or infinite) reads as the floor. A bar shows the square of its
// share of the scale.
//
// Threads: GUI thread only; parameter changes from other threads arrive through the control's
// hand-over. Lifetime: both bitmaps are remembered while the meter lives; the parameter is not
// owned and outlives it.

#include "effect/gui/construction_records.h"
#include "effect/gui/control.h"

#include <cstdint>

namespace Tessim
{

class CBitmap;

class Tessim_VUBitmap : public CControl
{
public:
    static constexpr float VuFullScale = 96.0f;
    // How long a peak holds before it falls, in milliseconds.
    static constexpr uint32_t kPeakHoldMs = 1000;

    class CInfo : public Tessim_ObjectConstructorInfoBase
    {
    public:
        void construct() override;

        CBitmap* leftBitmap = nullptr;
        CBitmap* rightBitmap = nullptr;
        // Its x places the right meter within the size.
        CPoint rightOffset;
    };

    explicit Tessim_VUBitmap(const CInfo& record);
    // The same settings, levels and parameter; the copy does not listen to the parameter.
    Tessim_VUBitmap(const Tessim_VUBitmap& other);
    ~Tessim_VUBitmap() override;

    void draw(CDrawContext* context) override;
    bool isTypeOf(const char* className) const override;
    CView* newCopy() const override;
    const char* getClassName() const override;

    // Linear amplitudes; each call moves a falling level down by one unit of the scale.
    virtual void setLevel(float left, float right);

    float getLeftLevel() const { return leftLevel; }
    float getRightLevel() const { return rightLevel; }
    float getLeftPeak() const { return leftPeak; }
    float getRightPeak() const { return rightPeak; }

protected:
    void parameterChanged(Tovrik::CParameter* changed) override;

private:
    // One side's bar and peak mark, from x = left.
    void drawSide(CDrawContext* context, CBitmap* bitmap, double left, float level, float peak);

    CBitmap* leftBitmap;
    CRect leftBitmapRect;
    CBitmap* rightBitmap;
    CRect rightBitmapRect;
    CPoint rightOffset;
    float leftLevel = 0.0f;
    float rightLevel = 0.0f;
    float leftPeak = -999.0f;
    float rightPeak = -999.0f;
    uint32_t leftHoldTime = 0;
    uint32_t rightHoldTime = 0;
};

} // namespace Tessim
