#include "tests/host/common/x11_input.h"

#include "tests/host/common/x11_window.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace testhost
{

std::unique_ptr<X11Input> X11Input::Create(std::string* error)
{
    Display* display = OpenTestDisplay(error);
    if (display == nullptr)
        return nullptr;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor))
    {
        XCloseDisplay(display);
        if (error)
            *error = "the X server has no XTest extension";
        return nullptr;
    }
    return std::unique_ptr<X11Input>(new X11Input(display));
}

X11Input::~X11Input()
{
    XSync(display_, False);
    XCloseDisplay(display_);
}

void X11Input::moveTo(int x, int y)
{
    XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
    sync();
}

void X11Input::press(unsigned int button)
{
    XTestFakeButtonEvent(display_, button, True, CurrentTime);
    sync();
}

void X11Input::release(unsigned int button)
{
    XTestFakeButtonEvent(display_, button, False, CurrentTime);
    sync();
}

void X11Input::click(unsigned int button)
{
    press(button);
    release(button);
}

bool X11Input::key(unsigned long keysym, bool down)
{
    KeyCode code = XKeysymToKeycode(display_, keysym);
    if (code == 0)
        return false;
    XTestFakeKeyEvent(display_, code, down ? True : False, CurrentTime);
    sync();
    return true;
}

bool X11Input::keyDown(unsigned long keysym)
{
    return key(keysym, true);
}

bool X11Input::keyUp(unsigned long keysym)
{
    return key(keysym, false);
}

bool X11Input::tap(unsigned long keysym)
{
    return keyDown(keysym) && keyUp(keysym);
}

void X11Input::sync()
{
    XSync(display_, False);
}

bool X11Input::canGrabPointerAndKeyboard()
{
    Window root = DefaultRootWindow(display_);
    const bool pointer = XGrabPointer(display_, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                                      None, None, CurrentTime) == GrabSuccess;
    const bool keyboard =
        XGrabKeyboard(display_, root, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
    XUngrabPointer(display_, CurrentTime);
    XUngrabKeyboard(display_, CurrentTime);
    sync();
    return pointer && keyboard;
}

unsigned long X11Input::focusWindow()
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    return focus;
}

SpareKey::SpareKey(X11Input& input, unsigned long keysym) : input_(input)
{
    Display* display = input.display();
    int first = 0, last = 0;
    XDisplayKeycodes(display, &first, &last);
    int perCode = 0;
    KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(first), last - first + 1, &perCode);
    if (map == nullptr)
        return;
    for (int code = last; code >= first && code_ == 0; --code)
    {
        bool empty = true;
        for (int i = 0; i < perCode && empty; ++i)
            empty = map[(code - first) * perCode + i] == NoSymbol;
        if (empty)
            code_ = static_cast<unsigned int>(code);
    }
    XFree(map);
    if (code_ == 0)
        return;
    KeySym symbols[2] = {keysym, keysym};
    XChangeKeyboardMapping(display, static_cast<int>(code_), 2, symbols, 1);
    input.sync();
}

SpareKey::~SpareKey()
{
    if (code_ == 0)
        return;
    KeySym none[2] = {NoSymbol, NoSymbol};
    XChangeKeyboardMapping(input_.display(), static_cast<int>(code_), 2, none, 1);
    input_.sync();
}

void SpareKey::tap()
{
    if (code_ == 0)
        return;
    XTestFakeKeyEvent(input_.display(), code_, True, CurrentTime);
    XTestFakeKeyEvent(input_.display(), code_, False, CurrentTime);
    input_.sync();
}

} // namespace testhost
