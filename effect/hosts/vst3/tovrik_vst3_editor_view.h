#pragma once
// The product's editor inside a VST 3 host's window ("X11EmbedWindowID"): the editor opens in the
// host's window itself (its frame puts its window there, on the plug-in's one X11 connection of
// os/x11). Its timer (the editors' idle work) and the connection's events run through the host's
// run loop, found on the plug frame or the host context: the timer pumps the window layer, drives
// the editors' timer and paints what changed; the connection's descriptor pumps it when events
// arrive, so they reach the editor's frame. Without a run loop the view works all the same, with
// nothing to drive it.
//
// Threads: the host's user-interface thread only.
// Lifetime: created by the adapter's createView (reference count 1, the host's), in the adapter's
// list of views until it is destroyed; it holds a reference to the adapter. A view the host
// releases while attached closes the editor first; a closed editor leaves nothing in the host's
// window and nothing registered with its run loop.

#include "sdk/vst3/run_loop_link.h"

#include "public.sdk/source/common/pluginview.h"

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

    // Whether the host's run loop drives the view.
    bool isDriven() const { return link.isAttached(); }

private:
    static void onTimer(void* owner);
    static void onEvents(void* owner);

    AEffEditor* editor() const;
    void closeEditor();

    Tovrik_VST3* controller;
    Steinberg::Vst::RunLoopLink link;
};

} // namespace Tovrik
