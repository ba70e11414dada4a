#pragma once
// The attached window of the two envelope followers that move the low-pass and the high-pass:
// eight mini dials for their settings (attack, release and strength of each, the measure point
// and the boost; the strengths and the boost about a centre detent), a "Zoom" dial of the
// window's own, and two scrolling graphs of the followers' recent course. Each pixel column of a
// graph holds the peak of a few blocks (the zoom, 1 to 15, 10 to start with); the newest column
// is at the right, and values above 1 are drawn at the top.
//
// Both histories have the upper graph's width; a record without the second parameter has no
// upper graph and so no history: the values are counted and nothing is written.
//
// The zoom dial has no frame: it starts no gesture, since its parameter is nobody's but the
// window's, and changes no host parameter.
//
// Threads: as the attached window's (attached_window.h). addEnvelopeValues and clearHistory
// run on the GUI thread, from the editor's drain of the audio feed at idle, one call per
// processed block in block order: the histories, the peaks and the polygons are written and read
// on that thread only.

#include "effect/editor/attached_window.h"
#include "effect/framework/parameter.h"

#include <cstdint>
#include <memory>

namespace Tessim
{

class CEnvelopeWindow : public Tessim_AttachedWindow
{
public:
    static constexpr int32_t kSlotCount = 8;
    static constexpr int32_t kBlocksPerColumnUnzoomed = 5;

    class CInfo : public Tessim_AttachedWindow::CInfo
    {
    public:
        void construct() override;

        Tovrik::CParameter* parameters[kSlotCount] = {};
    };

    explicit CEnvelopeWindow(const CInfo& record);
    ~CEnvelopeWindow() override;

    // The dials, the graphs' outlines and the areas under their curves.
    void drawContents(CDrawContext* context) override;
    bool isTypeOf(const char* className) const override;
    CView* newCopy() const override;
    const char* getClassName() const override;

    // The followers' values of one processed block.
    void addEnvelopeValues(float lowPass, float highPass);
    // Both graphs flat again, the current column started over.
    void clearHistory();

    const CRect& getUpperGraph() const { return upperGraph; }
    const CRect& getLowerGraph() const { return lowerGraph; }
    int32_t getHistoryLength() const { return historyLength; }
    // Oldest first; null when there is no history.
    const float* getUpperHistory() const { return upperHistory.get(); }
    const float* getLowerHistory() const { return lowerHistory.get(); }
    int32_t getBlocksPerColumn() const { return blocksPerColumn; }
    Tovrik::CParameter* getZoomParameter() { return &zoom; }
    Tessim_MiniDial* getZoomDial() const { return zoomDial; }

protected:
    void parameterChanged(Tovrik::CParameter* parameter) override;

private:
    void rebuildPolygon(const float* history, const CRect& graph, CPoint* points) const;
    void drawGraph(CDrawContext* context, const CPoint* points) const;

    CInfo record;
    Tessim_MiniDial* zoomDial = nullptr;
    CRect upperGraph;
    CRect lowerGraph;
    int32_t historyLength = 0;
    std::unique_ptr<float[]> upperHistory;
    std::unique_ptr<float[]> lowerHistory;
    int32_t blockCounter = 0;
    int32_t blocksPerColumn = kBlocksPerColumnUnzoomed;
    float upperPeak = 0.0f;
    float lowerPeak = 0.0f;
    // The history's points, then the graph's bottom right and bottom left corners.
    std::unique_ptr<CPoint[]> upperPoints;
    std::unique_ptr<CPoint[]> lowerPoints;
    bool rebuild = true;
    Tovrik::CParameter zoom;
};

} // namespace Tessim
