#pragma once
// CDrawContext: the surface views draw on, over 32-bit pixels in memory (the frame's back
// buffer: blue, green, red, alpha in memory order, premultiplied, top row first), drawn with
// Anti-Grain Geometry and FreeType. It keeps the colours, the font and its face, an offset
// (where the coordinates of the view being drawn start in the buffer) and a clip rectangle;
// nothing is drawn outside the clip or the buffer. Drawing reports no errors: without a font or
// glyph it draws nothing.
//
// Threads: the host's GUI thread.

#include "sdk/vstgui/color.h"
#include "sdk/vstgui/font.h"
#include "sdk/vstgui/geometry.h"
#include "sdk/vstgui/kit_constants.h"
#include "sdk/vstgui/reference_counter.h"

#include <cstdint>
#include <memory>

namespace VSTGUI
{

class CDrawContext : public CReferenceCounter
{
public:
    // The buffer stays the caller's and outlives the context.
    CDrawContext(uint8_t* pixels, int32_t width, int32_t height, int32_t stride);
    ~CDrawContext() override;

    int32_t getWidth() const { return width_; }
    int32_t getHeight() const { return height_; }

    // Drawing coordinates start at offset of the buffer.
    void setOffset(const CPoint& offset) { offset_ = offset; }
    const CPoint& getOffset() const { return offset_; }
    // The clip, in drawing coordinates (kept in the buffer's, so a new offset moves it).
    void setClipRect(const CRect& clip);
    CRect getClipRect() const;
    void resetClipRect();

    void setFillColor(const CColor& color) { fillColor_ = color; }
    void setFrameColor(const CColor& color) { frameColor_ = color; }
    void setFontColor(const CColor& color) { fontColor_ = color; }
    const CColor& getFontColor() const { return fontColor_; }
    // size 0 keeps the font's size, face -1 its style.
    void setFont(const CFontRef font, int32_t size = 0, int32_t face = -1);

    void setLineWidth(int32_t width) { lineWidth_ = width; }
    // An anti-aliased line of the line width in the frame colour from the pen to point, which
    // becomes the pen.
    void moveTo(const CPoint& point) { pen_ = point; }
    void lineTo(const CPoint& point);

    void fillRect(const CRect& rect);
    // A line of one pixel just inside the rectangle's edges.
    void drawRect(const CRect& rect);
    // The text on one line in rect, cut to it, vertically centred, aligned left, centred or
    // right; opaque fills rect with the fill colour first.
    void drawString(const char* utf8, const CRect& rect, bool opaque = false,
                    CHoriTxtAlign align = kCenterText);
    int32_t getStringWidth(const char* utf8);

    // Blends the premultiplied pixels of a width x height picture from offset on into rect.
    void drawPixels(const uint8_t* pixels, int32_t width, int32_t height, const CRect& rect,
                    const CPoint& offset);

    struct Renderer;

private:
    CRect toDevice(const CRect& rect) const
    {
        CRect device = rect;
        return device.offset(offset_.x, offset_.y);
    }

    int32_t width_;
    int32_t height_;
    std::unique_ptr<Renderer> renderer_;
    CPoint offset_;
    CRect clip_; // in the buffer's coordinates
    CColor fillColor_ = kWhiteCColor;
    CColor frameColor_ = kBlackCColor;
    CColor fontColor_ = kWhiteCColor;
    int32_t fontSize_ = 12;
    int32_t fontFace_ = kNormalFace;
    int32_t lineWidth_ = 1;
    CPoint pen_;
};

} // namespace VSTGUI
