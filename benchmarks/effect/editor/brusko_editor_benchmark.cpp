// The effect's editor as a host shows it, in a window of its own on the X server (DISPLAY): a
// warm full redraw of its 534 x 488 frame at one working idle pass (the processed audio drained
// into the multi display, every control drawn into the back buffer and the buffer presented),
// and an idle pass once the window has settled (no audio, nothing moving), which is to cost next
// to nothing: no repaint and no copy. Without an X server both are skipped.
//
// Run pinned to one core for the figure (taskset -c 2 ... --benchmark_repetitions=12); the warm
// redraw is to stay under 5 ms (median).

#include "effect/dsp/process_context.h"
#include "effect/editor/brusko_editor.h"
#include "effect/editor/my_frame.h"
#include "effect/gui/platform_window.h"
#include "effect/product/brusko.h"

#include <benchmark/benchmark.h>

// Xlib last: its macros (None, Bool, Complex) would break the headers above.
#include "benchmarks/effect/gui/bench_host_window.h"

#include <X11/Xlib.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr int32_t kHostBlock = 512;
constexpr int32_t kSubBlock = 88;

using benchsupport::HostWindow;

// The real editor with a clock the benchmark moves, so every pass it asks for is a working one.
class ClockedEditor : public CBruskoEditor
{
public:
    explicit ClockedEditor(CBrusko* product) : CBruskoEditor(product) {}
    uint32_t tickCount() const override { return now; }
    uint32_t now = 100000;
};

struct Rig
{
    Rig()
    {
        // The editor's preset folder lives in a home of the benchmark's own.
        char pattern[] = "/tmp/bench-editor-XXXXXX";
        if (mkdtemp(pattern) != nullptr)
        {
            home = pattern;
            setenv("HOME", home.c_str(), 1);
            unsetenv("XDG_DOCUMENTS_DIR");
        }
        product = std::make_unique<CBrusko>(
            nullptr, [](CBrusko* p) -> BruskoEditorServices* { return new ClockedEditor(p); });
        editor = static_cast<ClockedEditor*>(product->getEditor());
        for (int32_t i = 0; i < kHostBlock; ++i)
        {
            in[0][static_cast<size_t>(i)] = static_cast<float>(0.5 * std::sin(0.031 * i));
            in[1][static_cast<size_t>(i)] = static_cast<float>(0.4 * std::sin(0.017 * i));
        }
    }
    ~Rig()
    {
        editor->close();
        product.reset();
        std::error_code ignored;
        if (!home.empty())
            std::filesystem::remove_all(home, ignored);
    }

    bool open() { return host.display != nullptr && editor->open(host.parent()); }

    // One host block through the effect, which feeds the editor.
    void process()
    {
        float* inputs[2] = {in[0].data(), in[1].data()};
        float* outputs[2] = {out[0].data(), out[1].data()};
        DSP::ProcessContext context(1, inputs, outputs, 1, kSubBlock);
        for (int32_t done = 0; done < kHostBlock; done += kSubBlock)
        {
            context.frameCount = kHostBlock - done < kSubBlock ? kHostBlock - done : kSubBlock;
            product->process(&context);
            context.advanceInputs(context.frameCount);
            context.advanceOutputs(context.frameCount);
        }
    }

    // One idle pass 33 ms after the last, then the paint it asked for.
    void pass()
    {
        editor->now += CBruskoEditor::kIdleWorkIntervalMs;
        editor->idle();
        if (Tessim::PlatformWindow* window = editor->getFrame()->getWindow())
            window->paintIfDue();
    }

    // A left press and its release where the frame gets them: a tab's click opens its window.
    void click(double x, double y)
    {
        Tessim::CPoint where(x, y);
        editor->getFrame()->onMouseDown(where, Tessim::MouseLeft);
        Tessim::CPoint up(x, y);
        editor->getFrame()->onMouseUp(up, 0);
    }

    HostWindow host;
    std::string home;
    std::unique_ptr<CBrusko> product;
    ClockedEditor* editor = nullptr;
    std::vector<float> in[2] = {std::vector<float>(kHostBlock), std::vector<float>(kHostBlock)};
    std::vector<float> out[2] = {std::vector<float>(kHostBlock), std::vector<float>(kHostBlock)};
};

// Audio fed before every pass (four host blocks, about 46 ms at 44.1 kHz, outside the timing):
// the drain, the meters and the analyser's new window, every control drawn, the present. With
// the argument 1 the envelope and LFO windows are open (one on each side), so their blur, graphs
// and dials are drawn too.
void BM_EditorWarmFullRedraw(benchmark::State& state)
{
    Rig rig;
    if (!rig.open())
    {
        state.SkipWithError("no X server (DISPLAY) to open the editor in");
        return;
    }
    if (state.range(0) != 0)
    {
        rig.click(200, 58);
        rig.click(300, 58);
        if (rig.editor->getPageLeftParameter()->value != 1.0f ||
            rig.editor->getPageRightParameter()->value != 1.0f)
        {
            state.SkipWithError("the envelope and LFO windows did not open");
            return;
        }
        state.SetLabel("windows open");
    }
    for (int i = 0; i < 60; ++i)
    {
        rig.process();
        rig.pass();
    }
    for (auto _ : state)
    {
        state.PauseTiming();
        for (int b = 0; b < 4; ++b)
            rig.process();
        state.ResumeTiming();
        rig.pass();
    }
    XSync(rig.host.display, False);
}
BENCHMARK(BM_EditorWarmFullRedraw)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(200);

// No audio and nothing moving: the pass finds nothing new and leaves the window as it is.
void BM_EditorIdleSettled(benchmark::State& state)
{
    Rig rig;
    if (!rig.open())
    {
        state.SkipWithError("no X server (DISPLAY) to open the editor in");
        return;
    }
    const uint32_t passes = CBruskoEditor::kSettleMs / CBruskoEditor::kIdleWorkIntervalMs + 10;
    for (uint32_t i = 0; i < passes; ++i)
        rig.pass();
    for (auto _ : state)
        rig.pass();
}
BENCHMARK(BM_EditorIdleSettled)->Unit(benchmark::kMicrosecond)->Iterations(100000);

} // namespace
