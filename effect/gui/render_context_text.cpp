// The render context's text: font selection, measuring and drawing in the four glyph renderings.

#include "effect/gui/render_context.h"

#include "os/utf16_text.h"

#include "agg_conv_transform.h"

#include <cmath>

namespace Tessim
{

namespace
{

// Mode 2 places glyphs in thirds of a pixel and renders them at five times that.
constexpr double kSubPixels = 3.0;

// A height in 26.6 fixed point as the glyph engine takes it: trunc(h * 64), within what FreeType
// can set (at most 65535 pixels; a negative or non-finite height is 0).
uint32_t ToFixed26_6(double h)
{
    const double scaled = std::trunc(h * 64.0);
    if (!(scaled > 0.0))
        return 0;
    return scaled >= 65535.0 * 64.0 ? 65535u * 64u : static_cast<uint32_t>(scaled);
}

} // namespace

void RenderContext::SetRenderFont(const char* name, const uint8_t* data, uint32_t dataSize, int mode,
                                  double height, double angle)
{
    textAngle = angle;
    fontHeightValue = height;
    glyphMode = mode;
    engine.loadFont(name, mode >= 1 && mode <= 3 ? mode : 0, data, dataSize);
    engine.setHinting(textHints == 1 || textHints == 2 ? textHints : 0);
    // World and screen units are the same, so the pixel height is the height in every mode.
    engine.setHeight(ToFixed26_6(height));
    engine.setWidth(mode == 2 ? ToFixed26_6(height * kSubPixels * FreeTypeGlyphEngine::kSubPixelOversampling)
                              : 0);
    if (engine.currentFace() != nullptr)
        engine.applySize();
}

void RenderContext::setTextAlignment(int alignX, int alignY)
{
    textAlignX = alignX;
    textAlignY = alignY;
}

double RenderContext::fontAscent() const
{
    return engine.ascender();
}

double RenderContext::fontDescent() const
{
    return engine.descender();
}

bool RenderContext::textDrawable() const
{
    return engine.currentFace() != nullptr && Usable(fontHeightValue) && std::isfinite(textAngle);
}

const agg::glyph_cache* RenderContext::glyphOf(uint32_t codePoint)
{
    // The glyph cache files glyphs under 16 bits of their code: a character beyond them would
    // share the slot of one within them.
    if (codePoint > 0xFFFF)
        return nullptr;
    return fontCache.glyph(codePoint);
}

double RenderContext::textWidth(const char* text)
{
    if (text == nullptr || !textDrawable())
        return 0.0;
    double width = 0.0;
    while (*text != '\0')
    {
        const agg::glyph_cache* glyph = glyphOf(os::NextCodePoint(text));
        if (glyph != nullptr)
            width += glyphMode == 2
                         ? glyph->advance_x / (kSubPixels * FreeTypeGlyphEngine::kSubPixelOversampling)
                         : glyph->advance_x;
    }
    return width;
}

void RenderContext::text(double x, double y, const char* text)
{
    if (text == nullptr || !hasPixels() || !textDrawable() || !Usable(x) || !Usable(y))
        return;

    double dx = 0.0;
    if (textAlignX == kAlignRight)
        dx = -textWidth(text);
    else if (textAlignX == kAlignCenter)
        dx = -textWidth(text) / 2.0;

    // The capital height: that of 'H' where the font has one.
    double ascent = fontAscent();
    if (const agg::glyph_cache* capital = glyphOf('H'))
        ascent = capital->bounds.y2 - capital->bounds.y1;
    double dy = 0.0;
    if (textAlignY == kAlignTop)
        dy = -ascent;
    else if (textAlignY == kAlignMiddle)
        dy = -ascent / 2.0;
    // Glyphs are flipped to y downwards: top alignment moves the baseline down by the ascent.
    if (engine.getFlipY())
        dy = -dy;

    double penX = x + dx;
    double penY = y + dy;
    if (glyphMode == 2)
        penX *= kSubPixels;

    agg::trans_affine outlineMatrix;
    if (textAngle > 0.01)
    {
        outlineMatrix *= agg::trans_affine_translation(-x, -y);
        outlineMatrix *= agg::trans_affine_rotation(textAngle);
        outlineMatrix *= agg::trans_affine_translation(x, y);
    }
    agg::conv_transform<FreeTypeGlyphEngine::path_adaptor_type> outline(fontCache.path_adaptor(),
                                                                        outlineMatrix);
    agg::renderer_scanline_bin_solid<PlainBase> monoRenderer(plainBase);
    monoRenderer.color(fill);
    subPixelSolid.color(fill);

    while (*text != '\0')
    {
        const agg::glyph_cache* glyph = glyphOf(os::NextCodePoint(text));
        if (glyph == nullptr)
            continue;
        fontCache.init_embedded_adaptors(glyph, penX, penY);
        switch (glyph->data_type)
        {
        case agg::glyph_data_outline:
            path.remove_all();
            path.concat_path(outline);
            fillAndStroke();
            break;
        case agg::glyph_data_gray8:
            if (glyphMode == 2)
                agg::render_scanlines(fontCache.gray8_adaptor(), fontCache.gray8_scanline(), subPixelSolid);
            else
                renderScanlines(fontCache.gray8_adaptor(), fontCache.gray8_scanline(), fill,
                                fillGradientKind == kLinear);
            break;
        case agg::glyph_data_mono:
            agg::render_scanlines(fontCache.mono_adaptor(), fontCache.mono_scanline(), monoRenderer);
            break;
        default:
            break;
        }
        // Sub-pixel advances are in fifteenths of a pixel; the pen moves in thirds.
        penX +=
            glyphMode == 2 ? glyph->advance_x / FreeTypeGlyphEngine::kSubPixelOversampling : glyph->advance_x;
        penY += glyph->advance_y;
    }
}

} // namespace Tessim
