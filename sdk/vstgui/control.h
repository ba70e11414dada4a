#pragma once
// CControl: a view with a value (between a minimum and a maximum, 0 and 1 unless set), a default
// value, a tag that tells its listener what it stands for, and a listener that hears of every
// change the user makes. Setting the value from outside tells nobody; the control only draws it
// at the next pass when what it shows changes (isDirty compares with what it drew last).
//
// beginEdit and endEdit frame a user's gesture: the editor hears them with the control's tag
// (and passes them to the host as an automation gesture), the listener with the control.
//
// Threads: the host's GUI thread.

#include "sdk/vstgui/view.h"

#include <cstdint>

namespace VSTGUI
{

class CBitmap;
class CControl;

class CControlListener
{
public:
    virtual ~CControlListener() = default;
    virtual void valueChanged(CControl* control) = 0;
    virtual int32_t controlModifierClicked(CControl* /*control*/, CButtonState /*buttons*/) { return 0; }
    virtual void controlBeginEdit(CControl* /*control*/) {}
    virtual void controlEndEdit(CControl* /*control*/) {}
};

class CControl : public CView
{
public:
    CControl(const CRect& size, CControlListener* listener = nullptr, int32_t tag = 0,
             CBitmap* background = nullptr);

    virtual void setValue(float value) { value_ = value; }
    float getValue() const { return value_; }
    virtual void setMin(float value) { min_ = value; }
    float getMin() const { return min_; }
    virtual void setMax(float value) { max_ = value; }
    float getMax() const { return max_; }
    virtual void setDefaultValue(float value) { default_ = value; }
    float getDefaultValue() const { return default_; }
    void setTag(int32_t tag) { tag_ = tag; }
    int32_t getTag() const { return tag_; }
    void setListener(CControlListener* listener) { listener_ = listener; }
    CControlListener* getListener() const { return listener_; }

    // Limits the value to minimum .. maximum.
    void bounceValue();
    // Tells the listener that the value changed.
    virtual void valueChanged();
    virtual void beginEdit();
    virtual void endEdit();

    // Clean: the value drawn is the value now.
    void setDirty(bool state = true) override;
    bool isDirty() const override;
    bool isTypeOf(const char* type) const override;

protected:
    // The value that was drawn last.
    float drawnValue() const { return drawnValue_; }

private:
    CControlListener* listener_;
    int32_t tag_;
    float value_ = 0.0f;
    float min_ = 0.0f;
    float max_ = 1.0f;
    float default_ = 0.5f;
    float drawnValue_ = -1.0f;
};

} // namespace VSTGUI
