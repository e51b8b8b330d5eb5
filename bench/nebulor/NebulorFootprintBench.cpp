#include "RealTimeBench.h"

#include "nebulor/processor/ZIRKAudioProcessor.h"

static void NebulorIdleInstance (benchmark::State& state) { bench::idleLoad<ZIRKAudioProcessor> (state); }
BENCHMARK (NebulorIdleInstance)->Unit (benchmark::kMillisecond)->MinTime (1.0);

static void NebulorInstanceMemory (benchmark::State& state) { bench::instanceMemory<ZIRKAudioProcessor> (state); }
BENCHMARK (NebulorInstanceMemory)->Unit (benchmark::kMillisecond)->Iterations (1);
