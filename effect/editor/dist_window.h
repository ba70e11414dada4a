#pragma once
// The attached window of the distortion and the rate reducer: six mini dials in one column
// (distortion level, distortion pre/post, rate reduction, its pre/post, its link to the
// low-pass, the link amount, which runs from -1 to +1 about a centre detent) and a lock sign in
// the rate reduction's row while the rate reducer follows the low-pass (the link at 0.5 or more).
//
// Threads and lifetime as the attached window's (attached_window.h): the link is followed on
// the GUI thread only.

#include "effect/editor/attached_window.h"

#include <cstdint>

namespace Tessim
{

class CDistWindow : public Tessim_AttachedWindow
{
public:
    static constexpr int32_t kSlotCount = 6;
    // The slot of the link to the low-pass.
    static constexpr int32_t kLinkSlot = 4;

    class CInfo : public Tessim_AttachedWindow::CInfo
    {
    public:
        void construct() override;

        Tovrik::CParameter* parameters[kSlotCount] = {};
    };

    explicit CDistWindow(const CInfo& record);

    // The dials, then the lock sign while linked.
    void drawContents(CDrawContext* context) override;
    bool isTypeOf(const char* className) const override;
    CView* newCopy() const override;
    const char* getClassName() const override;

    bool isLinked() const { return linked; }
    // Where the lock sign is drawn.
    CRect lockRect() const;

protected:
    void parameterChanged(Tovrik::CParameter* parameter) override;

private:
    CInfo record;
    bool linked = false;
};

} // namespace Tessim
