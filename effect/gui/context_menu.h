#pragma once
// A context menu: an option menu without a visible area, opened by whoever owns it (the preset
// browser, on a right click), that hands its result to a callback and sets a framework parameter
// to the chosen entry's place among the selectable entries. Its listener is itself: a choice
// in the menu sets its parameter; a choice in one of its sub-menus that is a context menu too
// reaches that sub-menu's own parameter, at any depth.
//
// Threads: GUI thread only. The parameter is not owned and outlives the menu.

#include "effect/gui/control_listener.h"
#include "effect/gui/option_menu.h"

#include <cstdint>

namespace Tovrik
{
struct CParameter;
}

namespace Tessim
{

class Tessim_ObjectConstructorInfoBase;

class Tessim_ContextMenu : public COptionMenu, public CControlListener
{
public:
    // The callback's context and the result (-1 when nothing was chosen).
    using ResultCallback = void (*)(void* context, int32_t result);

    // The record's rectangle (given later through setPosition) and parameter: the menu itself
    // has the size (0, 0, 0, 0) and hands its results to the default handler.
    explicit Tessim_ContextMenu(const Tessim_ObjectConstructorInfoBase& record);
    // The parameter, callback and context are kept.
    Tessim_ContextMenu(const Tessim_ContextMenu& other);

    // Nothing is drawn.
    void draw(CDrawContext* context) override;
    bool isTypeOf(const char* className) const override;
    CView* newCopy() const override;
    const char* getClassName() const override;
    // The rectangle moved by the parent's top-left corner when there is a parent.
    virtual void setPosition(const CRect& rect);

    // The listener part: a choice in this menu or in one of its sub-menus.
    using COptionMenu::valueChanged;
    void valueChanged(CControl* control) override;

    // The default handler again, with the given context (the context menu it chooses in).
    void setDefaultResultHandler(void* context);
    // A choice in the menu given as context, as the option menu makes one; nothing for -1.
    static void DefaultResultHandler(void* context, int32_t result);

    Tovrik::CParameter* getBoundParameter() const { return boundParameter; }

protected:
    // The parameter is the menu's to set, never to follow.
    void parameterChanged(Tovrik::CParameter* parameter) override;
    // The popup's result (opened as the option menu opens it) goes to the callback.
    void onMenuPopupClosed(int32_t id) override;

private:
    // Whether control is this menu's sub-menu or lies under one; that sub-menu when so.
    COptionMenu* subMenuHolding(CControl* control) const;

    Tovrik::CParameter* boundParameter;
    ResultCallback callback;
    void* callbackContext;
};

} // namespace Tessim
