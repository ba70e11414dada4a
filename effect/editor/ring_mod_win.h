#pragma once
// The attached window of the ring modulator: four mini dials (frequency, mix, link to the
// low-pass, link amount) and a lock sign beside the frequency while the modulator follows the
// low-pass (the link at 0.5 or more). While it follows, the frequency dial shows the frequency
// the effect actually plays, through a parameter of the window's own that has the frequency
// parameter's names, display type, range and skew; the editor's idle pass hands it in.
//
// The record must hold the frequency parameter in its first slot: the followed frequency is set
// up from it (without one it keeps the framework's defaults).
//
// Threads and lifetime as the attached window's (attached_window.h): the link is followed, and
// the frequency dial re-linked, on the GUI thread only; setLinkedFrequency runs there too (the
// editor's idle pass).

#include "effect/editor/attached_window.h"
#include "effect/framework/parameter.h"

#include <cstdint>

namespace Tessim
{

class CRingModWin : public Tessim_AttachedWindow
{
public:
    static constexpr int32_t kSlotCount = 4;
    static constexpr int32_t kFrequencySlot = 0;
    static constexpr int32_t kLinkSlot = 2;

    class CInfo : public Tessim_AttachedWindow::CInfo
    {
    public:
        void construct() override;

        Tovrik::CParameter* parameters[kSlotCount] = {};
    };

    explicit CRingModWin(const CInfo& record);
    ~CRingModWin() override;

    // The dials, then the lock sign while linked.
    void drawContents(CDrawContext* context) override;
    bool isTypeOf(const char* className) const override;
    CView* newCopy() const override;
    const char* getClassName() const override;

    // Only while linked: the frequency in Hz, limited to the range, shown on the frequency dial.
    void setLinkedFrequency(float hz);

    bool isLinked() const { return linked; }
    Tovrik::CParameter* getLinkedFrequencyParameter() { return &linkedFrequency; }
    CRect lockRect() const;

protected:
    void parameterChanged(Tovrik::CParameter* parameter) override;

private:
    CInfo record;
    Tovrik::CParameter linkedFrequency;
    bool linked = false;
};

} // namespace Tessim
