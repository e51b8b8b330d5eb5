// The FX tab's first opening: building its three bus pages with their 42 generated effect
// editors (and, with argument 1, painting the first frame of the page that opens).
#include <benchmark/benchmark.h>

#include "nebulor/editor/shell/ZIRKAudioProcessorEditor.h"
#include "nebulor/editor/shell/ZIRKNebulorComponent.h"
#include "nebulor/editor/shell/ZIRKTabbedComponent.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

static void BM_FXTabFirstOpen (benchmark::State& state)
{
    const bool paint = state.range (0) != 0;
    ZIRKAudioProcessor processor;
    for (auto _ : state)
    {
        state.PauseTiming();
        std::unique_ptr<ZIRKAudioProcessorEditor> editor (dynamic_cast<ZIRKAudioProcessorEditor*> (processor.createEditor()));
        editor->setVisible (true);
        for (int i = 0; i <= ZIRKAudioProcessorEditor::warmUpTickCount; ++i)
            editor->timerCallback (ZIRKAudioProcessorEditor::refreshTimer);
        auto* tabs = editor->getMainComponent()->getTabbedComponent();
        state.ResumeTiming();

        tabs->setCurrentTabIndex (ZIRKTabbedComponent::fxPage);
        if (paint)
        {
            auto* page = tabs->getBuiltPage (ZIRKTabbedComponent::fxPage);
            auto image = page->createComponentSnapshot (page->getLocalBounds());
            benchmark::DoNotOptimize (image);
        }

        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_FXTabFirstOpen)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond)->MinTime (2.0);
