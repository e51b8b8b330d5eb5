/*
 * Measures an idle instance's load and an instance's memory by handing the processor type to the
 * shared bench templates.
 */
#include "RealTimeBench.h"

#include "vornax/processor/Vornax.h"

static void VornaxIdleInstance (benchmark::State& state) { bench::idleLoad<Vornax> (state); }
BENCHMARK (VornaxIdleInstance)->Unit (benchmark::kMillisecond)->MinTime (1.0);

static void VornaxInstanceMemory (benchmark::State& state) { bench::instanceMemory<Vornax> (state); }
BENCHMARK (VornaxInstanceMemory)->Unit (benchmark::kMillisecond)->Iterations (1);
