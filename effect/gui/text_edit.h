#pragma once
// A parameter display whose text the user can type. While it is open, the edit draws its own
// field over itself in the frame: the display's font at the edit font size, the font colour on
// the back colour, the selection inverted and a caret; at first the whole text is selected.
// Typing replaces the selection; Backspace, Delete, Left, Right, Home and End edit and move as
// in any text field. Return confirms; Escape, a press outside the field or the keyboard focus
// going elsewhere close it unconfirmed, leaving the text as it was; a press inside the field
// keeps it open. The listener hears valueChanged only for a confirmed text that differs.
//
// Keys reach it through the frame (from our window, which holds the keyboard focus while the
// field is open, or from the host's key calls); the focus goes back where it was when the field
// closes. One field is open at a time in the library: opening one closes another.
//
// Texts are UTF-8 of at most 255 bytes, and the maximum length counts bytes; a text is never
// cut inside a character. The converters write into buffers of the size they are given.
//
// Gestures: a gesture goes to the editor and the host only for the control's own parameter,
// under its identifier, and only when the host knows that parameter (not for a text parameter);
// an edit without one only takes the frame's focus.
//
// Threads: GUI thread only.

#include "effect/gui/param_display.h"

#include <cstddef>
#include <cstdint>

namespace Tessim
{

// A display style bit: the edit opens on a double click only.
constexpr int32_t DoubleClickStyle = 0x2000;

// Writes what the edit shows for its text into out (size bytes, terminated).
using CTextEditConvert = void (*)(const char* text, char* out, size_t size);
using CTextEditConvertWithData = void (*)(const char* text, char* out, size_t size, void* userData);

class CTextEdit : public CParamDisplay
{
public:
    static constexpr int32_t kMaxLength = 255;

    explicit CTextEdit(const CRect& size);
    // The settings and the text; the copy is closed.
    CTextEdit(const CTextEdit& other);
    // An open field closes unconfirmed and tells no listener.
    ~CTextEdit() override;

    // The field while open; otherwise the converted text as a display draws it. Clean afterwards.
    void draw(CDrawContext* context) override;
    // A left press when the edit is not the focus view (a double click with DoubleClickStyle):
    // the gesture begins and the field opens; MouseEventHandledNoFurtherEvents then.
    int32_t onMouseDown(CPoint& where, const int32_t& buttons) override;
    void mouse(CDrawContext* context, CPoint& where, int32_t buttons = -1) override;
    // While open: the keys of the field, each one taken (1); Tab is left to the frame.
    int32_t onKeyDown(VstKeyCode& keyCode) override;
    int32_t onKeyUp(VstKeyCode& keyCode) override;
    // Stores the size, dirty when asked to invalidate.
    void setViewSize(const CRect& rect, bool invalidate = true) override;
    void update() override;
    // Closes an open field: the typed text when confirmed, the listener told when it changed,
    // then "LooseFocus" up the parents.
    void looseFocus() override;
    // Opens the field, when it is closed, and makes the edit the frame's focus view.
    void takeFocus() override;
    // An open field closes unconfirmed before the edit leaves the tree.
    bool removed(CView* parent) override;
    bool isTypeOf(const char* className) const override;
    CView* newCopy() const override;
    const char* getClassName() const override;
    void beginEdit() override;
    void endEdit() override;

    // Null empties the text; at most 255 bytes; dirty only when it changes.
    virtual void setText(const char* text);
    virtual const char* getText() const { return text; }
    // At most size bytes, terminated; nothing for a null out or size 0.
    virtual void getText(char* out, size_t size) const;
    // The converter with data gets the display's user data.
    virtual void setTextEditConvertWithData(CTextEditConvertWithData convert) { convertWithData = convert; }
    virtual void setTextEditConvert(CTextEditConvert convert) { this->convert = convert; }
    // At most 255; below 0 counts as 0.
    virtual void setMaxLength(int32_t length);

    void setEditFontSize(int32_t pixels) { editFontSize = pixels; }
    int32_t getEditFontSize() const { return editFontSize; }
    int32_t getMaxLength() const { return maxLength; }
    bool isOpen() const { return open; }
    bool isConfirmed() const { return confirmed; }
    // The field's text and its selection (byte offsets, caret last) while open.
    const char* getFieldText() const { return field; }
    size_t getSelectionStart() const { return anchor < caret ? anchor : caret; }
    size_t getSelectionEnd() const { return anchor < caret ? caret : anchor; }
    size_t getCaret() const { return caret; }

protected:
    static constexpr int kTextParameterType = 11;

    // The edit's own parameter, when the host knows it: gestures go to the host for it.
    bool makesHostGesture() const;
    // A confirmed text is in place and the gesture still runs: a subclass hands it on here, so
    // that what it sets is part of the gesture.
    virtual void textConfirmed() {}
    // Opens the field over the text, all of it selected, with the keyboard focus.
    void openField();
    // Draws the open field.
    void drawField(CDrawContext* context);
    // The text cut to at most length bytes, at a character's start.
    static size_t FittingLength(const char* text, size_t length);

    char text[kTextSize] = {};
    CTextEditConvert convert = nullptr;
    CTextEditConvertWithData convertWithData = nullptr;
    int32_t maxLength = kMaxLength;
    int32_t editFontSize = 9;
    bool confirmed = false;

private:
    void replaceSelection(const char* typed, size_t length);
    void eraseSelection();
    void moveCaret(size_t to);
    void fieldChanged();
    void closeField();

    bool open = false;
    // A looseFocus under way: clearing the frame's focus view calls it again.
    bool closing = false;
    // The field took the keyboard focus of the frame's window.
    bool holdsKeyboard = false;
    char field[kTextSize] = {};
    size_t anchor = 0;
    size_t caret = 0;
    // How far the field's text is moved left to keep the caret in view.
    double scroll = 0.0;
};

} // namespace Tessim
