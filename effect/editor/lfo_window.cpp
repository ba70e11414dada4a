/*
 * Lays out the dials and shows one LFO cycle from a cached off-screen picture. A change of shape
 * or shift only marks the picture stale; drawContents makes it again, then notes the shape and
 * shift it shows so that the handler can compare against them. The constructor sizes both the
 * picture and the point buffer from the graph, which in turn is placed beside the shape dial. The
 * sync switch acts on the rate dial alone.
 */
#include "effect/editor/lfo_window.h"

#include "effect/dsp/generator_base.h"
#include "effect/framework/parameter.h"
#include "effect/gui/draw_context.h"
#include "effect/gui/render_context.h"
#include "effect/gui/tint_colors.h"

#include <cstring>
#include <new>

namespace Tessim
{

void CLFOWindow::CInfo::construct()
{
    object = new (std::nothrow) CLFOWindow(*this);
}

CLFOWindow::CLFOWindow(const CInfo& info) : Tessim_AttachedWindow(info), record(info)
{
    lfo.setWaveform(0);
    setColor(CColor(63, 50, 60, 255));
    setSquareSize(10.0);

    const CRect& panel = getOpenRect();
    Tessim_MiniDial::CInfo dial = columnRecord(115.0, 5.0, 16.0, 55.0);
    for (int32_t slot = 0; slot < kSlotCount; ++slot)
    {
        Tovrik::CParameter* parameter = info.parameters[slot];
        // Must come first, since the shape slot reads the parameter's maximum.
        if (parameter == nullptr)
            continue;
        // The record is reused for each dial, so without this the shape dial's steps would carry
        // over to the next ones.
        dial.stepped = false;
        dial.centreDetent = slot == 3 || slot == 4;
        if (slot == kShapeSlot)
        {
            dial.stepped = true;
            // The maximum gives the number of steps: a maximum of 5 makes 5 steps.
            dial.stepCount = static_cast<int32_t>(parameter->max);
        }
        // The BPM dial is made after this one from the same record and so keeps these indicator
        // settings.
        if (slot == kShiftSlot)
        {
            // The right column.
            dial.size = CRect(panel.right - 85.0, panel.top + 63.0, panel.right - 10.0, panel.top + 75.0);
            dial.indicatorRect = CRect(0.0, 0.0, 9.0, 9.0);
            dial.indicatorPosition = CPoint(25.0, 2.0);
        }
        if (slot == kBpmSlot)
        {
            dial.stepped = true;
            dial.stepCount = kBpmSteps;
        }
        // The sync handler, which runs at once, finds the rate dial made already.
        Tessim_MiniDial* made = addSlotDial(slot, dial, parameter, info.frame, true);
        if (made == nullptr)
            continue;
        if (slot == kShapeSlot)
        {
            const CRect& at = made->getViewSize();
            // 75 pixels wide, and 10 pixels taller than the dial at each end.
            graph = CRect(panel.right - 85.0, at.top - 10.0, panel.right - 10.0, at.bottom + 10.0);
            graph.snapToPixelCenters();
        }
        if (slot == 2)
            dial.size.offset(0.0, 5.0);
        if (slot == kBpmSlot)
            made->setDragRange(kBpmDragRange);
    }

    const double width = graph.right - graph.left;
    const double height = graph.bottom - graph.top;
    picture.unload();
    // Without a shape dial the graph has no area, so no picture is created and drawContents stops
    // after the outline.
    if (width >= 1.0 && height >= 1.0)
    {
        picture.create(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
        curve.resize(static_cast<size_t>(width));
    }
}

int32_t CLFOWindow::ShapeIndex(float value)
{
    // A little is added before rounding down, so 1.95 counts as shape 2 while 1.8 is still shape
    // 1.
    return SelectorIndex(value);
}

int32_t CLFOWindow::currentShape() const
{
    const Tovrik::CParameter* shape = slotParameter(kShapeSlot);
    // Without a shape parameter the picture shows shape 0.
    return shape != nullptr ? ShapeIndex(shape->value) : 0;
}

float CLFOWindow::currentShift() const
{
    const Tovrik::CParameter* shift = slotParameter(kShiftSlot);
    return shift != nullptr ? static_cast<float>(shift->value) : 0.0f;
}

void CLFOWindow::parameterChanged(Tovrik::CParameter* changed)
{
    if (changed == nullptr)
        return;
    if (isSlot(changed, kSyncSlot))
    {
        Tessim_MiniDial* rate = getSlotDial(kRateSlot);
        // With no rate dial, sync has nothing to change here.
        if (rate == nullptr)
            return;
        if (changed->value >= 0.5f)
        {
            rate->setDragRange(kSyncedRateDragRange);
            rate->setStepCount(kSyncedRateSteps);
            rate->setStepped(true);
            setDirty(true);
        }
        else
        {
            rate->setDragRange(kFreeRateDragRange);
            rate->setStepped(false);
        }
        return;
    }
    if (isSlot(changed, kShapeSlot) || isSlot(changed, kShiftSlot))
    {
        // A handler may run again for a value it has seen (the idle pass re-runs every handler
        // after a change off the GUI thread): only a new shape or shift makes the picture stale.
        if (currentShape() != picturedShape || currentShift() != picturedShift)
            redrawPicture = true;
        return;
    }
    Tessim_AttachedWindow::parameterChanged(changed);
}

void CLFOWindow::computeCurve(CDrawContext* context, const CRect& local, int32_t shape)
{
    const float w = static_cast<float>(local.right - local.left);
    const float h = static_cast<float>(local.bottom - local.top) * 0.5f;
    const float s = currentShift();
    const int32_t count = static_cast<int32_t>(w);
    // The buffer has one point per column of the picture; a wider rectangle would write past its
    // end.
    if (count <= 0 || static_cast<size_t>(count) > curve.size())
        return;

    // One cycle over the width: a rate of 1 Hz at a sample rate of the width in pixels.
    lfo.setSampleRate(w);
    lfo.setRate(1.0);
    lfo.setWaveform(shape);
    DSP::Generators::GeneratorBase* generator = lfo.getGenerator();
    if (generator == nullptr)
        return;
    generator->setSampleRate(w);
    generator->setFrequency(1.0);
    lfo.recalculateRate();
    generator->reset();
    // The generator is kept between pictures, so its phase is set back; otherwise a curve could
    // start where the last one ended.
    generator->setPhase(0.0);
    lfo.setShift(0.0f);
    lfo.setShift(s);

    context->setLineWidth(3.0);
    context->setFrameColor(TintColor200);
    for (int32_t i = 0; i < count; ++i)
    {
        // Each tick moves on by one column: at a width of 75, each of the 75 ticks covers 1/75 of
        // the cycle.
        const float v = generator->tickFloat();
        // Here h is half the height. With h at 16 and the top at 0, a value of 1 lands at 1.6, 0
        // at 16 and -1 at 30.4, so the factor 0.9 leaves a margin for the thick line.
        curve[static_cast<size_t>(i)] = CPoint(local.left + i, local.top + h - (v * 0.9f) * h);
    }
    context->drawLines(curve.data(), count);
}

void CLFOWindow::drawContents(CDrawContext* context)
{
    drawDials(context);
    RenderContext* render = context->getRenderContext();
    if (render == nullptr)
        return;
    const CPoint& shift = context->getOffset();
    context->setFrameColor(TintColor60);
    render->noFill();
    render->rectangle(graph.left + shift.x, graph.top + shift.y, graph.right + shift.x,
                      graph.bottom + shift.y);

    if (!picture.isLoaded())
        return;
    if (redrawPicture)
    {
        const int32_t shape = currentShape();
        CDrawContext& own = picture.getDrawContext();
        // Wipes the picture to full transparency first, or the new curve would be drawn over the
        // old one.
        if (own.getRenderContext() != nullptr)
            own.getRenderContext()->clear(RenderContext::Rgba(0, 0, 0, 0));
        // The picture has its own coordinates, starting at 0, 0; the graph's position matters only
        // when it is copied to the window.
        computeCurve(&own, CRect(0.0, 0.0, picture.getWidth(), picture.getHeight()), shape);
        picturedShape = shape;
        picturedShift = currentShift();
        redrawPicture = false;
    }
    picture.draw(context, graph, CPoint());
}

CView* CLFOWindow::newCopy() const
{
    // The copy has its own picture, which starts out stale and is made at its first draw.
    return CopyWindow(*this, record);
}

bool CLFOWindow::isTypeOf(const char* className) const
{
    if (className != nullptr && std::strcmp(className, "CLFOWindow") == 0)
        return true;
    return Tessim_AttachedWindow::isTypeOf(className);
}

const char* CLFOWindow::getClassName() const
{
    return "CLFOWindow";
}

} // namespace Tessim
