#include "effect/gui/tessimor_editor.h"

#include "effect/gui/bitmap.h"
#include "effect/gui/construction_records.h"
#include "effect/gui/frame.h"
#include "effect/gui/platform_window.h"

#include "effect/framework/idle_list.h"
#include "effect/framework/tovrik_os.h"
#include "os/clock.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace Tessim
{

namespace
{

// The knob mode the host last set, for every editor of the module.
int32_t g_knobMode = 0;

// Tick counts wrap: their order is their difference's sign.
bool Before(uint32_t a, uint32_t b)
{
    return static_cast<int32_t>(a - b) < 0;
}

} // namespace

CTessimorEditor::CTessimorEditor(Tovrik::TovrikOS* pluginObject)
    : AEffEditor(nullptr), rect{0, 0, 0, 0}, pluginObject(pluginObject), nextIdleTime(os::TickCount())
{
}

CTessimorEditor::~CTessimorEditor()
{
    // A host that destroys the editor without closing it: the frame would keep its window, its
    // controls their parameters and the idle list its entry.
    if (frame != nullptr || systemWindow != nullptr)
        CTessimorEditor::close();
    CTessimorEditor::deleteRetiredFrame();
    // An entry flagged at close is unlinked at the next tick and never idled; one left by an
    // editor that was never closed is flagged here.
    Tovrik::IdleList::Module().remove(this);
}

bool CTessimorEditor::getRect(ERect** out)
{
    if (out == nullptr)
        return false;
    *out = &rect;
    return true;
}

bool CTessimorEditor::open(void* parentWindow)
{
    // A second open without close would leave the first frame, its window and its controls.
    if (frame != nullptr || systemWindow != nullptr)
        close();
    Tovrik::IdleList::Module().add(this);
    deleteRetiredFrame();
    const CRect size(0.0, 0.0, static_cast<double>(rect.right), static_cast<double>(rect.bottom));
    systemWindow = parentWindow;
    newFrame = createFrame(size, parentWindow, this);
    buildViews();
    frame = newFrame;
    if (frame != nullptr)
    {
        frame->setDirty(true);
        frame->invalid();
    }
    return true;
}

void CTessimorEditor::close()
{
    Tovrik::IdleList::Module().remove(this);
    systemWindow = nullptr;
    newFrame = nullptr;
    retireFrame();
}

void CTessimorEditor::retireFrame()
{
    if (frame == nullptr)
        return;
    // A frame kept from before that was never reopened goes first.
    if (retiredFrame != nullptr && retiredFrame != frame)
        deleteRetiredFrame();
    retiredFrame = frame;
    frame = nullptr;
    // The host may reuse its window at once: ours leaves it now.
    retiredFrame->closeWindow();
}

bool CTessimorEditor::onKeyDown(VstKeyCode& keyCode)
{
    return frame != nullptr && frame->onKeyDown(keyCode) >= 1;
}

bool CTessimorEditor::onKeyUp(VstKeyCode& keyCode)
{
    return frame != nullptr && frame->onKeyUp(keyCode) >= 1;
}

bool CTessimorEditor::onWheel(float distance)
{
    if (frame == nullptr)
        return false;
    CPoint where;
    frame->getCurrentMouseLocation(where);
    const int32_t buttons = frame->getCurrentMouseButtons();
    return frame->onWheel(where, distance, buttons);
}

bool CTessimorEditor::setKnobMode(VstInt32 mode)
{
    g_knobMode = mode;
    return true;
}

int32_t CTessimorEditor::getKnobMode() const
{
    return g_knobMode;
}

void CTessimorEditor::parameterChanged(int32_t, float) {}

void CTessimorEditor::draw(ERect* area)
{
    if (frame == nullptr)
        return;
    CRect update = frame->getViewSize();
    if (area != nullptr)
        update = CRect(std::min(area->left, area->right), std::min(area->top, area->bottom),
                       std::max(area->left, area->right), std::max(area->top, area->bottom));
    frame->drawRect(nullptr, update);
}

void CTessimorEditor::setEditorSize(int16_t width, int16_t height)
{
    rect.top = 0;
    rect.left = 0;
    rect.bottom = height;
    rect.right = width;
}

void CTessimorEditor::setFrameBackground(CBitmap* background)
{
    if (newFrame != nullptr)
        newFrame->setBackground(background);
}

CFrame* CTessimorEditor::createFrame(const CRect& size, void* parentWindow,
                                     VSTGUIEditorInterface* editorInterface)
{
    return new CFrame(size, parentWindow, editorInterface);
}

void CTessimorEditor::deleteRetiredFrame()
{
    if (retiredFrame == nullptr)
        return;
    CFrame* retired = retiredFrame;
    retiredFrame = nullptr;
    retired->forget();
}

uint32_t CTessimorEditor::tickCount() const
{
    return os::TickCount();
}

void CTessimorEditor::sleep(uint32_t milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void CTessimorEditor::doIdleStuff()
{
    if (inIdle)
        return;
    inIdle = true;
    uint32_t now = tickCount();
    if (Before(now, nextIdleTime))
    {
        sleep(kIdleSleepMs);
        now += kIdleSleepMs;
        if (Before(now + kIdleEarlyLimitMs, nextIdleTime))
        {
            inIdle = false;
            return;
        }
    }
    idle();
    // A tracking loop keeps the window painting.
    if (frame != nullptr && frame->getWindow() != nullptr)
        frame->getWindow()->paintIfDue();
    nextIdleTime = now + kIdlePeriodMs;
    if (frame != nullptr)
        frame->update();
    inIdle = false;
}

void CTessimorEditor::beginEdit(int32_t tag)
{
    if (pluginObject != nullptr)
        pluginObject->beginEdit(tag);
}

void CTessimorEditor::endEdit(int32_t tag)
{
    if (pluginObject != nullptr)
        pluginObject->endEdit(tag);
}

void CTessimorEditor::constructAndAdd(Tessim_ObjectConstructorInfoBase* record)
{
    if (record == nullptr)
        return;
    if (record->frame == nullptr)
        record->frame = newFrame;
    CView* made = nullptr;
    switch (record->type)
    {
    case 100:
    case 101:
    case 103:
    case 104:
    case 105:
    case 106:
    case 107:
    case kRecordLabel:
        // Only a text record carries what a display or a label is made of: another record's
        // fields read as a text record's would be garbage.
        if (const auto* text = dynamic_cast<const CTextLabelInfo*>(record))
            made = record->type == kRecordLabel ? MakeLabel(*text) : MakeParamDisplay(*text);
        break;
    case kRecordConstructs:
    case kRecordConstructsByDefault:
        record->object = nullptr;
        record->construct();
        made = record->object;
        break;
    default:
        break;
    }
    // The construction's reference goes to the frame with the view: removing it releases both.
    if (made != nullptr && newFrame != nullptr)
        newFrame->addView(made);
    record->object = made;
}

} // namespace Tessim
