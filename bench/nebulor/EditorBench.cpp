// Editor costs: construction to the first painted frame, a full repaint at 100 % and 200 %,
// the idle editor's CPU share with its timers running, and one filter-display rendering.
#include <benchmark/benchmark.h>

#include "bench/nebulor/EditorWindow.h"
#include "nebulor/editor/shell/ZIRKAudioProcessorEditor.h"
#include "nebulor/editor/panels/ZIRKFilterDisplay.h"
#include "nebulor/editor/shell/ZIRKNebulorComponent.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

#include <sys/resource.h>

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
std::unique_ptr<ZIRKAudioProcessorEditor> openEditor (ZIRKAudioProcessor& p)
{
    std::unique_ptr<ZIRKAudioProcessorEditor> editor (dynamic_cast<ZIRKAudioProcessorEditor*> (p.createEditor()));
    editor->setVisible (true);
    for (int i = 0; i <= ZIRKAudioProcessorEditor::warmUpTickCount; ++i)
        editor->timerCallback (ZIRKAudioProcessorEditor::refreshTimer);
    return editor;
}

double processCpuSeconds()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);
    return (double) usage.ru_utime.tv_sec + (double) usage.ru_stime.tv_sec
         + 1e-6 * (double) (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

} // namespace

static void BM_EditorConstructionToFirstPaint (benchmark::State& state)
{
    ZIRKAudioProcessor processor;
    for (auto _ : state)
    {
        auto editor = openEditor (processor);
        auto image = editor->createComponentSnapshot (editor->getLocalBounds());
        benchmark::DoNotOptimize (image);
    }
}
BENCHMARK (BM_EditorConstructionToFirstPaint)->Unit (benchmark::kMillisecond)->MinTime (2.0);

static void BM_EditorFullRepaint (benchmark::State& state)
{
    const float zoom = (float) state.range (0) / 100.0f;
    ZIRKAudioProcessor processor;
    const int w = (int) (1420.0f * zoom), h = (int) (820.0f * zoom);
    processor.setPluginSize (w, h);
    auto editor = openEditor (processor);
    auto& main = *editor->getMainComponent();
    main.setBounds (0, 0, w, h);
    juce::Image image (juce::Image::ARGB, w, h, true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        main.paintEntireComponent (g, true);
    }
    state.counters["pixels"] = (double) w * h;
}
BENCHMARK (BM_EditorFullRepaint)->Arg (100)->Arg (200)->Unit (benchmark::kMillisecond)->MinTime (2.0);

// Share of one core that the process takes while the message loop runs for 3 s: without an
// editor (argument 0, the processor's own timers and threads), with an idle visible editor on its
// first page (1), and the same after every page was opened once (2, all panels built).
static double idleCorePercent (ZIRKAudioProcessor& processor, double seconds)
{
    const double cpuStart = processCpuSeconds();
    const auto wallStart = juce::Time::getMillisecondCounterHiRes();
    // Blocks until the next message; the editor's own timers wake the loop.
    while (juce::Time::getMillisecondCounterHiRes() - wallStart < seconds * 1000.0)
        juce::dispatchNextMessageOnSystemQueue (false);
    juce::ignoreUnused (processor);
    const double wall = (juce::Time::getMillisecondCounterHiRes() - wallStart) * 0.001;
    return 100.0 * (processCpuSeconds() - cpuStart) / wall;
}

static void BM_EditorIdleCpu (benchmark::State& state)
{
    ZIRKAudioProcessor processor;
    std::unique_ptr<ZIRKAudioProcessorEditor> editor;
    if (state.range (0) != 0)
    {
        editor = openEditor (processor);
        if (! benchwindow::putOnScreen (*editor))
        {
            state.SkipWithError ("no X display; run under xvfb-run");
            return;
        }
        if (state.range (0) == 2)
        {
            auto* tabs = editor->getMainComponent()->getMainTabs();
            for (int i = tabs->getNumTabs(); --i >= 0;)
            {
                tabs->setCurrentTabIndex (i);
                idleCorePercent (processor, 0.1);
            }
        }
    }
    // The first paints, glyph caching and delayed icon loads are not idle work.
    idleCorePercent (processor, 1.5);
    double percent = 0.0;
    for (auto _ : state)
        percent = idleCorePercent (processor, 3.0);
    state.counters["core_percent"] = percent;
    if (editor != nullptr)
        editor->removeFromDesktop();
}
BENCHMARK (BM_EditorIdleCpu)->Arg (0)->Arg (1)->Arg (2)->Iterations (1)->Unit (benchmark::kMillisecond);

static void BM_FilterDisplayRender (benchmark::State& state)
{
    ZIRKAudioProcessor processor;
    auto editor = openEditor (processor);
    ZIRKFilterDisplay display (&processor);
    display.setEditor (editor.get());
    display.setSize (860, 300);
    auto* on = processor.getParameterTree().getParameter ("m_bOnOff_Filter1");
    on->setValueNotifyingHost (1.0f);
    for (auto _ : state)
        benchmark::DoNotOptimize (display.renderNow (true));
}
BENCHMARK (BM_FilterDisplayRender)->Unit (benchmark::kMillisecond)->MinTime (2.0);
