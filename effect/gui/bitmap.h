#pragma once
// One picture of the editor (a background, a knob's film strip, a button, an LED) as 32-bit
// pixels premultiplied by alpha, rows top first, decoded from a PNG with libpng. Pictures come
// from the process-wide resource archive the editor loads (by file name), from the editor-image
// archive linked into the library (by name), or from a file. A bitmap also carries a render
// context and a draw context over its own pixels, so that views can draw into it as into the
// window.
//
// Untrusted input: a PNG is checked before anything is allocated for it (at most kMaxSide pixels
// a side and kMaxBytes of pixels); one that is too large, truncated or corrupt leaves the bitmap
// empty and not loaded, and its load answers false.
//
// Threads: GUI thread only.

#include "effect/gui/base_object.h"
#include "effect/gui/draw_context.h"
#include "effect/gui/pixel_map.h"
#include "effect/gui/point.h"
#include "effect/gui/rect.h"
#include "effect/gui/render_context.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

struct png_struct_def;
struct png_info_def;

namespace Tessim
{

// A resource by number or by name. Numbers keep their low 16 bits; no picture is found by number
// here, as the library has no numbered resources.
class CResourceId
{
public:
    explicit CResourceId(int32_t number) : number(static_cast<uint16_t>(number)) {}
    explicit CResourceId(const char* name) : name(name), named(true) {}
    bool isNamed() const { return named; }
    const char* getName() const { return name; }
    uint16_t getNumber() const { return number; }

private:
    const char* name = nullptr;
    uint16_t number = 0;
    bool named = false;
};

class CBitmap : public CBaseObject
{
public:
    // Knob strips are 11136 pixels high; nothing the editor shows comes near these.
    static constexpr uint32_t kMaxSide = 16384;
    static constexpr size_t kMaxBytes = size_t(64) << 20;

    CBitmap();
    // From a file when fromFile, else from the process-wide resource archive.
    CBitmap(const char* name, bool fromFile);
    explicit CBitmap(const CResourceId& resourceId);
    ~CBitmap() override;
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    // Blends the picture at rect's top-left (moved by the context's offset), from source offset
    // on: the columns trunc(off.x) to trunc(|width| + off.x) and the rows trunc(off.y) to
    // trunc(|height| - 0.5 + off.y), last ones included, at full alpha.
    virtual void draw(CDrawContext* context, const CRect& rect, const CPoint& offset = CPoint());
    virtual void drawTransparent(CDrawContext* context, const CRect& rect, const CPoint& offset = CPoint());
    // The same at a global alpha of 0 to 255, with the width and height taken as they are.
    virtual void drawAlpha(CDrawContext* context, const CRect& rect, const CPoint& offset, int32_t alpha);
    // Draws into the pixels of another bitmap.
    virtual void drawInto(CBitmap* target, const CRect& rect, const CPoint& offset);
    // Copies the pixels of sourceRect from the context's buffer into this bitmap with the
    // rectangle's top-left at destination: a plain copy, clipped to both.
    virtual void copyFrom(CDrawContext* context, const CRect& sourceRect, const CPoint& destination);
    virtual void drawFrom(CBitmap* source, const CRect& rect, const CPoint& offset);
    virtual bool loadFromFile(const char* path);
    // Empties the bitmap; the pixel memory is kept until the next load or the end.
    virtual int32_t unload();
    // Reads the picture libpng has been set up to read (its structures made and its input set)
    // into the bitmap. libpng leaves it through its error exit on bad data; the caller owns the
    // jump back and the clean-up.
    virtual void decodePng(png_struct_def* png, png_info_def* info);
    // A name is looked up in the editor-image archive linked into the library; a number finds
    // nothing.
    virtual bool loadFromResource(const CResourceId& resourceId);
    // A name is looked up in the process-wide resource archive.
    virtual bool loadFromArchive(const char* name);
    // Replaces the picture by width × height transparent pixels, to be drawn into through the
    // bitmap's contexts (an off-screen picture); false, leaving it empty, for an empty size or one
    // beyond kMaxSide or kMaxBytes, or without memory.
    bool create(uint32_t pictureWidth, uint32_t pictureHeight);

    double getWidth() const { return width; }
    double getHeight() const { return height; }
    bool isLoaded() const { return loaded; }
    // Points the row access and the render context at the pixel map (nothing for an empty one).
    void attachRows();
    // The picture's rows top first, premultiplied; empty (no rows) for an empty bitmap.
    const RenderContext::Image& getRows() const { return rows; }
    RenderContext& getRenderContext() { return *renderContext; }
    CDrawContext& getDrawContext() { return drawContext; }

private:
    // Decodes a PNG from memory or a file; false, with the bitmap empty, when it fails.
    bool loadPngFromMemory(const uint8_t* data, size_t size);
    bool loadPngFromFile(std::FILE* file);
    bool runDecode(png_struct_def* png, png_info_def* info);
    void blendRows(CDrawContext* context, const CRect& rect, const CPoint& offset, double sourceWidth,
                   double sourceHeight, int32_t alpha);

    std::unique_ptr<RenderContext> renderContext;
    CDrawContext drawContext;
    bool loaded = false;
    double width = 0.0;
    double height = 0.0;
    PixelMap pixelMap;
    RenderContext::Image rows;
};

} // namespace Tessim
