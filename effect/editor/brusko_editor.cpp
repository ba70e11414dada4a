#include "effect/editor/brusko_editor.h"

#include "effect/editor/my_frame.h"
#include "effect/gui/bitmap.h"
#include "effect/gui/editor_bitmap_table.h"
#include "effect/gui/platform_window.h"
#include "effect/product/brusko.h"

#include <cstring>
#include <mutex>

namespace
{

// The shared set, as the first editor found it in the picture table (which owns the bitmaps).
Tessim::CBitmap* g_sharedBitmaps[CBruskoEditor::kSharedBitmapCount] = {};
// Hosts may make plug-in instances on more than one thread; their editors load the set once.
std::mutex g_sharedBitmapsMutex;

} // namespace

const char* const CBruskoEditor::kSharedBitmapNames[kSharedBitmapCount] = {
    "Background.png", "dial87px.png",      "dial54px_small.png", "ledOn.png",        "ledOff.png",
    "linkBtn.png",    "HorizontalDip.png", "ArrowDownBig.png",   "ArrowLeftBig.png", "ArrowRightBig.png",
};

BruskoEditorServices* CreateBruskoEditor(CBrusko* product)
{
    return new CBruskoEditor(product);
}

CBruskoEditor::CBruskoEditor(CBrusko* product) : CTessimorEditor(product), product_(product)
{
    Tovrik::SetKey(&readout, "READOUT");
    readout.id = kReadoutId;
    readout.displayType = 11;
    readout.textSize = sizeof readoutText;
    readout.userData = readoutText;
    struct Page
    {
        Tovrik::CParameter* parameter;
        const char* key;
        int32_t id;
    };
    for (const Page& page :
         {Page{&pageLeft, "PAGELEFT", kPageLeftId}, Page{&pageRight, "PAGERIGHT", kPageRightId}})
    {
        Tovrik::SetKey(page.parameter, page.key);
        page.parameter->id = page.id;
        Tovrik::SetMax(page.parameter, 10.0f);
        Tovrik::SetMin(page.parameter, 0.0f);
    }

    LoadSharedBitmaps();
    setEditorSize(kWidth, kHeight);
    presetInterface.SetProduct(product);
}

CBruskoEditor::~CBruskoEditor()
{
    // The frame's controls listen to the editor's parameters: they go before the parameters do,
    // which the base's own clean-up would be too late for.
    if (frame != nullptr || systemWindow != nullptr)
        close();
    deleteRetiredFrame();
}

void CBruskoEditor::LoadSharedBitmaps()
{
    std::lock_guard<std::mutex> lock(g_sharedBitmapsMutex);
    // The background marks the set as loaded; a set without one is tried again whole.
    if (g_sharedBitmaps[0] != nullptr && g_sharedBitmaps[0]->isLoaded())
        return;
    for (int32_t i = 0; i < kSharedBitmapCount; ++i)
        g_sharedBitmaps[i] = Tessim::FindEditorBitmap(kSharedBitmapNames[i]);
}

Tessim::CBitmap* CBruskoEditor::GetSharedBitmap(const char* name)
{
    if (name == nullptr)
        return nullptr;
    std::lock_guard<std::mutex> lock(g_sharedBitmapsMutex);
    for (int32_t i = 0; i < kSharedBitmapCount; ++i)
    {
        if (std::strcmp(kSharedBitmapNames[i], name) == 0)
            return g_sharedBitmaps[i] != nullptr && g_sharedBitmaps[i]->isLoaded() ? g_sharedBitmaps[i]
                                                                                   : nullptr;
    }
    return nullptr;
}

bool CBruskoEditor::open(void* parentWindow)
{
    const bool opened = CTessimorEditor::open(parentWindow);
    if (frame == nullptr)
        return opened;
    idleWorked = false;
    followShownParameters();
    feed.start();
    // The window shows the editor at once, before the host first gives it time (a VST 3 host
    // that offers no run loop never does).
    if (Tessim::PlatformWindow* window = frame->getWindow())
        window->paintIfDue();
    return opened;
}

void CBruskoEditor::close()
{
    // The feed first: from here the audio thread's blocks go nowhere, and the views that showed
    // them may go.
    feed.stop();
    feedSink = nullptr;
    viewsSink.setMultiDisplay(nullptr);
    viewsSink.setWindows(nullptr, nullptr, nullptr);
    forgetViews();
    leaveShownParameters();
    CTessimorEditor::close();
}

