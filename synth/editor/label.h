#pragma once
// CLabel: a display that shows a text of its own (at most 255 bytes, cut at a character's
// boundary) in its display's font, colours and alignment. Its owners set the text; an equal text
// changes nothing, a new one is drawn at the next pass. A left click tells its listener.
//
// Threads: the host's GUI thread.

#include "sdk/vstgui/param_display.h"

#include <cstddef>

namespace VSTGUI
{

class CLabel : public CParamDisplay
{
public:
    static constexpr size_t kTextSize = 256;

    CLabel(const CRect& size, const char* text = nullptr);

    // True when the text changed (and will be drawn).
    bool setText(const char* text);
    const char* getText() const { return text_; }

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;

private:
    char text_[kTextSize] = {};
};

} // namespace VSTGUI
