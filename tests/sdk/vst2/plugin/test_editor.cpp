#include "tests/sdk/vst2/plugin/test_editor.h"

#include <X11/Xlib.h>
#include <cstdint>

namespace vst2test
{

TestEditor::TestEditor(AudioEffect* effect) : AEffEditor(effect), rect_{0, 0, 120, 200} {}

TestEditor::~TestEditor()
{
    if (display_ != nullptr)
        close();
}

bool TestEditor::getRect(ERect** rect)
{
    *rect = &rect_;
    return true;
}

bool TestEditor::open(void* parentWindow)
{
    if (display_ != nullptr || parentWindow == nullptr)
        return false;
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr)
        return false;
    Window parent = static_cast<Window>(reinterpret_cast<uintptr_t>(parentWindow));
    int screen = DefaultScreen(display_);
    window_ = XCreateSimpleWindow(display_, parent, 0, 0, static_cast<unsigned>(rect_.right),
                                  static_cast<unsigned>(rect_.bottom), 0, WhitePixel(display_, screen),
                                  WhitePixel(display_, screen));
    XMapWindow(display_, window_);
    XSync(display_, False);
    systemWindow = parentWindow;
    return true;
}

void TestEditor::close()
{
    if (display_ != nullptr)
    {
        XDestroyWindow(display_, window_);
        XSync(display_, False);
        XCloseDisplay(display_);
        display_ = nullptr;
        window_ = 0;
    }
    systemWindow = nullptr;
}

void TestEditor::idle()
{
    ++idleCount_;
    if (display_ == nullptr)
        return;
    while (XPending(display_) > 0)
    {
        XEvent event;
        XNextEvent(display_, &event);
    }
}

bool TestEditor::onKeyDown(VstKeyCode& keyCode)
{
    lastKey_ = keyCode.character;
    return keyCode.virt == VKEY_TAB;
}

} // namespace vst2test
