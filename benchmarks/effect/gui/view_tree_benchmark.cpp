// What opening and repainting the effect editor costs in its pictures and view tree: decoding
// the largest film strip (87 x 11136) from an archive, and drawing a frame of the editor's size
// with a background picture and thirty knob-sized views into its back buffer.

#include "effect/gui/bitmap.h"
#include "effect/gui/draw_context.h"
#include "effect/gui/editor_image_archive.h"
#include "effect/gui/frame.h"
#include "effect/gui/view.h"

#include "effect/framework/resource_archive.h"
#include "tests/support/png_image.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace
{

using Tessim::CBitmap;
using Tessim::CRect;

// A picture with soft edges and a pattern that compresses as drawn pictures do.
std::vector<uint8_t> Picture(uint32_t width, uint32_t height)
{
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (uint32_t y = 0; y < height; ++y)
    {
        for (uint32_t x = 0; x < width; ++x)
        {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = static_cast<uint8_t>(x * 3);
            p[1] = static_cast<uint8_t>(y % 87);
            p[2] = 90;
            p[3] = static_cast<uint8_t>(x < 4 || x + 4 > width ? 60 : 255);
        }
    }
    return rgba;
}

std::vector<uint8_t> EncodedPng(uint32_t width, uint32_t height)
{
    return testsupport::EncodeRgbaPng(width, height, Picture(width, height));
}

// The pictures packed as the editor's archive is, looked up by name.
struct Pictures
{
    Pictures()
    {
        const std::vector<uint8_t> strip = EncodedPng(87, 11136);
        const std::vector<uint8_t> background = EncodedPng(534, 488);
        const std::vector<uint8_t> knob = EncodedPng(54, 54);
        archive.AddChunk("dial87px.png", strip.data(), static_cast<int32_t>(strip.size()));
        archive.AddChunk("Background.png", background.data(), static_cast<int32_t>(background.size()));
        archive.AddChunk("knob.png", knob.data(), static_cast<int32_t>(knob.size()));
        void* built = nullptr;
        const int32_t size = archive.Build(&built);
        blob.assign(static_cast<uint8_t*>(built), static_cast<uint8_t*>(built) + size);
        Tessim::SetEditorImageArchive(blob.data(), static_cast<int32_t>(blob.size()));
    }
    ~Pictures() { Tessim::SetEditorImageArchive(nullptr, 0); }
    Tovrik::ResourceArchive archive;
    std::vector<uint8_t> blob;
};

void BM_DecodeFilmStrip(benchmark::State& state)
{
    Pictures pictures;
    CBitmap* bitmap = new CBitmap;
    for (auto _ : state)
    {
        bitmap->loadFromResource(Tessim::CResourceId("dial87px.png"));
        benchmark::DoNotOptimize(bitmap->getRows().buf());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 87 * 11136 * 4);
    bitmap->forget();
}

void BM_DrawEditorTree(benchmark::State& state)
{
    Pictures pictures;
    CBitmap* background = new CBitmap(Tessim::CResourceId("Background.png"));
    CBitmap* knob = new CBitmap(Tessim::CResourceId("knob.png"));
    Tessim::CFrame* frame = new Tessim::CFrame(CRect(0, 0, 534, 488), nullptr);
    frame->setBackground(background);
    for (int i = 0; i < 30; ++i)
    {
        const double x = 10 + (i % 6) * 85;
        const double y = 20 + (i / 6) * 90;
        Tessim::CView* view = new Tessim::CView(CRect(x, y, x + 54, y + 54));
        view->setBackground(knob);
        frame->addView(view);
        view->forget();
    }
    Tessim::CDrawContext* context = frame->createDrawContext();
    for (auto _ : state)
    {
        frame->draw(context);
        benchmark::ClobberMemory();
    }
    context->forget();
    frame->forget();
    knob->forget();
    background->forget();
}

BENCHMARK(BM_DecodeFilmStrip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawEditorTree)->Unit(benchmark::kMicrosecond);

} // namespace
