#pragma once
// The product's editor inside a VST 3 host's window ("X11EmbedWindowID"): the view puts one X11
// child window of the editor's size into the host's window and opens the editor in it. Its timer
// (the editors' idle work) and the events of its X connection run through the host's run loop,
// found on the plug frame or the host context; without one the view works all the same, with
// nothing to drive it.
//
// Threads: the host's user-interface thread only.
// Lifetime: created by the adapter's createView (reference count 1, the host's), in the adapter's
// list of views until it is destroyed; it holds a reference to the adapter. A view the host
// releases while attached closes the editor and its window first.

#include "sdk/vst3/run_loop_link.h"

#include "public.sdk/source/common/pluginview.h"

struct _XDisplay;
class AEffEditor;

namespace Tovrik
{

class Tovrik_VST3;

class Tovrik_VST3_EditorView : public Steinberg::CPluginView
{
public:
    static constexpr Steinberg::Linux::TimerInterval kIdleIntervalMs = 30;

    explicit Tovrik_VST3_EditorView(Tovrik_VST3* controller);
    ~Tovrik_VST3_EditorView() override;

    Steinberg::tresult PLUGIN_API isPlatformTypeSupported(Steinberg::FIDString type) override;
    // parent is the host's X11 window id; a parent that is no window of the display is refused.
    Steinberg::tresult PLUGIN_API attached(void* parent, Steinberg::FIDString type) override;
    Steinberg::tresult PLUGIN_API removed() override;

    // The child window the editor opens in (0 while not attached).
    unsigned long getWindow() const { return window; }
    // Whether the host's run loop drives the view.
    bool isDriven() const { return link.isAttached(); }

private:
    static void onTimer(void* owner);
    static void onEvents(void* owner);

    AEffEditor* editor() const;
    bool openWindow(void* parent);
    void closeWindow();
    void readEvents(bool fromConnection);

    Tovrik_VST3* controller;
    Steinberg::Vst::RunLoopLink link;
    _XDisplay* display = nullptr;
    unsigned long window = 0;
};

} // namespace Tovrik
