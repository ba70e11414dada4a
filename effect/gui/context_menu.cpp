/*
 * Turns the result of a closed popup into a parameter value. onMenuPopupClosed passes the id to
 * the callback, whose default makes the choice in the menu given as context. Because the menu is
 * its own listener, that choice comes back through valueChanged, which writes the bound parameter
 * or hands a sub-menu's change down one level at a time. Another listener in its place would cut
 * the path to the parameter.
 */
#include "effect/gui/context_menu.h"

#include "effect/gui/construction_records.h"

#include "effect/framework/parameter.h"

#include <cstring>
#include <new>

namespace Tessim
{

Tessim_ContextMenu::Tessim_ContextMenu(const Tessim_ObjectConstructorInfoBase& record)
    : COptionMenu(CRect(0, 0, 0, 0)), boundParameter(record.parameter), callback(&DefaultResultHandler),
      callbackContext(this)
{
    setListener(this);
}

// The copy must call back into itself, so a context or listener that pointed at other now points
// at this; a foreign context is kept.
Tessim_ContextMenu::Tessim_ContextMenu(const Tessim_ContextMenu& other)
    : COptionMenu(other), CControlListener(), boundParameter(other.boundParameter), callback(other.callback),
      callbackContext(other.callbackContext == &other ? this : other.callbackContext)
{
    if (other.listener == &other)
        setListener(this);
}

void Tessim_ContextMenu::draw(CDrawContext*)
{
    setDirty(false);
}

void Tessim_ContextMenu::setPosition(const CRect& rect)
{
    size = rect;
    if (parentView != nullptr)
        size.offset(parentView->getViewSize().left, parentView->getViewSize().top);
    setDirty(true);
}

void Tessim_ContextMenu::onMenuPopupClosed(int32_t id)
{
    lastResult = id;
    popup.reset();
    // The default handler ignores negative results, so it does not repeat this cancelled().
    if (id < 0)
        cancelled();
    // Last: the callback may let the menu go.
    callback(callbackContext, id);
}

void Tessim_ContextMenu::setDefaultResultHandler(void* context)
{
    callback = &DefaultResultHandler;
    callbackContext = context;
}

void Tessim_ContextMenu::DefaultResultHandler(void* context, int32_t result)
{
    if (context == nullptr || result < 0)
        return;
    // The context must have been stored from a Tessim_ContextMenu pointer, since a pointer to one
    // of its bases may hold a different address.
    Tessim_ContextMenu* menu = static_cast<Tessim_ContextMenu*>(context);
    if (!menu->choose(result))
        menu->cancelled();
}

// Gives the direct child on the way to control, not the deepest holder: if B lies in A and A in
// this menu, asking for B returns A, whose own valueChanged then finds B.
COptionMenu* Tessim_ContextMenu::subMenuHolding(CControl* control) const
{
    for (int32_t i = 0; i < getNbSubMenus(); ++i)
    {
        COptionMenu* subMenu = getSubMenu(i);
        if (subMenu == control)
            return subMenu;
        if (subMenu->isTypeOf("Tessim_ContextMenu") &&
            static_cast<Tessim_ContextMenu*>(subMenu)->subMenuHolding(control) != nullptr)
            return subMenu;
    }
    return nullptr;
}

void Tessim_ContextMenu::valueChanged(CControl* control)
{
    if (control == this)
    {
        const int32_t selectable = getCurrent(nullptr, 0, false);
        if (boundParameter != nullptr)
        {
            // Stored before the broadcast, because listeners such as CControl read the new value
            // from the parameter.
            boundParameter->value = Tovrik::ClampToRange(boundParameter, static_cast<float>(selectable));
            Tovrik::ParameterBroadcastChange(boundParameter, nullptr);
        }
        return;
    }
    // Every sub-menu, however many: one per preset category.
    COptionMenu* holder = subMenuHolding(control);
    if (holder != nullptr && holder->isTypeOf("Tessim_ContextMenu"))
        static_cast<Tessim_ContextMenu*>(holder)->valueChanged(control == holder ? holder : control);
}

void Tessim_ContextMenu::parameterChanged(Tovrik::CParameter*) {}

bool Tessim_ContextMenu::isTypeOf(const char* className) const
{
    if (className != nullptr && std::strcmp(className, "Tessim_ContextMenu") == 0)
        return true;
    return COptionMenu::isTypeOf(className);
}

CView* Tessim_ContextMenu::newCopy() const
{
    return new (std::nothrow) Tessim_ContextMenu(*this);
}

const char* Tessim_ContextMenu::getClassName() const
{
    return "Tessim_ContextMenu";
}

} // namespace Tessim
