/*
 * Gathers follower values block by block into one peak per column, scrolls both histories by one
 * entry for each finished column, and turns them into filled polygons at the next draw. New data
 * only sets the rebuild flag; drawContents does the conversion and clears it. The constructor
 * works in a fixed order: the dials come first because the graphs are placed beside them, and the
 * buffers last because the upper graph's width gives their length.
 */
#include "effect/editor/envelope_window.h"

#include "effect/gui/draw_context.h"
#include "effect/gui/render_context.h"
#include "effect/gui/tint_colors.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace Tessim
{

namespace
{

// The graph beside a dial: a given width at the panel's right, 10 pixels above and below.
CRect GraphBeside(const CRect& dial, const CRect& panel, double fromRight, double toRight)
{
    // The distances are measured from the panel's right edge: 90 and 10 give a graph 80 pixels
    // wide.
    return CRect(panel.right - fromRight, dial.top - 10.0, panel.right - toRight, dial.bottom + 10.0);
}

} // namespace

void CEnvelopeWindow::CInfo::construct()
{
    object = new (std::nothrow) CEnvelopeWindow(*this);
}

CEnvelopeWindow::CEnvelopeWindow(const CInfo& info) : Tessim_AttachedWindow(info), record(info)
{
    setColor(CColor(50, 63, 60, 255));
    setSquareSize(10.0);

    const CRect& panel = getOpenRect();
    Tessim_MiniDial::CInfo dial = columnRecord(93.0, 5.0, 16.0, 35.0);
    for (int32_t slot = 0; slot < kSlotCount; ++slot)
    {
        // The strengths and the boost run from negative to positive.
        dial.centreDetent = slot == 2 || slot == 5 || slot == 7;
        // The dials follow their parameters; the window does not.
        Tessim_MiniDial* made = addSlotDial(slot, dial, info.parameters[slot], info.frame, false);
        // A slot without a dial skips the layout steps below, so a graph tied to it keeps its
        // default rectangle.
        if (made == nullptr)
            continue;
        if (slot == 1)
            upperGraph = GraphBeside(made->getViewSize(), panel, 90.0, 10.0);
        // The left and right edges come from the upper graph, so slot 1 must be handled before
        // slot 4. Equal widths let one history length serve both graphs.
        if (slot == 4)
            lowerGraph = CRect(upperGraph.left, made->getViewSize().top - 10.0, upperGraph.right,
                               made->getViewSize().bottom + 10.0);
        if (slot == 2 || slot == 5)
            dial.size.offset(0.0, 5.0);
        // The last two dials form a second column.
        if (slot == 5)
            dial.size.moveTo(CPoint(panel.left + 100.0, panel.top + 103.0));
    }
    upperGraph.snapToPixelCenters();
    lowerGraph.snapToPixelCenters();

    Tovrik::SetKey(&zoom, "PPZOOM");
    zoom.shortLabel = "Zoom";
    zoom.longName = "Zoom";
    // The maximum first: the framework refuses a minimum that would leave the range empty.
    Tovrik::SetMax(&zoom, 15.0f);
    Tovrik::SetMin(&zoom, 1.0f);
    Tovrik::SetValue(&zoom, 10.0f);
    Tovrik::SetDefault(&zoom, 10.0f);
    // The window starts to listen only once the range and value are set, so its handler never sees
    // a half-prepared zoom.
    listenTo(&zoom);

    // The zoom dial keeps what the last parameter dial left in the record, and has no frame.
    dial.size = CRect(0.0, 0.0, 93.0, 12.0).offset(panel.left + 120.0, panel.top + 55.0);
    dial.fontSize = 8.0;
    dial.displayFlags = Tessim_MiniDial::ShowName | Tessim_MiniDial::NameLeft;
    dial.indicatorRect = CRect(0.0, 0.0, 9.0, 9.0);
    dial.indicatorPosition = CPoint(30.0, 1.0);
    zoomDial = addDialRow(dial, &zoom, nullptr);

    const double width = upperGraph.right - upperGraph.left;
    // One entry per whole pixel: the cast drops a fraction, so 80.5 would give 80.
    historyLength = width > 0.0 ? static_cast<int32_t>(width) : 0;
    const size_t length = static_cast<size_t>(historyLength);
    // The trailing parentheses set the floats to zero. A length of 0 still yields a non-null
    // pointer, so it is not mistaken for a failed allocation below.
    upperHistory.reset(new (std::nothrow) float[length]());
    lowerHistory.reset(new (std::nothrow) float[length]());
    // Room beyond the history is needed for the two corner points that rebuildPolygon adds.
    upperPoints.reset(new (std::nothrow) CPoint[length + 10]);
    lowerPoints.reset(new (std::nothrow) CPoint[length + 10]);
    // One failed allocation switches off both histories. The other methods test historyLength, not
    // the pointers, before they touch the buffers.
    if (upperHistory == nullptr || lowerHistory == nullptr || upperPoints == nullptr ||
        lowerPoints == nullptr)
        historyLength = 0;
    clearHistory();
}

// The zoom is a member, so it is destroyed before the base class destructor runs; leaving the
// clean-up to the base would be too late.
CEnvelopeWindow::~CEnvelopeWindow()
{
    // The zoom dial and the window follow the zoom parameter: both leave it before it goes.
    releaseDials();
    leaveParameters();
}

void CEnvelopeWindow::parameterChanged(Tovrik::CParameter* changed)
{
    if (changed != nullptr && changed == &zoom)
    {
        // At least one block per column. The running count is kept: if 7 blocks are counted and
        // the zoom drops to 3, the next block finishes the column.
        blocksPerColumn = std::max(1, SelectorIndex(zoom.value));
        return;
    }
    Tessim_AttachedWindow::parameterChanged(changed);
}

void CEnvelopeWindow::addEnvelopeValues(float lowPass, float highPass)
{
    upperPeak = std::max(upperPeak, lowPass);
    lowerPeak = std::max(lowerPeak, highPass);
    // With 10 blocks per column, nine calls only raise the peaks and the tenth stores them.
    if (++blockCounter < blocksPerColumn)
        return;
    if (historyLength > 0)
    {
        const size_t last = static_cast<size_t>(historyLength - 1);
        // The ranges overlap, which memmove allows and memcpy does not. With 80 entries, 79 move
        // down by one and index 79 takes the new peak; with one entry nothing moves.
        std::memmove(upperHistory.get(), upperHistory.get() + 1, last * sizeof(float));
        std::memmove(lowerHistory.get(), lowerHistory.get() + 1, last * sizeof(float));
        upperHistory[last] = upperPeak;
        lowerHistory[last] = lowerPeak;
    }
    // Peaks restart from 0 even without a history, so a value below 0 counts as 0.
    upperPeak = 0.0f;
    lowerPeak = 0.0f;
    rebuild = true;
    blockCounter = 0;
}

void CEnvelopeWindow::clearHistory()
{
    blockCounter = 0;
    upperPeak = 0.0f;
    lowerPeak = 0.0f;
    if (historyLength > 0)
    {
        const size_t length = static_cast<size_t>(historyLength);
        std::fill(upperHistory.get(), upperHistory.get() + length, 0.0f);
        std::fill(lowerHistory.get(), lowerHistory.get() + length, 0.0f);
        std::fill(upperPoints.get(), upperPoints.get() + length + 2, CPoint());
        std::fill(lowerPoints.get(), lowerPoints.get() + length + 2, CPoint());
    }
    // The flat lines are drawn at once, not only after the next column.
    rebuild = true;
}

void CEnvelopeWindow::rebuildPolygon(const float* history, const CRect& graph, CPoint* points) const
{
    const double height = graph.bottom - graph.top;
    double x = graph.left;
    // A value of 0.25 in a graph 32 pixels high lies 8 pixels above the bottom. Values over 1 are
    // capped here, while the history keeps them as they came.
    for (int32_t i = 0; i < historyLength; ++i, x += 1.0)
        points[i] = CPoint(x, graph.bottom - std::min(history[i], 1.0f) * height);
    // The two bottom corners close the curve into an area that can be filled.
    points[historyLength] = CPoint(graph.right, graph.bottom);
    points[historyLength + 1] = CPoint(graph.left, graph.bottom);
}

void CEnvelopeWindow::drawGraph(CDrawContext* context, const CPoint* points) const
{
    context->setFillColor(TintColor130);
    context->setFrameColor(TintColor200);
    context->drawPolygon(points, historyLength + 2, true, false);
}

void CEnvelopeWindow::drawContents(CDrawContext* context)
{
    drawDials(context);
    RenderContext* render = context->getRenderContext();
    if (render == nullptr)
        return;
    // Shapes drawn straight through the render context need the offset added by hand; the polygons
    // go through the draw context without it.
    const CPoint& shift = context->getOffset();
    context->setFrameColor(TintColor200);
    for (const CRect* graph : {&upperGraph, &lowerGraph})
    {
        if (graph->isEmpty())
            continue;
        render->noFill();
        render->setLineColor(
            RenderContext::Rgba(TintColor200.red, TintColor200.green, TintColor200.blue, TintColor200.alpha));
        render->rectangle(graph->left + shift.x, graph->top + shift.y, graph->right + shift.x,
                          graph->bottom + shift.y);
    }
    if (historyLength <= 0)
        return;
    // Both polygons are reused until a column is finished or the history is cleared, so other
    // redraws skip the conversion.
    if (rebuild)
    {
        rebuildPolygon(upperHistory.get(), upperGraph, upperPoints.get());
        rebuildPolygon(lowerHistory.get(), lowerGraph, lowerPoints.get());
        rebuild = false;
    }
    drawGraph(context, upperPoints.get());
    if (!lowerGraph.isEmpty())
        drawGraph(context, lowerPoints.get());
}

CView* CEnvelopeWindow::newCopy() const
{
    CEnvelopeWindow* copy = CopyWindow(*this, record);
    if (copy == nullptr)
        return nullptr;
    // The zoom is not part of the record, so a new window starts at 10 and must be given this
    // one's value.
    Tovrik::SetValue(&copy->zoom, zoom.value);
    copy->blockCounter = blockCounter;
    copy->upperPeak = upperPeak;
    copy->lowerPeak = lowerPeak;
    // Copying is only in bounds when both windows got buffers of the same length; one may have
    // failed to allocate. The copy's rebuild flag is still set from its construction, so its
    // polygons are made from the copied values at its first draw.
    if (copy->historyLength == historyLength && historyLength > 0)
    {
        std::copy(upperHistory.get(), upperHistory.get() + historyLength, copy->upperHistory.get());
        std::copy(lowerHistory.get(), lowerHistory.get() + historyLength, copy->lowerHistory.get());
    }
    return copy;
}

bool CEnvelopeWindow::isTypeOf(const char* className) const
{
    if (className != nullptr && std::strcmp(className, "CEnvelopeWindow") == 0)
        return true;
    return Tessim_AttachedWindow::isTypeOf(className);
}

const char* CEnvelopeWindow::getClassName() const
{
    return "CEnvelopeWindow";
}

} // namespace Tessim
