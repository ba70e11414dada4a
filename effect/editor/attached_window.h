#pragma once
// An attached effect window: a small titled tab on the editor's background that unfolds, when
// the tab is clicked, into a translucent panel over a blurred editor, carrying a column or two
// of mini dials and a display for one effect section. The panel grows out of the tab and folds
// back into it by the time since the previous draw (a 120th of the way left per millisecond,
// whatever the frame rate), and is drawn over what lies behind.
//
// Windows that would cover one another share a selector parameter: opening one writes its index
// into the selector and tells the others, and every window whose index differs closes. A
// selector change never opens a window.
//
// Geometry. The open rectangle is the panel at full size, the closed rectangle its tab; both are
// moved to pixel centres. The view's size covers both, because a tab may reach past its open
// panel (the limiter's does) and the frame draws and offers clicks to a view only within its
// size. Hit tests are half-open (right and bottom edges excluded): a closed window takes clicks
// in its tab only, an open one in its open rectangle.
//
// The mouse. A left press in an open (or opening) panel goes to the child dial under it, which
// becomes the captured child until the release: the window answers handled, so the frame sends
// it the moves and the release and nothing behind reacts. Every other press answers not
// handled, after a left press in the tab has toggled the window, so that the views behind get
// it too. A dial's switch click or reset is a whole gesture that wants no further events, and
// the window answers so.
//
// The child dials are the window's own: made from one record row by row, never added to a
// container, drawn by the window inside its clip and forgotten with it. A dial is given the
// record's frame (for its gestures) unless made without.
//
// Threads. GUI thread only, except the parameter-changed entry: a selector or a followed
// parameter changed on another thread (host automation comes on the audio thread) only raises
// the control's atomic pending flag (control.h), and the handlers run on the GUI thread at the
// frame's idle pass or at the window's next draw, whichever comes first; so the windows' state
// (open flags, links, steps, pictures) is written and read on one thread. The dials' own pending
// flags are taken at each draw as well, since the dials are in no container the idle pass walks.
//
// Lifetime: the selector and the followed parameters are not owned and outlive the window; the
// last forget detaches from all of them before anything is destroyed.

#include "effect/gui/closeable_window.h"
#include "effect/gui/color.h"
#include "effect/gui/construction_records.h"
#include "effect/gui/control.h"
#include "effect/gui/mini_dial.h"

