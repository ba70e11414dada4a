#pragma once
// A row of equal buttons drawn from one film strip, selecting one of n positions: a click on
// button i gives the value i / n and sets the framework parameter to i + 0.1 (within its
// range); the bar is the sender of that change, so its own value stays i / n. The strip's
// images lie one above the other; the image of a value v is (int)((n + 1) v), the last one
// for a value past the strip's end. With fade, the old image fades out and the new one in,
// 100 units per 60 ms.
//
// Threads: GUI thread only. Parameter changes from other threads arrive through the control's
// hand-over, so setValue, which repaints at once, runs on the GUI thread alone. Lifetime: the
// strip is the control's background (remembered); the parameters are not owned and outlive it.

#include "effect/gui/construction_records.h"
#include "effect/gui/control.h"

#include <cstdint>

namespace Tessim
{

class CBitmap;

class Tessim_ButtonBar : public CControl
{
public:
    class CInfo : public Tessim_ObjectConstructorInfoBase
    {
    public:
        void construct() override;

        // The film strip.
        CBitmap* bitmap = nullptr;
        // The number of buttons.
        int32_t stepCount = 0;
        double heightOfOneImage = 0.0;
        bool fade = false;
    };

    explicit Tessim_ButtonBar(const CInfo& record);
    // The same settings, state and parameter; the copy does not listen to the parameter.
    Tessim_ButtonBar(const Tessim_ButtonBar& other);

    void draw(CDrawContext* context) override;
    int32_t onMouseDown(CPoint& where, const int32_t& buttons) override;
    bool isTypeOf(const char* className) const override;
    CView* newCopy() const override;
    const char* getClassName() const override;
    // Stores the value, marks the bar dirty and repaints it.
    void setValue(float v) override;

    int32_t getButtonCount() const { return buttonCount; }
    float getFadeLevel() const { return fadeLevel; }

protected:
    void parameterChanged(Tovrik::CParameter* changed) override;

private:
    // The strip's image of a value.
    int32_t frameOf(float v) const;

    int32_t buttonCount;
    int32_t frameHeight;
    int32_t selected = 0;
    bool fade;
    uint32_t lastTick = 0;
    float previousValue = 0.0f;
    float fadeLevel = 255.0f;
};

} // namespace Tessim
