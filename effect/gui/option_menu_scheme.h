#pragma once
// The looks of a menu's popup items when a scheme is in force: each item is measured and drawn
// by the scheme (a blue gradient behind each item, a dot for checked ones, the part of a label
// after a tab set apart at the right), instead of by the popup's own look.
//
// Threads: GUI thread only. The scheme remembers its font while it lives.

#include "effect/gui/base_object.h"
#include "effect/gui/color.h"
#include "effect/gui/point.h"
#include "effect/gui/rect.h"

#include <cstdint>

namespace Tessim
{

class CDrawContext;
class CFontDesc;

class COptionMenuScheme : public CBaseObject
{
public:
    // The bits of an item's state given to drawItem.
    enum ItemState : int32_t
    {
        kItemChecked = 1,
        kItemDisabled = 2,
        kItemSelected = 4,
    };

    // StartupFont3 for the texts.
    COptionMenuScheme();
    ~COptionMenuScheme() override;
    COptionMenuScheme(const COptionMenuScheme&) = delete;
    COptionMenuScheme& operator=(const COptionMenuScheme&) = delete;

    // The separator ("-") is 6 x 18 pixels, any other text 18 pixels wider than it measures in
    // the scheme's font, and 18 high.
    virtual void getItemSize(const char* text, CDrawContext* context, CPoint& size);
    // The background, then the separator's two lines or the item's check dot and text.
    virtual void drawItem(const char* text, int32_t itemId, int32_t state, CDrawContext* context,
                          const CRect& rect);
    // A horizontal gradient over the item, darker when it is selected.
    virtual void drawItemBackground(CDrawContext* context, const CRect& rect, bool selected, int32_t itemId);

    CFontDesc* getFont() const { return font; }
    const CColor& getTextColor() const { return textColor; }
    const CColor& getSelectedTextColor() const { return selectedTextColor; }

protected:
    CColor backgroundColor = ColorGrey;
    CColor selectedBackgroundColor = ColorBlue;
    CColor textColor = ColorBlack;
    CColor selectedTextColor = ColorWhite;
    CColor disabledTextColor = ColorWhite;
    CFontDesc* font;
};

} // namespace Tessim