#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace Tessim
{

class Tessim_AttachedWindow : public CControl, public CCloseableWindow
{
public:
    // The panel body's alpha while it draws, and what is added to it for the contents.
    static constexpr int32_t kDrawnOpacity = 90;
    static constexpr int32_t kContentsOpacityBoost = 160;
    static constexpr double kBlurRadius = 5.0;
    // The distance between two dial rows.
    static constexpr double kRowHeight = 14.0;

    class CInfo : public Tessim_ObjectConstructorInfoBase
    {
    public:
        // A new window of this class into object (null without memory).
        void construct() override;

        // Copied by the window; null for none.
        const char* caption = "";
        double squareSize = 8.0;
        // 0 to 3: the toggle square at the tab's top-right (0, 2) or top-left (1, 3) corner; the
        // panel unfolds downwards (0, 1) or upwards (2, 3).
        int32_t side = 0;
        CRect closedRect;
        Tovrik::CParameter* selector = nullptr;
        int32_t windowIndex = 0;
    };

    explicit Tessim_AttachedWindow(const CInfo& record);
    ~Tessim_AttachedWindow() override;

    // Steps the animation, blurs what lies under the panel while it is open or moving, draws the
    // body, the caption and the arrow, and the contents unless the window lies closed. Marks the
    // window dirty again, so that it is drawn at every idle pass.
    void draw(CDrawContext* context) override;
    int32_t onMouseDown(CPoint& where, const int32_t& buttons) override;
    // To the captured child, which is then let go; handled.
    int32_t onMouseUp(CPoint& where, const int32_t& buttons) override;
    // To the captured child; else handled inside the window.
    int32_t onMouseMoved(CPoint& where, const int32_t& buttons) override;
    bool hitTest(const CPoint& where, const int32_t& buttons = -1) override;
    // A drag under way ends before the window leaves the tree.
    bool removed(CView* parent) override;
    bool isTypeOf(const char* className) const override;
    // The same settings, listening to the same selector; a subclass's copy makes dials of its
    // own from its record.
    CView* newCopy() const override;
    const char* getClassName() const override;

    // The window's contents, drawn within the panel; nothing here.
    virtual void drawContents(CDrawContext* context);

    bool isOpen() const { return open; }
    // Opening writes the window's index, limited to the selector's range, into the selector and
    // tells every other listener; closing leaves the selector as it is.
    void setOpen(bool flag);
    // Folds into the tab; the selector is left as it is.
    void close() override;
    void setSquareSize(double squareSize);
    void setColor(const CColor& color);
    void setSide(int32_t side);
    void setOpacity(int32_t opacity);
    // Null for none.
    void setCaption(const char* text);

    const CRect& getOpenRect() const { return openRect; }
    const CRect& getClosedRect() const { return closedRect; }
    // What the last draw showed.
    const CRect& getCurrentRect() const { return currentRect; }
    const CRect& getToggleSquare() const { return toggleSquare; }
    const CColor& getColor() const { return windowColor; }
    int32_t getOpacity() const { return opacity; }
    double getSquareSize() const { return squareSize; }
    int32_t getSide() const { return side; }
    int32_t getWindowIndex() const { return windowIndex; }
    Tovrik::CParameter* getSelector() const { return selector; }
    const char* getCaption() const { return caption.get(); }
    // The child dials in the order they were made (and are drawn).
    int32_t getDialCount() const { return static_cast<int32_t>(dials.size()); }
    Tessim_MiniDial* getDial(int32_t index) const;
    // The dial of a parameter slot of the window's record; null for an empty slot.
    Tessim_MiniDial* getSlotDial(int32_t slot) const;
    Tessim_MiniDial* getCapturedChild() const { return capturedChild; }

    // The selector's index for a value: floor(value + 0.1).
    static int32_t SelectorIndex(float value);
    // Half-open: the right and bottom edges excluded.
    static bool Inside(const CRect& rect, const CPoint& where);

protected:
    // The selector closes the window when it names another one; the rest goes to the control.
    void parameterChanged(Tovrik::CParameter* parameter) override;
    void refreshFromParameters() override;
    void leaveParameters() override;

    // Follows a parameter of the window's own (once, whatever roles it has), at once.
    void listenTo(Tovrik::CParameter* parameter);
    // The record of a column's first dial: width × 12 at (left, top) inside the open panel, its
    // indicator at (indicatorX, 0) inside the dial, not stepped.
    Tessim_MiniDial::CInfo columnRecord(double width, double left, double top, double indicatorX) const;
    // One row of dials: a dial made from the record for the parameter (none and no row for
    // null), given the frame when there is one, and the record moved a row down.
    Tessim_MiniDial* addDialRow(Tessim_MiniDial::CInfo& record, Tovrik::CParameter* parameter,
                                CFrame* dialFrame);
    // The same for a slot of the window's record, whose parameter the window keeps (and follows
    // first, when it listens).
    Tessim_MiniDial* addSlotDial(int32_t slot, Tessim_MiniDial::CInfo& record, Tovrik::CParameter* parameter,
                                 CFrame* dialFrame, bool listen);
    // Null for an empty slot.
    Tovrik::CParameter* slotParameter(int32_t slot) const;
    // Whether a changed parameter is that slot's.
    bool isSlot(const Tovrik::CParameter* changed, int32_t slot) const
    {
        return changed != nullptr && changed == slotParameter(slot);
    }
    // The dials in the order they were made.
    void drawDials(CDrawContext* context);
    // Forgets every dial. A subclass whose dials follow parameters of its own calls it in its
    // destructor, before those parameters go.
    void releaseDials();
    // The start-up font at the square size, as the caption is drawn; the shared font keeps its
    // size for its other users.
    void setWindowFont(CDrawContext* context) const;
    // The copy's state (open flag, rectangles, colour, caption, animation tick) from another
    // window, for newCopy.
    void copyStateFrom(const Tessim_AttachedWindow& other);
    // A new window of the original's class from its record (with dials of its own), in the
    // original's state; null without memory.
    template <class Window>
    static Window* CopyWindow(const Window& original, const typename Window::CInfo& record)
    {
        Window* copy = new (std::nothrow) Window(record);
        if (copy != nullptr)
            static_cast<Tessim_AttachedWindow*>(copy)->copyStateFrom(original);
        return copy;
    }

private:
    void updateToggleSquare();
    // The frame finds the window under the mouse by its mouseable area: the part that takes
    // clicks now.
    void updateMouseableArea();
    void drawArrow(CDrawContext* context);

    Tovrik::CParameter* selector = nullptr;
    int32_t windowIndex;
    int32_t opacity = 100;
    double squareSize;
    CColor windowColor = ColorWhite;
    int32_t side;
    bool open = false;
    std::unique_ptr<char[]> caption;
    CRect openRect;
    CRect closedRect;
    CRect toggleSquare;
    CRect currentRect;
    uint32_t lastTick = 0;

    std::vector<Tessim_MiniDial*> dials;
    std::vector<Tessim_MiniDial*> slotDials;
    std::vector<Tovrik::CParameter*> slotParameters;
    Tessim_MiniDial* capturedChild = nullptr;
    std::vector<Tovrik::CParameter*> listened;
};

} // namespace Tessim
