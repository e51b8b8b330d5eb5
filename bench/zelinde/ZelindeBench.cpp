#include "RealTimeBench.h"

#include "zelinde/core/ZelindeAudioProcessor.h"

static void ZelindeDefaultPatch (benchmark::State& state) { bench::renderPhrase<ZelindeAudioProcessor> (state); }
BENCHMARK (ZelindeDefaultPatch)->Unit (benchmark::kMillisecond)->MinTime (1.0);
