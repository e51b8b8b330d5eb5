/*
 * Measures an idle instance's load and an instance's memory by handing the processor type to the
 * shared bench templates.
 */
#include "RealTimeBench.h"

#include "zelinde/core/ZelindeAudioProcessor.h"

static void ZelindeIdleInstance (benchmark::State& state) { bench::idleLoad<ZelindeAudioProcessor> (state); }
BENCHMARK (ZelindeIdleInstance)->Unit (benchmark::kMillisecond)->MinTime (1.0);

static void ZelindeInstanceMemory (benchmark::State& state) { bench::instanceMemory<ZelindeAudioProcessor> (state); }
BENCHMARK (ZelindeInstanceMemory)->Unit (benchmark::kMillisecond)->Iterations (1);
