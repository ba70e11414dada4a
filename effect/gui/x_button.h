#pragma once
// The close button of the attached effect windows: an "X" of two lines, brighter while pressed,
// that closes up to five windows when the press that began on it is released (wherever the
// pointer is then). It makes no gesture: no parameter changes.
//
// Threads: GUI thread only. Lifetime: the windows are not owned and outlive the button.

#include "effect/gui/closeable_window.h"
#include "effect/gui/construction_records.h"
#include "effect/gui/control.h"

#include <cstdint>

namespace Tessim
{

class CXButton : public CControl
{
public:
    static constexpr int32_t kWindowCount = 5;

    class CInfo : public Tessim_ObjectConstructorInfoBase
    {
    public:
        void construct() override;

        // Null entries are skipped.
        CCloseableWindow* windows[kWindowCount] = {};
    };

    explicit CXButton(const CInfo& record);
    // The windows, the pressed flag and the points; no visibility parameter.
    CXButton(const CXButton& other);

    void draw(CDrawContext* context) override;
    int32_t onMouseDown(CPoint& where, const int32_t& buttons) override;
    int32_t onMouseUp(CPoint& where, const int32_t& buttons) override;
    bool isTypeOf(const char* className) const override;
    CView* newCopy() const override;
    const char* getClassName() const override;

    bool isPressed() const { return pressed; }

private:
    CCloseableWindow* windows[kWindowCount];
    bool pressed = false;
    // The two strokes: from the first point to the second and from the third to the fourth.
    CPoint points[4];
};

} // namespace Tessim
