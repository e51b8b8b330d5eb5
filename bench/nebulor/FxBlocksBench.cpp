// Building blocks of the effect busses in ns per host-rate sample (stereo): the 4x round trip
// and its FIR decimator, the 2:1 half-band decimator, and one bus block with four oversampled
// runs and the mono cut at 48 kHz.
#include <benchmark/benchmark.h>

#include "nebulor/dsp/CDecimator.h"
#include "nebulor/dsp/CZIRKOversampler.h"
#include "nebulor/engine/CZIRKXperience.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

#include <memory>

namespace
{
// The seed is fixed, so every run measures the same samples. nextFloat() gives 0 up to but not
// including 1, which puts the noise from -0.5 to just below 0.5.
void fillNoise (juce::AudioBuffer<float>& b)
{
    juce::Random random (7);
    for (int c = 0; c < b.getNumChannels(); ++c)
        for (int i = 0; i < b.getNumSamples(); ++i)
            b.setSample (c, i, random.nextFloat() - 0.5f);
}

// Decimation alone. The length passed to downsampleBlock counts the oversampled input, so n = 32
// means 128 frames in and 32 out.
void BM_OversamplerDownsample (benchmark::State& state)
{
    const int n = (int) state.range (0);
    CZIRKOversampler os (nullptr);
    os.reset();
    os.setFactor4();
    juce::AudioBuffer<float> quad (2, 4 * n), host (2, n);
    fillNoise (quad);
    for (auto _ : state)
    {
        os.downsampleBlock (juce::dsp::AudioBlock<float> (quad), juce::dsp::AudioBlock<float> (host), 4 * n);
        benchmark::DoNotOptimize (host.getReadPointer (0));
    }
    // An inverted rate is elapsed time over samples handled, that is seconds per host sample,
    // shown with an n suffix on the console. With n = 32, 1000 iterations in 160 us give 160e-6 /
    // 32000 = 5e-9.
    state.counters["ns_per_sample"] = benchmark::Counter ((double) n * (double) state.iterations(),
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The result goes to out and not back into host, so each iteration converts the same noise and not
// a signal already filtered by the one before.
void BM_OversamplerRoundTrip (benchmark::State& state)
{
    const int n = (int) state.range (0);
    CZIRKOversampler os (nullptr);
    os.reset();
    os.setFactor4();
    juce::AudioBuffer<float> quad (2, 4 * n), host (2, n), out (2, n);
    fillNoise (host);
    for (auto _ : state)
    {
        os.upsampleBlock (juce::dsp::AudioBlock<float> (host), juce::dsp::AudioBlock<float> (quad), n);
        os.downsampleBlock (juce::dsp::AudioBlock<float> (quad), juce::dsp::AudioBlock<float> (out), 4 * n);
        benchmark::DoNotOptimize (out.getReadPointer (0));
    }
    state.counters["ns_per_sample"] = benchmark::Counter ((double) n * (double) state.iterations(),
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_HalfBandDecimator (benchmark::State& state)
{
    // 256 input samples a call, the most one call takes; counted per output sample.
    CDecimator d;
    juce::AudioBuffer<float> in (2, 256), out (2, 128);
    fillNoise (in);
    for (auto _ : state)
    {
        d.processHalfBand (in.getWritePointer (0), in.getWritePointer (1), 256, out.getWritePointer (0), out.getWritePointer (1));
        benchmark::DoNotOptimize (out.getReadPointer (0));
    }
    state.counters["ns_per_sample"] = benchmark::Counter (128.0 * (double) state.iterations(),
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_BusWithFourRunsAndMonoCut (benchmark::State& state)
{
    const int n = (int) state.range (0);
    auto processor = std::make_unique<ZIRKAudioProcessor>();
    processor->prepareToPlay (48000.0, n);
    auto& engine = processor->getEngine();
    auto& bus = engine.getFXBus (0);
    engine.getParamState()->m_fMBMonoFrequency->store (120.0f);

    // The four oversampled effects, each separated by one that is off: four up/down conversions.
    const int order[] = { 5, 0, 6, 1, 7, 2, 13, 3, 4, 8, 9, 10, 11, 12 };
    // Settles the sequence from the front: the wanted effect is looked up where it stands now and
    // swapped into place. The lookup must be repeated because earlier swaps move effects. From the
    // order 0 to 13, effect 5 is swapped to position 0 and effect 0 lands at 5, where the next
    // pass finds it and brings it to 1. order must name each of the 14 effects once.
    for (int position = 0; position < 14; ++position)
        bus.swapPositionsInSequence (bus.findPositionInSequence (order[position]), position);
    for (int e : { 5, 6, 7, 13 })
        bus.getEffect (e)->switchOn();

    auto& pool = engine.getBlockBuffers();
    juce::MidiBuffer midi;
    for (auto _ : state)
    {
        // The pool setup and the fresh noise stay out of the measured time. Pausing and resuming
        // has a cost of its own, which weighs more on a block of 32 than on one of 512.
        state.PauseTiming();
        pool.prepareForBlock (n, true);
        fillNoise (pool.getSourceBuffer (ZIRKBlockBuffers::oscA));
        state.ResumeTiming();
        bus.processBuffer (pool, midi);
        benchmark::DoNotOptimize (pool.getBusBuffer (0).getReadPointer (0));
    }
    // Taken from the last block, so the report shows whether the bus really split its work into
    // the four runs intended.
    state.counters["runs"] = bus.getLastBlockRunCount();
    state.counters["ns_per_sample"] = benchmark::Counter ((double) n * (double) state.iterations(),
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK (BM_OversamplerDownsample)->Arg (32)->Arg (512);
BENCHMARK (BM_OversamplerRoundTrip)->Arg (32)->Arg (512);
BENCHMARK (BM_HalfBandDecimator);
BENCHMARK (BM_BusWithFourRunsAndMonoCut)->Arg (32)->Arg (512);
