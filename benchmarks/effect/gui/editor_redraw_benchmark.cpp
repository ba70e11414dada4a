// A warm full redraw of the effect editor's frame, as its idle pass makes one every 33 ms: the
// 534 x 488 background picture, eight film-strip dials at rest, sixteen texts (eight value
// displays and eight labels) and a multi display fed with a new window of audio each time, drawn
// into the frame's back buffer and presented in a window. Each part is also timed alone
// (background, knobs, text, display) and the present on its own, so a slow redraw shows where
// its time goes. The present needs an X server (DISPLAY); without one it is skipped.
//
// Run pinned to one core for the figure (taskset -c 2 ... --benchmark_repetitions=12); the
// whole redraw is to stay under 5 ms (median).

#include "effect/framework/parameter.h"
#include "effect/gui/bitmap.h"
#include "effect/gui/construction_records.h"
#include "effect/gui/draw_context.h"
#include "effect/gui/frame.h"
#include "effect/gui/multi_display.h"
#include "effect/gui/platform_window.h"
#include "effect/gui/tessim_anim_knob.h"
#include "effect/gui/tessim_label.h"
#include "effect/gui/tessim_param_display.h"
#include "os/x11/pump.h"

#include <benchmark/benchmark.h>

// Xlib last: its macros (None, Bool, Complex) would break the headers above.
#include "benchmarks/effect/gui/bench_host_window.h"

#include <X11/Xlib.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{

using Tessim::CBitmap;
using Tessim::CRect;
using Tovrik::CParameter;

constexpr int kKnobs = 8;
constexpr int kTexts = 8; // each a value display and a label

using benchsupport::HostWindow;

// The editor's views over its background; only the parts asked for are added.
struct Editor
{
    enum Parts : int
    {
        Background = 1,
        Knobs = 2,
        Texts = 4,
        MultiDisplay = 8,
        All = 15,
    };

    explicit Editor(int parts, void* parent = nullptr)
        : background(new CBitmap(Tessim::CResourceId("Background.png"))),
          strip(new CBitmap(Tessim::CResourceId("dial54px_small.png")))
    {
        frame = parent != nullptr ? new Tessim::CFrame(CRect(0, 0, 534, 488), parent, nullptr)
                                  : new Tessim::CFrame(CRect(0, 0, 534, 488), nullptr);
        if ((parts & Background) != 0)
            frame->setBackground(background);
        for (int i = 0; i < kKnobs; ++i)
        {
            CParameter& p = parameters[i];
            p.id = i;
            p.shortLabel = "Cutoff";
            p.displayType = 5;
            Tovrik::SetMax(&p, 20000.0f);
            Tovrik::SkewMap(&p, 0.1f + 0.1f * i);
        }
        if ((parts & Knobs) != 0)
        {
            for (int i = 0; i < kKnobs; ++i)
            {
                Tessim::Tessim_AnimKnobInfo record;
                const double x = 20 + (i % 4) * 130, y = i < 4 ? 340 : 410;
                record.size = CRect(x, y, x + 54, y + 54);
                record.frameCount = 128;
                record.heightOfOneImage = 54;
                record.bitmap = strip;
                record.parameter = &parameters[i];
                record.construct();
                add(record.object);
            }
        }
        if ((parts & Texts) != 0)
        {
            for (int i = 0; i < kTexts; ++i)
            {
                Tessim::CTextLabelInfo record;
                const double x = 80 + (i % 4) * 130, y = i < 4 ? 350 : 420;
                record.size = CRect(x, y, x + 60, y + 14);
                record.parameter = &parameters[i];
                add(new Tessim::Tessim_ParamDisplay(record));
                record.size.offset(0, 18);
                add(new Tessim::Tessim_Label(record));
            }
        }
        if ((parts & MultiDisplay) != 0)
        {
            Tessim::CMultiDisplay::CInfo record;
            record.size = CRect(97, 60, 437, 320);
            for (int i = 0; i < Tessim::CMultiDisplay::kParameterCount; ++i)
                record.parameters[i] = &filter[i];
            Tovrik::SetMax(&filter[Tessim::CMultiDisplay::LowPassFrequency], 22050.0f);
            Tovrik::SetValue(&filter[Tessim::CMultiDisplay::LowPassFrequency], 2500.0f);
            Tovrik::SetMax(&filter[Tessim::CMultiDisplay::HighPassFrequency], 22050.0f);
            Tovrik::SetValue(&filter[Tessim::CMultiDisplay::HighPassFrequency], 120.0f);
            Tovrik::SetMax(&filter[Tessim::CMultiDisplay::LowPassSlope], 4.0f);
            Tovrik::SetValue(&filter[Tessim::CMultiDisplay::LowPassSlope], 3.0f);
            Tovrik::SetValue(&filter[Tessim::CMultiDisplay::LowPassResonance], 0.5f);
            record.construct();
            display = static_cast<Tessim::CMultiDisplay*>(record.object);
            add(display);
        }
        context = frame->createDrawContext();
        // Warm: pictures decoded, the knobs' frames rendered, the grid and curves made.
        for (int i = 0; i < 3; ++i)
        {
            feed();
            frame->draw(context);
        }
    }
    ~Editor()
    {
        context->forget();
        frame->forget();
        strip->forget();
        background->forget();
    }
    void add(Tessim::CView* view)
    {
        frame->addView(view);
        view->forget();
    }
    // One window of noise and a tone, with the levels of a block: a new spectrum for the draw.
    void feed()
    {
        if (display == nullptr)
            return;
        for (float& sample : block)
        {
            seed = seed * 1664525u + 1013904223u;
            sample = 0.2f * std::sin(static_cast<float>(phase += 0.0627f)) +
                     0.05f * (static_cast<float>(seed >> 8) / 16777216.0f - 0.5f);
        }
        display->setInputLevels(0.5f, 0.4f);
        display->setOutputLevels(0.3f, 0.35f);
        display->feedSpectrum(block.data(), block.data(), static_cast<int32_t>(block.size()));
    }
    bool pictures() const { return background->isLoaded() && strip->isLoaded(); }

