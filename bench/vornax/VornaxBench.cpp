#include "RealTimeBench.h"

#include "vornax/engine/Vornax.h"

static void VornaxDefaultPatch (benchmark::State& state) { bench::renderPhrase<Vornax> (state); }
BENCHMARK (VornaxDefaultPatch)->Unit (benchmark::kMillisecond)->MinTime (1.0);

namespace
{
void setParameter (Vornax& p, const char* id, float denormalised)
{
    auto* param = p.parameters.getParameter (id);
    param->setValueNotifyingHost (param->convertTo0to1 (denormalised));
}
} // namespace

// 60 s of the default sequencer pattern on the internal clock with the overdrive on (its
// default model, drive and mix); args: rate, block, filter model.
static void VornaxSequencerPattern (benchmark::State& state)
{
    const double rate = (double) state.range (0);
    const int block = (int) state.range (1);
    const int model = (int) state.range (2);
    constexpr double seconds = 60.0;

    Vornax p;
    p.setRateAndBufferSizeDetails (rate, block);
    setParameter (p, "switchModState", 1.0f);
    setParameter (p, "filterType", (float) model);
    setParameter (p, "seqPlayState", 1.0f);
    setParameter (p, "switchOverdriveState", 1.0f);
    p.prepareToPlay (rate, block);

    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    const int total = (int) (seconds * rate);

    double cpu = 0.0;
    for (auto _ : state)
    {
        const double start = bench::threadCpuSeconds();
        for (int pos = 0; pos < total; pos += block)
        {
            midi.clear();
            p.processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }
        cpu += bench::threadCpuSeconds() - start;
    }

    state.counters["rtf"] = benchmark::Counter ((double) state.iterations() * seconds / juce::jmax (cpu, 1e-9));
    p.releaseResources();
}
BENCHMARK (VornaxSequencerPattern)
    ->ArgNames ({ "rate", "block", "model" })
    ->ArgsProduct ({ { 44100, 96000 }, { 32, 512 }, { 0, 1, 2 } })
    ->Unit (benchmark::kMillisecond)
    ->Iterations (1);
