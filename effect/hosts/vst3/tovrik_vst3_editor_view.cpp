#include "effect/hosts/vst3/tovrik_vst3_editor_view.h"

#include "effect/framework/idle_list.h"
#include "effect/hosts/vst3/tovrik_vst3.h"
#include "os/clock.h"
#include "sdk/vst2/aeff_editor.h"

#include <X11/Xlib.h>

#include <cstdint>
#include <cstring>

namespace Tovrik
{

using namespace Steinberg;

namespace
{

// Errors of the requests made while a view attaches; Xlib's own handler would end the process.
int gAttachErrors = 0;

int CountAttachError(Display*, XErrorEvent*)
{
    ++gAttachErrors;
    return 0;
}

} // namespace

Tovrik_VST3_EditorView::Tovrik_VST3_EditorView(Tovrik_VST3* controller)
    : CPluginView(nullptr), controller(controller), link(this, &onTimer, &onEvents)
{
    // The editor's size, read once.
    ERect* size = nullptr;
    if (AEffEditor* e = editor(); e && e->getRect(&size) && size)
    {
        rect.right = size->right;
        rect.bottom = size->bottom;
    }
    controller->addRef();
}

Tovrik_VST3_EditorView::~Tovrik_VST3_EditorView()
{
    if (isAttached())
        closeWindow();
    controller->forgetView(this);
    controller->release();
}

AEffEditor* Tovrik_VST3_EditorView::editor() const
{
    TovrikOS* product = controller->getProduct();
    return product ? product->editor : nullptr;
}

tresult PLUGIN_API Tovrik_VST3_EditorView::isPlatformTypeSupported(FIDString type)
{
    return type && std::strcmp(type, kPlatformTypeX11EmbedWindowID) == 0 ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API Tovrik_VST3_EditorView::attached(void* parent, FIDString type)
{
    if (!parent || isPlatformTypeSupported(type) != kResultTrue || isAttached() || !openWindow(parent))
        return kResultFalse;
    // The editor decides for itself whether it can show; the view stands either way.
    if (AEffEditor* e = editor())
        e->open(reinterpret_cast<void*>(static_cast<uintptr_t>(window)));
    link.attach(plugFrame, controller->getHostContext(), kIdleIntervalMs, ConnectionNumber(display));
    return CPluginView::attached(parent, type);
}

tresult PLUGIN_API Tovrik_VST3_EditorView::removed()
{
    if (!isAttached())
        return kResultFalse;
    closeWindow();
    return CPluginView::removed();
}

bool Tovrik_VST3_EditorView::openWindow(void* parent)
{
    display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const auto parentWindow = static_cast<Window>(reinterpret_cast<uintptr_t>(parent));
    gAttachErrors = 0;
    XErrorHandler previous = XSetErrorHandler(&CountAttachError);
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, parentWindow, &attributes) != 0 && gAttachErrors == 0)
    {
        const int screen = DefaultScreen(display);
        window = XCreateSimpleWindow(display, parentWindow, 0, 0,
                                     static_cast<unsigned>(rect.getWidth() > 0 ? rect.getWidth() : 1),
                                     static_cast<unsigned>(rect.getHeight() > 0 ? rect.getHeight() : 1), 0,
                                     BlackPixel(display, screen), BlackPixel(display, screen));
        XSelectInput(display, window, ExposureMask | StructureNotifyMask);
        XMapWindow(display, window);
    }
    XSync(display, False);
    XSetErrorHandler(previous);
    if (window != 0 && gAttachErrors == 0)
        return true;
    window = 0;
    XCloseDisplay(display);
    display = nullptr;
    return false;
}

void Tovrik_VST3_EditorView::closeWindow()
{
    if (AEffEditor* e = editor())
        e->close();
    link.detach();
    if (!display)
        return;
    XDestroyWindow(display, window);
    XCloseDisplay(display);
    display = nullptr;
    window = 0;
}

void Tovrik_VST3_EditorView::readEvents(bool fromConnection)
{
    // The window only needs its events taken off the connection; the editor draws its own. The
    // timer takes only what Xlib has read already, so that the connection's descriptor still
    // tells the run loop about what arrives.
    while (display && XEventsQueued(display, fromConnection ? QueuedAfterReading : QueuedAlready) > 0)
    {
        XEvent event;
        XNextEvent(display, &event);
    }
}

void Tovrik_VST3_EditorView::onTimer(void* owner)
{
    static_cast<Tovrik_VST3_EditorView*>(owner)->readEvents(false);
    IdleList::DriveTimer(os::TickCount());
}

void Tovrik_VST3_EditorView::onEvents(void* owner)
{
    static_cast<Tovrik_VST3_EditorView*>(owner)->readEvents(true);
}

} // namespace Tovrik
