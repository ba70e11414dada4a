#pragma once
// The drawing surface every view draws through: a render context over a 32-bit back buffer (the
// frame's, one of its own, or a bitmap's), the drawing state views share (colours, line width,
// font, clip and the offset containers move while they draw their children), the mouse and time
// queries of controls, and the copy of the finished buffer to the window.
//
// Every coordinate given to a drawing operation is moved by the offset. The clip rectangle is
// kept in surface coordinates (offset included); getClipRect answers it in the caller's.
//
// The back buffer is a PixelMap of width × height (at least 1 × 1) kept bottom-up, as the window
// layer's presenter takes it; the render context is attached with a negative stride, so its row
// 0 is the top row of the picture.
//
// Threads and lifetime: GUI thread only. A context made for a frame borrows the frame's render
// context and back buffer (the frame outlives it); one without them makes and owns its own. A
// bitmap's context borrows the bitmap's render context from the start. The window, when given,
// must outlive the context. The font is not owned (the start-up fonts live for the whole run).

#include "effect/gui/base_object.h"
#include "effect/gui/color.h"
#include "effect/gui/pixel_map.h"
#include "effect/gui/point.h"
#include "effect/gui/rect.h"

#include <cstdint>

namespace Tessim
{

class CFontDesc;
class CFrame;
class PlatformWindow;
class RenderContext;

// Draw modes: 4 adds colours ("plus" compositing); every other mode blends normally.
enum CDrawMode : int32_t
{
    DrawModeCopy = 0,
    DrawModeAdd = 4,
};

// What the shape operations draw.
enum CDrawStyle : int32_t
{
    DrawStyleStroked = 0,
    DrawStyleFilled = 1,
    DrawStyleFilledAndStroked = 2,
};

// Horizontal placement of drawString's text in its rectangle.
enum CTextAlign : int32_t
{
    TextAlignLeft = 0,
    TextAlignCenter = 1,
    TextAlignRight = 2,
};

class CDrawContext : public CBaseObject
{
public:
    // The clip (and own back buffer) of a context without frame.
    static constexpr double kFramelessSize = 1000.0;

    // Draws for the frame (into its back buffer when it has one, else into one of its own of the
    // frame's size) and asks the window, when given, about the pointer and the time.
    CDrawContext(CFrame* frame, PlatformWindow* window);
    // Draws through a render context it does not own and makes no back buffer: a bitmap's.
    explicit CDrawContext(RenderContext* borrowed);
    ~CDrawContext() override;
    CDrawContext(const CDrawContext&) = delete;
    CDrawContext& operator=(const CDrawContext&) = delete;

    // Replaces the render context by a new one over a new zero-filled back buffer as large as
    // the clip rectangle (at least 1 × 1), owned by this context.
    void createBackBuffer();
    // Frees an owned render context and back buffer; a borrowed one is only let go.
    void releaseRenderContext();
    // Draws through the given render context from now on, without owning it.
    void setRenderContext(RenderContext* renderContext);
    RenderContext* getRenderContext() const { return renderContext; }
    PixelMap* getPixelMap() const { return pixelMap; }
    CFrame* getFrame() const { return frame; }
    PlatformWindow* getWindow() const { return window; }

    // The offset added to every coordinate; containers move it while their children draw.
    const CPoint& getOffset() const { return offset; }
    void setOffset(const CPoint& newOffset) { offset = newOffset; }
    // The window's top-left on the screen as mouse positions are measured from; containers move
    // it with the offset, so that a view reads the pointer in its parent's coordinates.
    const CPoint& getWindowOrigin() const { return windowOrigin; }
    void setWindowOrigin(const CPoint& origin) { windowOrigin = origin; }

    // Mouse and time queries. Without a window there is no pointer: no buttons are held, the
    // location is left as it was, and a wait ends at once with false.
    int32_t getMouseButtons();
    // The pointer minus the window origin.
    void getMouseLocation(CPoint& where);
    // True when the left button is pressed again before the double-click time since the event
    // being handled runs out, and the pointer stays within 2 pixels meanwhile.
    bool waitDoubleClick();
    // With a frame: true as soon as the pointer leaves the 2-pixel box around where it was while
    // the left button stays down (the frame does its idle work meanwhile); false when the button
    // is released, and at once without a frame.
    bool waitDrag();
    // Stores the time and the milliseconds since the last call, divided by 60.
    void markFrameTime();
    uint32_t getTickStamp() const { return tickStamp; }
    float getTickDelta() const { return tickDelta; }

