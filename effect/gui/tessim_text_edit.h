#pragma once
// The editor's value displays under its knobs and its preset name: a text edit that shows a
// framework parameter's value text as a parameter display does (with its unit, or on two lines
// with the unit below), opens on a double click and writes a confirmed text into the parameter
// through the parameter's own reading of texts; a text that holds no value changes nothing. A
// text parameter shows and takes its own text.
//
// The edit's tag is its parameter's identifier, and the confirmed value is set before the
// gesture ends, so the host records it as part of the edit; a text parameter is no host
// parameter and makes no gesture.
//
// Threads: GUI thread only; parameter changes from other threads arrive through the control's
// hand-over. The parameter is not owned and outlives the edit.

#include "effect/gui/construction_records.h"
#include "effect/gui/text_edit.h"

namespace Tessim
{

class Tessim_TextEdit : public CTextEdit
{
public:
    // A text record that makes a text edit: maxLength and editFontSize are the field's.
    class CInfo : public CTextLabelInfo
    {
    public:
        void construct() override;
    };

    explicit Tessim_TextEdit(const CInfo& record);
    // The settings, the text and the parameter, which the copy does not listen to.
    Tessim_TextEdit(const Tessim_TextEdit& other);

    // The value text as the parameter display draws it, or the open field; stays dirty while
    // closed, as the display does.
    void draw(CDrawContext* context) override;
    // A double click with the left button opens the field, when the edit is not the focus view.
    int32_t onMouseDown(CPoint& where, const int32_t& buttons) override;
    // A text parameter's text is read again first.
    void takeFocus() override;
    bool isTypeOf(const char* className) const override;
    CView* newCopy() const override;
    const char* getClassName() const override;

    const CInfo& getRecord() const { return record; }

protected:
    void parameterChanged(Tovrik::CParameter* changed) override;
    // The parameter reads the confirmed text.
    void textConfirmed() override;

private:
    // A text parameter's text into the edit.
    void refreshText();

    CInfo record;
    bool decimals;
};

} // namespace Tessim
