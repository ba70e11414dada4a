/*
 * Shows a group of choices and keeps one index, selected, in step with a framework parameter. A
 * press finds its entry by hit rectangle, opens a gesture and sends the entry's position to the
 * parameter; a change of the parameter comes back through setValue, which turns the normalized
 * value into an index again. Drawing moves the fades by the time elapsed since the last draw and
 * leaves the group dirty until the selected LED settles. Adding an entry lays out all of them
 * again, so the LED size and the steps must be set before the first one.
 */
#include "effect/gui/tessim_radio_group.h"

#include "effect/framework/parameter.h"
#include "effect/gui/animation_clock.h"
#include "effect/gui/bitmap.h"
#include "effect/gui/draw_context.h"
#include "effect/gui/frame.h"
#include "effect/gui/startup_fonts.h"

#include "os/bounded_copy.h"

#include <cmath>
#include <cstring>
#include <new>

namespace Tessim
{

void Tessim_RadioGroupControlInfo::construct()
{
    // A failed allocation leaves object null, and the editor's constructAndAdd then adds no view.
    object = new (std::nothrow) Tessim_RadioGroup(*this);
}

Tessim_RadioGroup::Tessim_RadioGroup(const Tessim_RadioGroupControlInfo& record)
    : CControl(record.size, nullptr, 0), layout(record.layout), onBitmap(record.onBitmap),
      offBitmap(record.offBitmap), ownerEntries(record.ownerEntries), horizontalStep(record.horizontalStep),
      verticalStep(record.verticalStep), drawOffBitmap(record.drawOffBitmap)
{
    // Without an on bitmap an LED counts as 12 by 12. This size has to be known before any
    // addEntry, because layoutEntries builds each entry's rectangles from it.
    const double ledWidth = onBitmap != nullptr ? onBitmap->getWidth() : 12.0;
    const double ledHeight = onBitmap != nullptr ? onBitmap->getHeight() : 12.0;
    ledRect = CRect(CPoint(size.left, size.top), CPoint(size.left + ledWidth, size.top + ledHeight));
    if (onBitmap != nullptr)
        onBitmap->remember();
    if (offBitmap != nullptr)
        offBitmap->remember();
    if (!ownerEntries)
    {
        for (int32_t i = 0; i < record.entryCount; ++i)
            addEntry(i, "");
    }
    // Stored before listening starts, since parameterChanged accepts only a change of the
    // parameter held here.
    parameter = record.parameter;
    Tovrik::ParameterChangeListener::attach(this, parameter);
    setDirty(true);
}

// The gesture is not copied, so a copy made during a press has no edit of its own to end.
Tessim_RadioGroup::Tessim_RadioGroup(const Tessim_RadioGroup& other)
    : CControl(other), entries(other.entries), layout(other.layout), ledRect(other.ledRect),
      onBitmap(other.onBitmap), offBitmap(other.offBitmap), labelColor(other.labelColor),
      entryHeight(other.entryHeight), entryWidth(other.entryWidth), selected(other.selected),
      labelInset(other.labelInset), ownerEntries(other.ownerEntries), lastTick(other.lastTick),
      horizontalStep(other.horizontalStep), verticalStep(other.verticalStep),
      drawOffBitmap(other.drawOffBitmap)
{
    std::memcpy(name, other.name, sizeof(name));
    // The destructor forgets both bitmaps, so the copy needs references of its own.
    if (onBitmap != nullptr)
        onBitmap->remember();
    if (offBitmap != nullptr)
        offBitmap->remember();
    parameter = other.parameter;
}

Tessim_RadioGroup::~Tessim_RadioGroup()
{
    if (onBitmap != nullptr)
        onBitmap->forget();
    if (offBitmap != nullptr)
        offBitmap->forget();
}

void Tessim_RadioGroup::addEntry(int32_t value, const char* label)
{
    Entry entry;
    entry.value = value;
    os::CopyBounded(entry.label, sizeof(entry.label), label);
    try
    {
        entries.push_back(entry);
    }
    catch (const std::bad_alloc&)
    {
        // Without memory the group keeps the entries it had, and their rectangles are still valid.
        return;
    }
    const int32_t count = getEntryCount();
    entryHeight = static_cast<int32_t>(count >= 2 ? size.getHeight() / (count + 1) : size.getHeight());
    entryWidth = static_cast<int32_t>(count >= 2 ? size.getWidth() / (count + 1) : size.getWidth());
    labelInset =
        static_cast<int32_t>(size.getWidth() / (count + 1)) - static_cast<int32_t>(ledRect.getWidth());
    layoutEntries();
}

void Tessim_RadioGroup::layoutEntries()
{
    const double ledWidth = ledRect.getWidth();
    const double ledHeight = ledRect.getHeight();
    double x = size.left;
    double y = size.top;
    for (Entry& entry : entries)
    {
        entry.ledRect = CRect(x, y, x + ledWidth, y + ledHeight);
        // The label takes what the LED leaves of one horizontal step: with a step of 50 and an LED
        // 12 wide it is 38 wide. The horizontal step therefore matters in a vertical group too,
        // where it sets how far to the right a click still hits.
        entry.labelRect = CRect(x + ledWidth, y, x + horizontalStep, y + verticalStep);
        entry.hitRect = entry.ledRect;
        entry.hitRect.unite(entry.labelRect);
        // Across, the step loses its fraction, so a step of 40.5 puts the LEDs 40 apart; down, the
        // fraction is kept.
        if (layout == kVertical)
            y += verticalStep;
        else
            x += std::trunc(horizontalStep);
    }
}

void Tessim_RadioGroup::removeAllEntries()
{
    entries.clear();
    entries.shrink_to_fit();
    // Back to the first index, so that selected names an existing entry as soon as one is added
    // again; draw indexes the entries with it unchecked.
    selected = 0;
}

bool Tessim_RadioGroup::getEntry(int32_t index, Entry* out) const
{
    if (out == nullptr || index < 0 || index >= getEntryCount())
        return false;
    *out = entries[static_cast<size_t>(index)];
    return true;
}

bool Tessim_RadioGroup::isOutOfRange(int32_t index) const
{
    return index >= getEntryCount();
}

void Tessim_RadioGroup::setName(const char* text)
{
    os::CopyBounded(name, sizeof(name), text);
}

void Tessim_RadioGroup::setValue(float v)
{
    value = v;
    const int32_t last = getEntryCount() - 1;
    // The 0.02 keeps a position that comes back slightly low on its own entry: with four entries,
    // 0.3333 gives 0.9999, which alone would floor to 0, but 1.0199 floors to 1.
    const double index = std::floor(last * static_cast<double>(v) + 0.02);
    // A value outside 0..1 (or NaN) still names an entry: the nearer end.
    selected = last <= 0 || !(index > 0.0) ? 0 : (index >= last ? last : static_cast<int32_t>(index));
    setDirty();
}

int32_t Tessim_RadioGroup::onMouseDown(CPoint& where, const int32_t&)
{
    const int32_t count = getEntryCount();
    for (int32_t i = 0; i < count; ++i)
    {
        if (!entries[static_cast<size_t>(i)].hitRect.pointInside(where))
            continue;
        selected = i;
        // The inverse of setValue: of four entries, index 2 gives 2 / 3. A single entry would
        // divide by zero, so it gets 0.
        value = count > 1 ? static_cast<double>(i) / (count - 1) : 0.0;
        // The gesture opens before the parameter is set, so that the change falls inside it.
        beginEdit();
        if (parameter != nullptr)
            Tovrik::SkewMap(parameter, static_cast<float>(value), nullptr);
        setDirty(true);
        break;
    }
    return MouseEventHandled;
}

int32_t Tessim_RadioGroup::onMouseUp(CPoint&, const int32_t&)
{
    endEdit();
    return MouseEventHandled;
}

void Tessim_RadioGroup::beginEdit()
{
    gesture.begin(frame, parameter);
}

void Tessim_RadioGroup::endEdit()
{
    gesture.end(frame);
}

bool Tessim_RadioGroup::removed(CView* parent)
{
    // Ended ahead of the base class call, because the gesture reports its end through the frame.
    if (isAttached())
        endEdit();
    return CControl::removed(parent);
}

void Tessim_RadioGroup::parameterChanged(Tovrik::CParameter* changed)
{
    if (changed == nullptr || changed != parameter)
    {
        CControl::parameterChanged(changed);
        return;
    }
    setValue(Tovrik::PlainToNormalized(changed));
}

void Tessim_RadioGroup::draw(CDrawContext* context)
{
    if (name[0] != '\0')
    {
        context->setDrawMode(DrawModeCopy);
        context->setFont(&StartupFont4(), 0);
        context->setFontColor(CColor(0, 0, 0, 255));
        context->drawString(name, size, true, TextAlignLeft);
    }
    // With no entries there is nothing for selected to index below, so draw has to leave here.
    if (entries.empty())
    {
        setDirty(false);
        return;
    }
    const uint32_t now = AnimationTicks(context);
    // The step follows elapsed time and not the number of draws: 30 ms give 50 units, and a full
    // fade takes about 153 ms at any frame rate. The unsigned difference stays right when the tick
    // count wraps.
    const float step = static_cast<float>(now - lastTick) / 60.0f * 100.0f;
    lastTick = now;
    // The LEDs need both bitmaps; with one missing only the labels are drawn, and the group is
    // clean after one draw.
    const bool animated = onBitmap != nullptr && offBitmap != nullptr;
    const int32_t offAlpha = active ? 255 : 60;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        Entry& entry = entries[i];
        if (animated)
        {
            entry.fade += static_cast<int32_t>(i) == selected ? step : -step;
            // The limits store exactly 255 here and exactly 0 below, which lets the test at the
            // end compare floats for equality.
            if (entry.fade > 255.0f)
                entry.fade = 255.0f;
            // The off LED goes down first and the on LED is blended over it by its fade.
            if (drawOffBitmap)
                offBitmap->drawAlpha(context, entry.ledRect, CPoint(), offAlpha);
            if (entry.fade > 0.0f)
            {
                // An inactive group shows the on LED at a quarter of its fade, so at most at 63.
                const float alpha = active ? entry.fade : entry.fade * 0.25f;
                onBitmap->drawAlpha(context, entry.ledRect, CPoint(), static_cast<int32_t>(alpha));
            }
            else
                entry.fade = 0.0f;
        }
        if (entry.label[0] != '\0')
        {
            context->setFontColor(labelColor);
            context->drawString(entry.label, entry.labelRect, true, TextAlignLeft);
        }
    }
    // Dirty until the animation settles: the selected LED full when active, out when inactive.
    const float selectedFade = entries[static_cast<size_t>(selected)].fade;
    if (!animated || (active ? selectedFade == 255.0f : selectedFade == 0.0f))
        setDirty(false);
}

bool Tessim_RadioGroup::isTypeOf(const char* className) const
{
    if (className != nullptr && std::strcmp(className, "Tessim_RadioGroup") == 0)
        return true;
    return CControl::isTypeOf(className);
}

CView* Tessim_RadioGroup::newCopy() const
{
    return new (std::nothrow) Tessim_RadioGroup(*this);
}

const char* Tessim_RadioGroup::getClassName() const
{
    return "Tessim_RadioGroup";
}

} // namespace Tessim
