#include "sdk/vstgui/control.h"

#include "sdk/vstgui/gui_editor.h"

#include <cstring>

namespace VSTGUI
{

CControl::CControl(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background)
    : CView(size), listener_(listener), tag_(tag)
{
    if (background != nullptr)
        setBackground(background);
}

void CControl::bounceValue()
{
    if (value_ > max_)
        value_ = max_;
    else if (value_ < min_)
        value_ = min_;
}

void CControl::valueChanged()
{
    if (listener_ != nullptr)
        listener_->valueChanged(this);
}

void CControl::beginEdit()
{
    if (VSTGUIEditorInterface* editor = getEditor())
        editor->beginEdit(tag_);
    if (listener_ != nullptr)
        listener_->controlBeginEdit(this);
}

void CControl::endEdit()
{
    if (VSTGUIEditorInterface* editor = getEditor())
        editor->endEdit(tag_);
    if (listener_ != nullptr)
        listener_->controlEndEdit(this);
}

void CControl::setDirty(bool state)
{
    CView::setDirty(state);
    if (!state)
        drawnValue_ = value_;
}

bool CControl::isDirty() const
{
    return CView::isDirty() || drawnValue_ != value_;
}

bool CControl::isTypeOf(const char* type) const
{
    return (type != nullptr && std::strcmp(type, "CControl") == 0) || CView::isTypeOf(type);
}

} // namespace VSTGUI
