// The render context on a surface of the effect editor's size (534 x 488): what a full repaint
// costs in its main parts, each as the time of one call.

#include "effect/gui/font_desc.h"
#include "effect/gui/render_context.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace
{

using Tessim::RenderContext;

constexpr int kWidth = 534;
constexpr int kHeight = 488;

struct Surface
{
    Surface() : pixels(static_cast<size_t>(kWidth) * kHeight * 4, 40)
    {
        context.attach(pixels.data(), kWidth, kHeight, -kWidth * 4);
    }
    std::vector<uint8_t> pixels;
    RenderContext context;
};

// A translucent fill over the whole surface, anti-aliased edges included.
void BM_FillSurface(benchmark::State& state)
{
    Surface s;
    s.context.noLine();
    s.context.setFillColor(RenderContext::Rgba(30, 60, 90, 200));
    for (auto _ : state)
    {
        s.context.rectangle(0.5, 0.5, kWidth - 0.5, kHeight - 0.5);
        benchmark::ClobberMemory();
    }
}

// A background picture of the surface's size with soft edges, blended at full alpha.
void BM_BlendPicture(benchmark::State& state)
{
    Surface s;
    std::vector<uint8_t> picture(static_cast<size_t>(kWidth) * kHeight * 4);
    for (size_t i = 0; i < picture.size(); i += 4)
    {
        const uint8_t alpha = static_cast<uint8_t>(i / 4 % 256);
        picture[i] = picture[i + 1] = picture[i + 2] = alpha / 2;
        picture[i + 3] = alpha;
    }
    agg::rendering_buffer image(picture.data(), kWidth, kHeight, kWidth * 4);
    for (auto _ : state)
    {
        s.context.blendImage(image, 0, 0, 255);
        benchmark::ClobberMemory();
    }
}

// A parameter label in the editor's default sub-pixel font; after the first call its glyphs come
// from the glyph cache.
void BM_SubPixelLabel(benchmark::State& state)
{
    Surface s;
    Tessim::CFontDesc font("libFont.ttf", 12, 2);
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    font.getFontData(data, size);
    s.context.SetRenderFont(font.getName(), data, size, 2, 12, 0);
    s.context.setFillColor(RenderContext::Rgba(230, 230, 230, 255));
    s.context.setTextAlignment(RenderContext::kAlignCenter, RenderContext::kAlignMiddle);
    for (auto _ : state)
    {
        s.context.text(267.3, 100, "Cutoff 1250.00 Hz");
        benchmark::ClobberMemory();
    }
}

// The blurred backdrop of an attached window.
void BM_BlurWindow(benchmark::State& state)
{
    Surface s;
    for (auto _ : state)
    {
        s.context.blur(100, 100, 339, 259, 6, 6);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_FillSurface)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BlendPicture)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SubPixelLabel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BlurWindow)->Unit(benchmark::kMicrosecond);

} // namespace
