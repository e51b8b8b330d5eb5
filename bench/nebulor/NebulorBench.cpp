#include "RealTimeBench.h"

#include "nebulor/processor/ZIRKAudioProcessor.h"

static void NebulorDefaultPatch (benchmark::State& state) { bench::renderPhrase<ZIRKAudioProcessor> (state); }
BENCHMARK (NebulorDefaultPatch)->Unit (benchmark::kMillisecond)->MinTime (1.0);
