// What the editor's dials cost per redraw, on the editor's own 87-pixel, 128-frame strip: a knob
// at rest blends its finished buffer, a gliding one first renders two neighbouring frames into it.

#include "effect/framework/parameter.h"
#include "effect/gui/bitmap.h"
#include "effect/gui/construction_records.h"
#include "effect/gui/draw_context.h"
#include "effect/gui/tessim_anim_knob.h"

#include <benchmark/benchmark.h>

namespace
{

struct Dial
{
    Dial() : strip(new Tessim::CBitmap(Tessim::CResourceId("dial87px.png")))
    {
        record.size = Tessim::CRect(100, 100, 187, 187);
        record.frameCount = 128;
        record.heightOfOneImage = 87;
        record.bitmap = strip;
        record.parameter = &parameter;
        record.construct();
        knob = static_cast<Tessim::Tessim_AnimKnob*>(record.object);
        // Between two frames, so that both are blended.
        Tovrik::SkewMap(&parameter, 0.3f);
        knob->setVisible(true);
        knob->draw(context);
    }
    ~Dial()
    {
        knob->forget();
        strip->forget();
        context->forget();
    }
    Tovrik::CParameter parameter;
    Tessim::CBitmap* strip;
    Tessim::Tessim_AnimKnobInfo record;
    Tessim::Tessim_AnimKnob* knob = nullptr;
    Tessim::CDrawContext* context = new Tessim::CDrawContext(nullptr, nullptr);
};

void BM_KnobAtRest(benchmark::State& state)
{
    Dial dial;
    if (!dial.strip->isLoaded())
        state.SkipWithError("the editor's strip is not linked in");
    for (auto _ : state)
    {
        dial.knob->draw(dial.context);
        benchmark::ClobberMemory();
    }
}

void BM_KnobRendering(benchmark::State& state)
{
    Dial dial;
    if (!dial.strip->isLoaded())
        state.SkipWithError("the editor's strip is not linked in");
    for (auto _ : state)
    {
        dial.knob->setDirty(true);
        dial.knob->draw(dial.context);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_KnobAtRest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KnobRendering)->Unit(benchmark::kMicrosecond);

} // namespace
