#pragma once
// The effect's editor: the VST 2.4 editor object that the product creates in its constructor
// (through CreateBruskoEditor, which the plug-in binaries hand to it) and owns for its whole
// life, and that the host adapters open, size, idle and close. It opens a 534 x 488 CMyFrame in
// the host's window on the shared background, keeps the three editor-side parameters (the
// readout text and the two page selectors of the attached windows, which no host sees), and
// carries the audio feed from the product's blocks to its views.
//
// Threads:
// - open, close, idle, keys, the wheel and the layout run in the host's GUI thread; idle comes
//   from the module's idle list, which only the host's GUI thread drives (effEditIdle, the VST 3
//   view's run-loop timer).
// - UpdateFromAudioBlock runs in the audio thread after every processed block. It reads the
//   product's audio-side values and writes only into the feed (brusko_audio_feed.h), which the
//   editor holds for its whole life: nothing it touches is cleared or freed while the product
//   lives, and it never reaches a view, allocates, locks or touches X11. Idle drains the feed
//   into the views in block order.
// - The display clears come from the product's reset, on any thread: they only leave word in
//   the feed, which the next idle pass honours.
//
// Shared pictures: the ten pictures every instance shows are decoded once per process, by the
// first editor made (a set whose background could not be had is tried again by the next one),
// and kept by the GUI library's picture table, which frees them when the library is unloaded.

#include "effect/editor/brusko_audio_feed.h"
#include "effect/editor/brusko_feed_sink.h"
#include "effect/editor/brusko_views_sink.h"
#include "effect/framework/parameter.h"
#include "effect/framework/parameter_change_listener.h"
#include "effect/framework/preset_interface.h"
#include "effect/gui/tessimor_editor.h"
#include "effect/product/brusko_editor_services.h"

#include <atomic>
#include <cstdint>
#include <vector>

class CBrusko;
class CMyFrame;
class CPresetBrowser;

namespace Tessim
{
class CBitmap;
class CEnvelopeWindow;
class CLimiterWindow;
class CMultiDisplay;
class CRingModWin;
class Tessim_AnimKnob;
class Tessim_TextEdit;
} // namespace Tessim

