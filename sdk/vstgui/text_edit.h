#pragma once
// CTextEdit: a text (UTF-8, at most 255 bytes) that the user edits in place. A click or
// takeFocus starts editing: the frame gives it the focus, which takes the keyboard to our window
// (the host's key opcodes reach it as well). Keys insert characters at the caret; Backspace,
// Delete, the arrows, Home and End edit and move. Enter (or the keypad's) ends the editing with
// bWasReturnPressed set; Escape ends it with the text as it was before and the mark clear;
// losing the focus otherwise (a click elsewhere, the window losing the keyboard) ends it with
// the text as typed and the mark clear. Every end tells the listener and then sends
// kMsgLooseFocus to the parents, nearest first, until one answers it as notified.
//
// Threads: the host's GUI thread.

#include "sdk/vstgui/param_display.h"

#include <cstddef>
#include <string>

namespace VSTGUI
{

class CTextEdit : public CParamDisplay
{
public:
    static constexpr size_t kMaxTextBytes = 255;

    CTextEdit(const CRect& size, CControlListener* listener, int32_t tag, const char* text = nullptr,
              CBitmap* background = nullptr, int32_t style = 0);

    // Cut to kMaxTextBytes, never inside a character.
    void setText(const char* text);
    const char* getText() const { return text_.c_str(); }
    bool isEditing() const { return editing_; }

    void takeFocus() override;
    void looseFocus() override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    int32_t onKeyDown(VstKeyCode& keyCode) override;
    int32_t onKeyUp(VstKeyCode& keyCode) override;
    void draw(CDrawContext* context) override;
    bool isTypeOf(const char* type) const override;

    // The last editing ended with Enter.
    bool bWasReturnPressed = false;

private:
    void endEditing();
    void giveUpFocus();
    void insert(uint32_t codePoint);

    std::string text_;
    std::string textBefore_; // what Escape restores
    size_t caret_ = 0;       // a byte offset at a character boundary
    bool editing_ = false;
};

} // namespace VSTGUI
