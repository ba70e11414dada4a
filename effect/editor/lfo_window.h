#pragma once
// The attached window of the LFO that moves both filters: seven mini dials (rate, shape, sync,
// the two strengths, shift and BPM) and a picture of one cycle of the chosen shape at the chosen
// shift, made with the effect's own LFO generator into an off-screen picture. The picture is
// made again only after the shape or the shift changed and is copied at every other draw. With
// sync on (0.5 or more) the rate dial moves in 23 steps over a 600-pixel drag; off, it moves
// smoothly over 400 pixels.
//
// Threads and lifetime as the attached window's (attached_window.h): the sync, shape and shift
// handlers run on the GUI thread only, and the picture is made there, while the window draws.

#include "effect/dsp/lfo.h"
#include "effect/editor/attached_window.h"
#include "effect/gui/bitmap.h"

#include <cstdint>
#include <vector>

namespace Tessim
{

class CLFOWindow : public Tessim_AttachedWindow
{
public:
    static constexpr int32_t kSlotCount = 7;
    static constexpr int32_t kRateSlot = 0;
    static constexpr int32_t kShapeSlot = 1;
    static constexpr int32_t kSyncSlot = 2;
    static constexpr int32_t kShiftSlot = 5;
    static constexpr int32_t kBpmSlot = 6;
    static constexpr int32_t kSyncedRateSteps = 23;
    static constexpr float kSyncedRateDragRange = 600.0f;
    static constexpr float kFreeRateDragRange = 400.0f;
    static constexpr float kBpmDragRange = 400.0f;
    static constexpr int32_t kBpmSteps = 171;

    class CInfo : public Tessim_AttachedWindow::CInfo
    {
    public:
        void construct() override;

        Tovrik::CParameter* parameters[kSlotCount] = {};
    };

    explicit CLFOWindow(const CInfo& record);

    // The dials, the graph's outline and the picture (made again first when it is stale).
    void drawContents(CDrawContext* context) override;
    bool isTypeOf(const char* className) const override;
    CView* newCopy() const override;
    const char* getClassName() const override;

    const CRect& getGraph() const { return graph; }
    CBitmap& getPicture() { return picture; }
    bool pictureIsStale() const { return redrawPicture; }
    // The shape index a shape value stands for: floor(value + 0.1).
    static int32_t ShapeIndex(float value);

protected:
    void parameterChanged(Tovrik::CParameter* parameter) override;

private:
    // One cycle of the shape across the local rectangle, into the context.
    void computeCurve(CDrawContext* context, const CRect& local, int32_t shape);
    int32_t currentShape() const;
    float currentShift() const;

    CInfo record;
    CRect graph;
    DSP::Generators::LFO lfo;
    CBitmap picture;
    bool redrawPicture = true;
    // What the picture shows.
    int32_t picturedShape = -1;
    float picturedShift = 0.0f;
    // One point per pixel column, made with the picture.
    std::vector<CPoint> curve;
};

} // namespace Tessim