    // Drawing state. Colours also go to the render context (switching its gradients off); the
    // font colour is kept for drawString only.
    void setFillColor(const CColor& color);
    const CColor& getFillColor() const { return fillColor; }
    void setFrameColor(const CColor& color);
    const CColor& getFrameColor() const { return frameColor; }
    void setFontColor(const CColor& color) { fontColor = color; }
    const CColor& getFontColor() const { return fontColor; }
    void setLineWidth(double width);
    double getLineWidth() const { return lineWidth; }
    void setLineStyle(int32_t style) { lineStyle = style; }
    int32_t getLineStyle() const { return lineStyle; }
    void setDrawMode(int32_t mode);
    int32_t getDrawMode() const { return drawMode; }
    // Sets the render context's colours for a shape: stroked, filled or both. They stay so after
    // the shape; other values change nothing.
    void setDrawStyle(int32_t style);
    // Size 0 is the font's own size; any other size is also written into the font itself, for
    // every later user of that font. Nothing changes for the same font at the same size.
    void setFont(CFontDesc* font, const int& size = 0);
    CFontDesc* getFont() const { return font; }
    double getFontSize() const { return fontSize; }
    // The clip in the caller's coordinates (the stored clip minus the offset).
    CRect& getClipRect(CRect& out) const;
    // The clip as it is stored, in surface coordinates.
    const CRect& getSurfaceClipRect() const { return clipRect; }
    // The rectangle moved by the offset becomes the clip, also on the render context.
    void setClipRect(const CRect& rect);
    // Back to the frame's size (1000 × 1000 without frame).
    void resetClipRect();

    // Drawing; each draws nothing without a render context.
    void moveTo(const CPoint& point);
    void lineTo(const CPoint& point);
    // An open polyline with the line colour and width.
    void drawLines(const CPoint* points, const int& count);
    // Unfilled: as drawLines. Filled: the closed polygon, each coordinate moved to its pixel
    // centre when snapping.
    void drawPolygon(const CPoint* points, int count, bool filled = false, bool snapToPixelCentres = false);
    void drawRect(const CRect& rect, int32_t style = DrawStyleStroked);
    void drawEllipse(const CRect& rect, int32_t style = DrawStyleStroked);
    // Angles in degrees; outline only.
    void drawArc(const CRect& rect, float startDegrees, float sweepDegrees);
    // The text, clipped to the rectangle within the clip and centred in its height; with
    // useFontColor in the font colour, else in the render context's colours.
    void drawString(const char* text, const CRect& rect, bool useFontColor = false,
                    int32_t align = TextAlignCenter);
    double getStringWidth(const char* text);
    // Overwrite every pixel, no blending, no clip.
    void fillSurface(const CColor& color);
    void clearSurface();

    // Shows the whole back buffer in the window; nothing without window or back buffer.
    void copyToWindow();

private:
    void initState();
    bool readCursor(CPoint& where);
    CRect framelessOrFrameSize() const;

    CPoint windowOrigin;
    CPoint offset;
    uint32_t tickStamp = 0;
    float tickDelta = 0.0f;
    PlatformWindow* window = nullptr;
    CFrame* frame = nullptr;
    CFontDesc* font = nullptr;
    CColor fontColor;
    CPoint penPosition;
    // 0 until the state is set up, so that the first setLineWidth reaches the render context.
    double lineWidth = 0.0;
    CColor frameColor;
    CColor fillColor;
    int32_t lineStyle = 0;
    int32_t drawMode = 0;
    CRect clipRect;
    bool ownsRenderContext = false;
    RenderContext* renderContext = nullptr;
    PixelMap* pixelMap = nullptr;
    double fontSize = 0.0;
};

// Colour conversions between RGB and hue (degrees), saturation and value (0 to 1); alpha is
// left as it is.
void HsvToRgb(double hue, double saturation, double value, CColor& out);
void RgbToHsv(const CColor& in, double& hue, double& saturation, double& value);

} // namespace Tessim
