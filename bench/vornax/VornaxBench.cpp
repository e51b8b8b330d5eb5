/*
 * Measures how fast the synth renders, once through the shared phrase benchmark and otherwise
 * through its own sequencer. Both pattern benchmarks pass their arguments to one renderer, which
 * sets up a fresh processor, prepares it and then reads the thread's CPU clock around the block
 * loop. The result is the rtf counter, seconds of audio per CPU second.
 */
#include "RealTimeBench.h"

#include "vornax/processor/Vornax.h"

static void VornaxDefaultPatch (benchmark::State& state) { bench::renderPhrase<Vornax> (state); }
BENCHMARK (VornaxDefaultPatch)->Unit (benchmark::kMillisecond)->MinTime (1.0);

namespace
{
void setParameter (Vornax& p, const char* id, float denormalised)
{
    // The host call takes a value from 0 to 1, so a plain value such as filter model 2 first goes
    // through the parameter's own range.
    auto* param = p.parameters.getParameter (id);
    param->setValueNotifyingHost (param->convertTo0to1 (denormalised));
}

// 60 s of the default sequencer pattern on the internal clock, with or without the overdrive
// (its default model, drive and mix).
void renderPattern (benchmark::State& state, double rate, int block, int model, bool overdrive)
{
    constexpr double seconds = 60.0;

    Vornax p;
    p.setRateAndBufferSizeDetails (rate, block);
    setParameter (p, "switchModState", 1.0f);
    setParameter (p, "filterType", (float) model);
    setParameter (p, "seqPlayState", 1.0f);
    setParameter (p, "switchOverdriveState", overdrive ? 1.0f : 0.0f);
    p.prepareToPlay (rate, block);

    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    const int total = (int) (seconds * rate);

    double cpu = 0.0;
    for (auto _ : state)
    {
        const double start = bench::threadCpuSeconds();
        // Only whole blocks are rendered: 60 s at 44.1 kHz is 2646000 samples, which takes 5168
        // blocks of 512, 16 samples more.
        for (int pos = 0; pos < total; pos += block)
        {
            // processBlock may leave events in the buffer, and they must not return as input to
            // the next block.
            midi.clear();
            p.processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }
        cpu += bench::threadCpuSeconds() - start;
    }

    // The floor avoids a division by zero. 60 s rendered in 1.5 s of CPU time gives 40.
    state.counters["rtf"] = benchmark::Counter ((double) state.iterations() * seconds / juce::jmax (cpu, 1e-9));
    p.releaseResources();
}
} // namespace

// args: rate, block, filter model.
static void VornaxSequencerPattern (benchmark::State& state)
{
    renderPattern (state, (double) state.range (0), (int) state.range (1), (int) state.range (2), true);
}
BENCHMARK (VornaxSequencerPattern)
    ->ArgNames ({ "rate", "block", "model" })
    ->ArgsProduct ({ { 44100, 96000 }, { 32, 512 }, { 0, 1, 2 } })
    ->Unit (benchmark::kMillisecond)
    ->Iterations (1);

// The bass voice alone (overdrive off) at 44.1 kHz in blocks of 512; arg: filter model.
static void VornaxVoicePattern (benchmark::State& state)
{
    renderPattern (state, 44100.0, 512, (int) state.range (0), false);
}
BENCHMARK (VornaxVoicePattern)->ArgName ("model")->DenseRange (0, 2)->Unit (benchmark::kMillisecond)->Iterations (1);
