#pragma once
// Real pointer and keyboard input through the XTest extension, on a connection of its own, as a
// user's hand would give it: the server delivers it to whichever window is under the pointer or
// has the focus.
//
// The pointer and the keyboard belong to the whole server, which all tests of a run share: a
// test that uses this class takes the CTest resource lock "x11_input", so that no two tests
// move them at once. Use it on one thread.
//
// The tests without the lock run beside those with it: their windows open at the screen's top
// left, within 534 x 488, where the tests with the lock give no input. A test whose windows
// would come up elsewhere, or larger, takes the lock too.

#include <memory>
#include <string>

struct _XDisplay;

namespace testhost
{

class X11Input
{
public:
    // Null, with a message, without a display or without XTest.
    static std::unique_ptr<X11Input> Create(std::string* error);
    ~X11Input();
    X11Input(const X11Input&) = delete;
    X11Input& operator=(const X11Input&) = delete;

    _XDisplay* display() const { return display_; }

    // Moves the pointer to a screen position.
    void moveTo(int x, int y);
    void press(unsigned int button);
    void release(unsigned int button);
    void click(unsigned int button);
    // A key of the keyboard, by its keysym (XK_...); false when no key carries it.
    bool keyDown(unsigned long keysym);
    bool keyUp(unsigned long keysym);
    bool tap(unsigned long keysym);
    // Waits until the server has handled all of the above.
    void sync();

    // True when nobody holds a grab of the pointer or the keyboard: this connection can take
    // both (and gives them back at once).
    bool canGrabPointerAndKeyboard();
    // The keyboard focus window (0 for none, 1 for PointerRoot).
    unsigned long focusWindow();

private:
    explicit X11Input(_XDisplay* display) : display_(display) {}
    bool key(unsigned long keysym, bool down);

    _XDisplay* display_;
};

// A key that types keysym, for characters the server's keyboard has no key for: a key code
// without symbols is given keysym while the object lives. Let the window under test read its
// keys before the object goes, or they are looked up in the restored map.
class SpareKey
{
public:
    SpareKey(X11Input& input, unsigned long keysym);
    ~SpareKey();
    SpareKey(const SpareKey&) = delete;
    SpareKey& operator=(const SpareKey&) = delete;

    // False when the keyboard has no free key code.
    bool ready() const { return code_ != 0; }
    void tap();

private:
    X11Input& input_;
    unsigned int code_ = 0;
};

} // namespace testhost
