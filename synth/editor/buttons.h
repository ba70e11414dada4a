#pragma once
// The editor's two-picture buttons, all on the kit's CMovieButton (picture 0 above, 1 below):
// - CSwitchButton: a switch showing picture 1 from 0.5 on. Toggle mode flips it with each
//   click; split mode sets 0 from a click left of its centre and 1 from one at or right of it,
//   changing only towards the half clicked.
// - CTabBarButton: reports a click to its listener, which sets the values of its tabs.
// - CNoteButton: held while pressed: 1.0 (fixedVelocity) or the height of the press on it,
//   0.01 at the top to 1.0 at the bottom; 0 again, and reported, at the release.
// Each is drawn again at once when a press changed what it shows.
//
// Threads: the host's GUI thread.

#include "sdk/vstgui/buttons.h"

#include <cstdint>

namespace VSTGUI
{

class CSwitchButton : public CMovieButton
{
public:
    CSwitchButton(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
                  const CPoint& offset = CPoint());

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;

    // 0 toggle, 1 split.
    int32_t splitMode = 0;

protected:
    int32_t pictureFor(float value) const override { return value >= 0.5f ? 1 : 0; }

private:
    CPoint centre;
    float lastDrawnValue = -1.0f;
};

class CTabBarButton : public CMovieButton
{
public:
    using CMovieButton::CMovieButton;

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
};

class CNoteButton : public CMovieButton
{
public:
    using CMovieButton::CMovieButton;

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;

    bool fixedVelocity = false;
};

} // namespace VSTGUI