    CParameter parameters[kKnobs];
    CParameter filter[Tessim::CMultiDisplay::kParameterCount];
    CBitmap* background;
    CBitmap* strip;
    Tessim::CFrame* frame = nullptr;
    Tessim::CMultiDisplay* display = nullptr;
    Tessim::CDrawContext* context = nullptr;
    std::vector<float> block = std::vector<float>(Tessim::SpectrumAnalyser::kWindowSize);
    uint32_t seed = 1;
    float phase = 0.0f;
};

void Redraw(benchmark::State& state, int parts)
{
    Editor editor(parts);
    if (!editor.pictures())
        state.SkipWithError("the editor's pictures are not linked in");
    for (auto _ : state)
    {
        state.PauseTiming();
        editor.feed();
        state.ResumeTiming();
        editor.frame->draw(editor.context);
        benchmark::ClobberMemory();
    }
}

void BM_RedrawBackground(benchmark::State& state)
{
    Redraw(state, Editor::Background);
}

void BM_RedrawKnobs(benchmark::State& state)
{
    Redraw(state, Editor::Knobs);
}

void BM_RedrawText(benchmark::State& state)
{
    Redraw(state, Editor::Texts);
}

void BM_RedrawMultiDisplay(benchmark::State& state)
{
    Redraw(state, Editor::MultiDisplay);
}

// The back buffer into the frame's window, the server done with it before the next.
void BM_Present(benchmark::State& state)
{
    HostWindow host;
    if (host.display == nullptr)
    {
        state.SkipWithError("no X server (DISPLAY)");
        return;
    }
    Editor editor(Editor::Background, host.parent());
    Tessim::PlatformWindow* window = editor.frame->getWindow();
    if (window == nullptr)
    {
        state.SkipWithError("no frame window");
        return;
    }
    const Tessim::PixelMap* pixels = editor.frame->getPixelMap();
    for (auto _ : state)
    {
        window->present(pixels->buffer(), static_cast<int32_t>(pixels->width()),
                        static_cast<int32_t>(pixels->height()));
        os::x11::Pump();
    }
}

// Everything, as the idle pass does it: the whole tree drawn and presented.
void BM_RedrawWholeFrame(benchmark::State& state)
{
    HostWindow host;
    Editor editor(Editor::All, host.display != nullptr ? host.parent() : nullptr);
    if (!editor.pictures())
        state.SkipWithError("the editor's pictures are not linked in");
    Tessim::PlatformWindow* window = editor.frame->getWindow();
    const Tessim::PixelMap* pixels = editor.frame->getPixelMap();
    for (auto _ : state)
    {
        state.PauseTiming();
        editor.feed();
        state.ResumeTiming();
        editor.frame->draw(editor.context);
        if (window != nullptr && pixels != nullptr)
        {
            window->present(pixels->buffer(), static_cast<int32_t>(pixels->width()),
                            static_cast<int32_t>(pixels->height()));
            os::x11::Pump();
        }
        benchmark::ClobberMemory();
    }
    state.SetLabel(window != nullptr ? "drawn and presented" : "drawn only: no X server");
}

BENCHMARK(BM_RedrawBackground)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RedrawKnobs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RedrawText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RedrawMultiDisplay)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Present)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RedrawWholeFrame)->Unit(benchmark::kMicrosecond);

} // namespace
