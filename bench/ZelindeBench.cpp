/*
 * Times the shared phrase through ZelindeAudioProcessor with no setup step, in a program with its
 * own main.
 */
#include "RealTimeBench.h"

#include "zelinde/core/ZelindeAudioProcessor.h"

static void ZelindeDefaultPatch (benchmark::State& state) { bench::renderPhrase<ZelindeAudioProcessor> (state); }
BENCHMARK (ZelindeDefaultPatch)->Unit (benchmark::kMillisecond)->MinTime (1.0);

int main (int argc, char** argv)
{
    // Stays alive until main returns, covering the processors the benchmarks create.
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
