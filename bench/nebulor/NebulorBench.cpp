#include "RealTimeBench.h"

#include "nebulor/processor/ZIRKAudioProcessor.h"

static void NebulorDefaultPatch (benchmark::State& state) { bench::renderPhrase<ZIRKAudioProcessor> (state); }
BENCHMARK (NebulorDefaultPatch)->Unit (benchmark::kMillisecond)->MinTime (1.0);

// Building the instance with its whole parameter set is what a host waits for when it loads a slot.
static void NebulorConstruction (benchmark::State& state)
{
    for (auto _ : state)
    {
        auto processor = std::make_unique<ZIRKAudioProcessor>();
        benchmark::DoNotOptimize (processor.get());
    }
}
BENCHMARK (NebulorConstruction)->Unit (benchmark::kMillisecond);
