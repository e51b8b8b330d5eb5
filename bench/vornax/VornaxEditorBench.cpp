// The editor's costs on the message thread: opening it to its first painted frame, and the whole
// process's share of a core while an idle editor is shown.
#include <benchmark/benchmark.h>

#include "IdleCpu.h"
#include "bench/nebulor/EditorWindow.h"
#include "vornax/editor/VornaxEditor.h"
#include "vornax/processor/Vornax.h"

#include <chrono>
#include <memory>

namespace
{
std::unique_ptr<VornaxEditor> openEditor (Vornax& processor)
{
    return std::unique_ptr<VornaxEditor> (dynamic_cast<VornaxEditor*> (processor.createEditor()));
}
} // namespace

// Construction to the first full paint. Arg 0: a new instance is created first and timed with
// the editor, the only instance of the process (a host opening a plug-in's window right away:
// the images decode); arg 1: the editor of an instance that showed one before. JUCE's image
// cache is emptied of unused images before each, as after an editor was closed a while.
static void VornaxEditorOpenToFirstPaint (benchmark::State& state)
{
    const bool withInstance = state.range (0) == 0;
    std::unique_ptr<Vornax> existing;
    if (! withInstance)
        existing = std::make_unique<Vornax>();
    for (auto _ : state)
    {
        state.PauseTiming();
        juce::ImageCache::releaseUnusedImages();
        state.ResumeTiming();
        auto processor = withInstance ? std::make_unique<Vornax>() : nullptr;
        auto& owner = withInstance ? *processor : *existing;
        auto editor = openEditor (owner);
        auto image = editor->createComponentSnapshot (editor->getLocalBounds());
        benchmark::DoNotOptimize (image);
        state.PauseTiming();
        editor.reset();
        processor.reset();
        state.ResumeTiming();
    }
}
BENCHMARK (VornaxEditorOpenToFirstPaint)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond)->MinTime (2.0);

// Share of one core that the process takes over 3 s of the message loop: the instance alone
// (arg 0), with its idle editor shown (1), and with the sequencer running with no audio (2: the
// step lights are what the timer would follow).
static void VornaxEditorIdleCpu (benchmark::State& state)
{
    Vornax processor;
    processor.prepareToPlay (48000.0, 512);
    std::unique_ptr<VornaxEditor> editor;
    if (state.range (0) != 0)
    {
        editor = openEditor (processor);
        if (! benchwindow::putOnScreen (*editor))
        {
            state.SkipWithError ("no X display; run under xvfb-run");
            return;
        }
        if (state.range (0) == 2)
            processor.sequencer.start();
    }
    // The first paints and glyph caching are not idle work.
    bench::runMessageLoopCorePercent (1.5);
    double percent = 0.0;
    for (auto _ : state)
        percent = bench::runMessageLoopCorePercent (3.0);
    state.counters["core_percent"] = percent;
    if (editor != nullptr)
        editor->removeFromDesktop();
    processor.releaseResources();
}
BENCHMARK (VornaxEditorIdleCpu)->Arg (0)->Arg (1)->Arg (2)->Iterations (1)->Unit (benchmark::kMillisecond);
