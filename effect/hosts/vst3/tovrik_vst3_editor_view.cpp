#include "effect/hosts/vst3/tovrik_vst3_editor_view.h"

#include "effect/framework/idle_list.h"
#include "effect/hosts/vst3/tovrik_vst3.h"
#include "os/clock.h"
#include "os/x11/plugin_window.h"
#include "os/x11/pump.h"
#include "sdk/vst2/aeff_editor.h"

#include <cstdint>
#include <cstring>

namespace Tovrik
{

using namespace Steinberg;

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
        closeEditor();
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
    const auto parentWindow = static_cast<unsigned long>(reinterpret_cast<uintptr_t>(parent));
    if (!parent || isPlatformTypeSupported(type) != kResultTrue || isAttached() ||
        !os::x11::IsWindowOnDisplay(parentWindow))
        return kResultFalse;
    // The editor decides for itself whether it can show; the view stands either way.
    if (AEffEditor* e = editor())
        e->open(parent);
    // The connection the editor's window opened (none when it made no window): its events are
    // pumped as soon as they arrive.
    link.attach(plugFrame, controller->getHostContext(), kIdleIntervalMs,
                os::x11::ConnectionFileDescriptor());
    return CPluginView::attached(parent, type);
}

tresult PLUGIN_API Tovrik_VST3_EditorView::removed()
{
    if (!isAttached())
        return kResultFalse;
    closeEditor();
    return CPluginView::removed();
}

void Tovrik_VST3_EditorView::closeEditor()
{
    // The editor's window leaves the host's at once; then nothing of ours stays on its run loop.
    if (AEffEditor* e = editor())
        e->close();
    link.detach();
}

void Tovrik_VST3_EditorView::onTimer(void*)
{
    os::x11::Pump();
    IdleList::DriveTimer(os::TickCount());
    os::x11::RunDuePaints();
}

void Tovrik_VST3_EditorView::onEvents(void*)
{
    os::x11::Pump();
}

} // namespace Tovrik