void CBruskoEditor::idle()
{
    if (frame == nullptr || idleBusy)
        return;
    idleBusy = true;
    const uint32_t now = tickCount();
    if (!idleWorked || now - lastIdleTick >= kIdleWorkIntervalMs)
    {
        const bool fed = feed.drain(feedSink);
        const bool input = static_cast<CMyFrame*>(frame)->takeInput();
        const bool changed = shownParameterChanged.exchange(false, std::memory_order_acq_rel);
        if (!idleWorked || fed || input || changed || frame->getFocusView() != nullptr)
        {
            lastChangeTick = now;
            passesSinceChange = 0;
        }
        if (now - lastChangeTick < kSettleMs || passesSinceChange < kSettlePasses)
        {
            ++passesSinceChange;
            frame->idle();
            if (feedSink != nullptr && product_ != nullptr)
                feedSink->linkRingModFrequency(product_->getRingModFrequency());
            frame->invalid();
        }
        lastIdleTick = now;
        idleWorked = true;
    }
    idleBusy = false;
}

void CBruskoEditor::setMultiDisplay(Tessim::CMultiDisplay* display)
{
    viewsSink.setMultiDisplay(display);
    feedSink = &viewsSink;
}

void CBruskoEditor::setAttachedWindows(Tessim::CEnvelopeWindow* envelope, Tessim::CLimiterWindow* limiter,
                                       Tessim::CRingModWin* ringMod)
{
    viewsSink.setWindows(envelope, limiter, ringMod);
    feedSink = &viewsSink;
}

bool CBruskoEditor::isEffectParameter(int32_t tag) const
{
    // The gestures' tags are the parameters' identifiers, which are the effect's indices. The
    // editor's own parameters, the windows' own (the envelope's zoom) and the product's
    // properties outside the table (the global limiter switch, 1000) are no host's business.
    return product_ != nullptr && tag != kReadoutId && tag != kPageLeftId && tag != kPageRightId &&
           product_->getParameter(tag) != nullptr;
}

void CBruskoEditor::beginEdit(int32_t tag)
{
    if (isEffectParameter(tag))
        CTessimorEditor::beginEdit(tag);
}

void CBruskoEditor::endEdit(int32_t tag)
{
    if (isEffectParameter(tag))
        CTessimorEditor::endEdit(tag);
}

Tessim::CFrame* CBruskoEditor::createFrame(const Tessim::CRect& size, void* parentWindow,
                                           Tessim::VSTGUIEditorInterface* editorInterface)
{
    CMyFrame* made = makeFrame(size, parentWindow, editorInterface);
    if (made != nullptr)
        made->setReadoutParameter(&readout);
    return made;
}

CMyFrame* CBruskoEditor::makeFrame(const Tessim::CRect& size, void* parentWindow,
                                   Tessim::VSTGUIEditorInterface* editorInterface)
{
    return new CMyFrame(size, parentWindow, editorInterface);
}

void CBruskoEditor::UpdateFromAudioBlock()
{
    if (product_ == nullptr)
        return;
    // The detectors gather the block's peaks; they are emptied for the next block whether or not
    // the editor shows them, so the first block after an open carries its own levels.
    DSP::StereoPeakDetector& input = product_->getInputStage();
    DSP::StereoPeakDetector& output = product_->getOutputStage();
    BruskoBlockRecord record;
    record.inputLeft = input.maxLeft;
    record.inputRight = input.maxRight;
    record.outputLeft = output.maxLeft;
    record.outputRight = output.maxRight;
    input.resetMeters();
    output.resetMeters();
    if (!feed.isRunning())
        return;
    record.lowEnvelope = product_->getLowEnvelopeValue();
    record.highEnvelope = product_->getHighEnvelopeValue();
    record.limiterGain = product_->getLimiterMeterGain();
    const DSP::AudioStereoBus& bus = product_->getMainBus();
    feed.push(record, bus.left(), bus.right(), product_->getDisplayFrames());
}

void CBruskoEditor::EditorClearEnvelopeDisplay()
{
    feed.requestEnvelopeClear();
}

void CBruskoEditor::EditorClearLevelDisplay()
{
    feed.requestLevelClear();
}

void CBruskoEditor::valueChanged(Tovrik::CParameter*)
{
    shownParameterChanged.store(true, std::memory_order_release);
}

void CBruskoEditor::followShownParameters()
{
    leaveShownParameters();
    for (int32_t i = 0; product_ != nullptr && product_->getParameter(i) != nullptr; ++i)
        followed.push_back(product_->getParameter(i));
    if (product_ != nullptr)
    {
        followed.push_back(product_->getPresetNameProperty());
        followed.push_back(product_->getGlobalLimiterProperty());
    }
    for (Tovrik::CParameter* shown : {&readout, &pageLeft, &pageRight})
        followed.push_back(shown);
    for (Tovrik::CParameter* shown : followed)
        Tovrik::ParameterChangeListener::attach(this, shown);
}

void CBruskoEditor::leaveShownParameters()
{
    for (Tovrik::CParameter* shown : followed)
        Tovrik::ParameterChangeListener::detach(this, shown);
    followed.clear();
}
