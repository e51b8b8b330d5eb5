#include "RealTimeBench.h"

#include "nebulor/processor/ZIRKAudioProcessor.h"

static void NebulorIdleInstance (benchmark::State& state) { bench::idleLoad<ZIRKAudioProcessor> (state); }
BENCHMARK (NebulorIdleInstance)->Unit (benchmark::kMillisecond)->MinTime (1.0);

static void NebulorInstanceMemory (benchmark::State& state) { bench::instanceMemory<ZIRKAudioProcessor> (state); }
BENCHMARK (NebulorInstanceMemory)->Unit (benchmark::kMillisecond)->Iterations (1);

// Resident memory a prepared default instance adds (pages it touched): run it alone, as the
// first benchmark of the process, for a figure that earlier benchmarks' freed memory cannot hide.
static void NebulorInstanceResident (benchmark::State& state)
{
    double grown = 0.0;
    for (auto _ : state)
    {
        const double before = bench::residentMegabytes();
        auto processor = std::make_unique<ZIRKAudioProcessor>();
        processor->setRateAndBufferSizeDetails (bench::sampleRate, bench::blockSize);
        processor->prepareToPlay (bench::sampleRate, bench::blockSize);
        grown = juce::jmax (grown, bench::residentMegabytes() - before);
        processor->releaseResources();
    }
    state.counters["resident_MB"] = benchmark::Counter (grown);
}
BENCHMARK (NebulorInstanceResident)->Unit (benchmark::kMillisecond)->Iterations (1);
