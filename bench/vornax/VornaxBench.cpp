#include "RealTimeBench.h"

#include "vornax/engine/Vornax.h"

static void VornaxDefaultPatch (benchmark::State& state) { bench::renderPhrase<Vornax> (state); }
BENCHMARK (VornaxDefaultPatch)->Unit (benchmark::kMillisecond)->MinTime (1.0);