class CBruskoEditor : public Tessim::CTessimorEditor,
                      public Tovrik::ParameterChangeListener,
                      public BruskoEditorServices
{
public:
    static constexpr int16_t kWidth = 534;
    static constexpr int16_t kHeight = 488;
    // Idle work and a whole-frame redraw come at most this often, whatever the host's idle rate.
    static constexpr uint32_t kIdleWorkIntervalMs = 33;
    // After the last change, passes go on redrawing this long, while glides, fades and meters
    // come to rest...
    static constexpr uint32_t kSettleMs = 3000;
    // ... and for at least this many working passes, since a glide steps once per redraw however
    // slowly a host idles.
    static constexpr uint32_t kSettlePasses = kSettleMs / kIdleWorkIntervalMs;
    static constexpr int32_t kReadoutId = 0x70705244;   // 'ppRD'
    static constexpr int32_t kPageLeftId = 0x5047454C;  // 'PGEL'
    static constexpr int32_t kPageRightId = 0x50474552; // 'PGER'
    static constexpr int32_t kSharedBitmapCount = 10;

    explicit CBruskoEditor(CBrusko* product);
    ~CBruskoEditor() override;
    CBruskoEditor(const CBruskoEditor&) = delete;
    CBruskoEditor& operator=(const CBruskoEditor&) = delete;

    // The base opens the frame and builds the views; then the feed starts a new session.
    bool open(void* parentWindow) override;
    // The feed stops and the views' references go before the frame is retired.
    void close() override;
    // Nothing without a frame or from inside a pass; otherwise, once 33 ms have passed since the
    // last pass that worked (or at the first pass after open): the feed is drained, and when
    // something may have changed (audio arrived, a parameter changed on any thread, input reached
    // the frame, a field or menu is open), or within kSettleMs after that, the controls take the
    // changes that came off the GUI thread, the ring modulator's window gets the carrier
    // frequency and the whole frame is redrawn. A settled window is neither redrawn nor copied.
    void idle() override;
    // Only gestures of the effect's parameters reach the product; the rest stay in the editor.
    void beginEdit(int32_t tag) override;
    void endEdit(int32_t tag) override;
    bool isEffectParameter(int32_t tag) const;

    // The window's content: the readout empty, the background, the eight knobs with their
    // value displays, the slope selectors, the multi display, the five attached windows with
    // their close button, the buttons, the preset name and the preset bar, each bound to its parameter (an
    // index the product has no parameter for leaves the control unbound). The preset folder is found and
    // listed at the first open.
    void buildViews() override;
    // A CMyFrame that clears the readout.
    Tessim::CFrame* createFrame(const Tessim::CRect& size, void* parentWindow,
                                Tessim::VSTGUIEditorInterface* editorInterface) override;

    AEffEditor* getVstEditor() override { return this; }
    void UpdateFromAudioBlock() override;
    void EditorClearEnvelopeDisplay() override;
    void EditorClearLevelDisplay() override;

    // Any thread: a parameter the window shows changed. The views listen to theirs; the editor
    // only notes that its next idle pass has something to redraw.
    void valueChanged(Tovrik::CParameter* parameter) override;

    // Where idle drains the feed: the layout sets it with the views that show the feed, and
    // close clears it with them. Null: what arrives is dropped.
    void setFeedSink(BruskoFeedSink* sink) { feedSink = sink; }
    BruskoFeedSink* getFeedSink() const { return feedSink; }
    // The layout's multi display (a view of the open frame): from here idle drains the feed into
    // it, through the editor's own sink; close lets it go with the other views.
    void setMultiDisplay(Tessim::CMultiDisplay* display);
    Tessim::CMultiDisplay* getMultiDisplay() const { return viewsSink.getMultiDisplay(); }
    // The same for the attached windows the feed reaches (null for one the layout lacks).
    void setAttachedWindows(Tessim::CEnvelopeWindow* envelope, Tessim::CLimiterWindow* limiter,
                            Tessim::CRingModWin* ringMod);
    const BruskoViewsSink& getViewsSink() const { return viewsSink; }

    CBrusko* getProduct() const { return product_; }
    Tovrik::CParameter* getReadoutParameter() { return &readout; }
    Tovrik::CParameter* getPageLeftParameter() { return &pageLeft; }
    Tovrik::CParameter* getPageRightParameter() { return &pageRight; }
    Tovrik::CPresetInterface& getPresetInterface() { return presetInterface; }
    BruskoAudioFeed& getFeed() { return feed; }

    // The views of the open window (null while closed).
    CPresetBrowser* getPresetBrowser() const { return presetBrowser; }
    Tessim::Tessim_TextEdit* getPresetNameEdit() const { return presetNameEdit; }

    // The shared picture of that name (one of the ten), null for another name or one that could
    // not be decoded.
    static Tessim::CBitmap* GetSharedBitmap(const char* name);
    static const char* const kSharedBitmapNames[kSharedBitmapCount];

protected:
    // The frame itself, in the host's window; tests give it a window of their own.
    virtual CMyFrame* makeFrame(const Tessim::CRect& size, void* parentWindow,
                                Tessim::VSTGUIEditorInterface* editorInterface);

private:
    static void LoadSharedBitmaps();
    // A knob of the size kind (0 and 1 large, 2 small) and its value display: below the knob
    // (0), above it as one line that takes no mouse (1), or inside it (2).
    void addKnobWithDisplay(double x, double y, int32_t index, bool centreDetent, int32_t kind);
    void addControls();
    void forgetViews();
    // The parameters the window shows, followed for the idle pass while it is open.
    void followShownParameters();
    void leaveShownParameters();

    CBrusko* product_;
    // The readout's own text, which the layout empties at every open.
    char readoutText[Tovrik::kTextParameterBufferSize] = {};
    Tovrik::CParameter readout;
    Tovrik::CParameter pageLeft;
    Tovrik::CParameter pageRight;
    Tovrik::CPresetInterface presetInterface;

    uint32_t lastIdleTick = 0;
    uint32_t lastChangeTick = 0;
    uint32_t passesSinceChange = 0;
    // Raised by any parameter's broadcast (any thread), taken by the idle pass.
    std::atomic<bool> shownParameterChanged{false};
    std::vector<Tovrik::CParameter*> followed;
    bool idleWorked = false;
    bool idleBusy = false;

    BruskoAudioFeed feed;
    BruskoFeedSink* feedSink = nullptr;
    BruskoViewsSink viewsSink;
    bool presetFolderFound = false;

    CPresetBrowser* presetBrowser = nullptr;
    Tessim::Tessim_TextEdit* presetNameEdit = nullptr;
};

// The factory the plug-in binaries give the product: the real editor of that product.
BruskoEditorServices* CreateBruskoEditor(CBrusko* product);
