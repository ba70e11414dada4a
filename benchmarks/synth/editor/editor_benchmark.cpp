// What Marvane1's editor costs on the GUI thread, opened with its plug-in object in a window of
// the X server (DISPLAY; under xvfb-run without a desktop): a full redraw of its 908 x 591 frame
// with the arpeggiator page shown, drawn and copied to the window, once every picture is decoded;
// and the editor's idle when nothing has changed, which must draw and copy nothing. A probe over
// the whole frame counts the passes that drew (each drawn area is also copied), per iteration.

#include "sdk/vstgui/frame.h"
#include "sdk/vstgui/view.h"
#include "synth/editor/gui_editor.h"
#include "synth/editor/master_tab_view.h"
#include "synth/plugin/vst_effect.h"
#include "tests/host/common/x11_window.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{

VstIntPtr Host(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
    return opcode == audioMasterVersion ? kVstVersion : 0;
}

// Drawn whenever any part of the frame is: it lies over all of it and shows nothing.
class DrawProbe : public VSTGUI::CView
{
public:
    explicit DrawProbe(const VSTGUI::CRect& size) : CView(size) { setMouseEnabled(false); }
    void draw(VSTGUI::CDrawContext*) override
    {
        ++draws;
        setDirty(false);
    }
    int64_t draws = 0;
};

class OpenEditor
{
public:
    OpenEditor()
    {
        std::string error;
        window_ = testhost::X11Window::Create(908, 591, "editor benchmark", &error);
        if (!window_)
            return;
        OSVEL::SynthParts parts;
        parts.createEditor = &VSTGUI::CGuiEditor::Create;
        effect_ = OSVEL::CVSTEffect::CreateInstance(&Host, parts);
        if (effect_ == nullptr)
            return;
        effect_->dispatcher(effect_, effEditOpen, 0, 0, window_->parentHandle(), 0.0f);
        editor =
            dynamic_cast<VSTGUI::CGuiEditor*>(static_cast<OSVEL::CVSTEffect*>(effect_->object)->getEditor());
        if (editor == nullptr || editor->getFrame() == nullptr)
            return;
        editor->masterTabView->setPage(0);
        probe = new DrawProbe(editor->getFrame()->getViewSize());
        editor->getFrame()->addView(probe);
        settle();
    }
    ~OpenEditor()
    {
        if (effect_ != nullptr)
        {
            effect_->dispatcher(effect_, effEditClose, 0, 0, nullptr, 0.0f);
            effect_->dispatcher(effect_, effClose, 0, 0, nullptr, 0.0f);
        }
    }
    bool ok() const { return probe != nullptr; }
    // Idles until the window shows everything and nothing waits.
    void settle()
    {
        for (int i = 0; i < 20; ++i)
        {
            window_->processEvents();
            editor->idle();
        }
    }

    VSTGUI::CGuiEditor* editor = nullptr;
    DrawProbe* probe = nullptr;

private:
    std::unique_ptr<testhost::X11Window> window_;
    AEffect* effect_ = nullptr;
};

void BM_FullRedraw(benchmark::State& state)
{
    OpenEditor open;
    if (!open.ok())
    {
        state.SkipWithError("no X server to open the editor on (run it under xvfb-run)");
        return;
    }
    VSTGUI::CFrame* frame = open.editor->getFrame();
    const int64_t before = open.probe->draws;
    for (auto _ : state)
    {
        frame->setDirty();
        frame->idle();
    }
    state.counters["draws"] = benchmark::Counter(static_cast<double>(open.probe->draws - before),
                                                 benchmark::Counter::kAvgIterations);
}

void BM_IdleWithNothingChanged(benchmark::State& state)
{
    OpenEditor open;
    if (!open.ok())
    {
        state.SkipWithError("no X server to open the editor on (run it under xvfb-run)");
        return;
    }
    const int64_t before = open.probe->draws;
    for (auto _ : state)
        open.editor->idle();
    state.counters["draws"] = benchmark::Counter(static_cast<double>(open.probe->draws - before),
                                                 benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleWithNothingChanged)->Unit(benchmark::kMicrosecond);

} // namespace
