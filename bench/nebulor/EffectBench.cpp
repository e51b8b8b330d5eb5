// Per-effect cost in ns per processed sample at 48 kHz, each effect alone on bus 1 with its
// default settings. The oversampled effects are measured at their four-times rate.
#include <benchmark/benchmark.h>

#include "nebulor/effects/CZIRKFXBus.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

#include <memory>

namespace
{
constexpr int hostRate = 48000;
constexpr int hostBlock = 512;

// One instance serves all single-effect benchmarks, built on the first call. Registration stores
// just names, numbers and flags, so that call comes from a running benchmark and not from static
// initialisation, before main has set up JUCE.
ZIRKAudioProcessor& processor()
{
    static auto p = std::make_unique<ZIRKAudioProcessor>();
    return *p;
}

// Calls the effect's own processBlock directly, so the time holds no voices and no neighbouring
// effects. The effect has to be switched off again before returning, because the next benchmark
// uses the same processor.
void runEffect (benchmark::State& state, int number, bool oversampled)
{
    auto& fx = *processor().getEngine().getFXBus (0).getEffect (number);
    auto* onOff = processor().getParameterTree().getParameter (fx.getOnOffParameterId());
    onOff->setValueNotifyingHost (1.0f);
    fx.setOversampling (hostRate, oversampled);
    // Oversampled effects get 192000 Hz here and 2048 samples per call below, the same stretch of
    // time as 512 samples at 48000 Hz.
    fx.prepareToPlay (oversampled ? hostRate * 4 : hostRate, hostBlock);

    const int n = oversampled ? hostBlock * 4 : hostBlock;
    juce::AudioBuffer<float> buffer (2, n);
    juce::MidiBuffer midi;
    juce::Random random (1);
    for (auto _ : state)
    {
        // The effect works on the buffer in place, so without a refill it would be fed its own
        // output again. The noise lies between -0.5 and 0.5 and, with the fixed seed, follows the
        // same sequence in each run; filling it is kept out of the timing.
        state.PauseTiming();
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < n; ++i)
                buffer.setSample (c, i, random.nextFloat() - 0.5f);
        state.ResumeTiming();
        fx.processBlock (buffer, midi, n);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    // kIsRate divides by the elapsed time and kInvert turns the quotient over, leaving time /
    // (samples * 1e-9). 1000 iterations of 512 samples in 5.12 ms give 10 ns. For an oversampled
    // effect a sample is one at 192 kHz, so a host sample costs four times the figure.
    state.counters["ns_per_sample"] = benchmark::Counter ((double) state.iterations() * n * 1.0e-9,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    onOff->setValueNotifyingHost (0.0f);
    // No block is played after the switch goes off, so the fade is stepped by hand before the next
    // benchmark uses the processor.
    for (int i = 0; i < 2 * CZIRKEffect::fadeSteps + 1; ++i)
        fx.stepOnOffFade();
}

struct Entry
{
    const char* name;
    int number;
    bool oversampled;
};

const Entry entries[] = {
    { "Effect/Equalizer", CZIRKFXBus::equalizer, false },
    { "Effect/Chorus", CZIRKFXBus::chorus, false },
    { "Effect/Phaser", CZIRKFXBus::phaser, false },
    { "Effect/Flanger", CZIRKFXBus::flanger, false },
    { "Effect/Atomizer", CZIRKFXBus::atomizer, false },
    { "Effect/FormantFilter", CZIRKFXBus::formantFilter, false },
    { "Effect/Compressor", CZIRKFXBus::compressor, false },
    { "Effect/LimiterGate", CZIRKFXBus::limiterGate, false },
    { "Effect/StereoDelay", CZIRKFXBus::stereoDelay, false },
    { "Effect/Reverb", CZIRKFXBus::reverb, false },
    { "EffectOversampled/Distortion", CZIRKFXBus::distortion, true },
    { "EffectOversampled/Bitcrush", CZIRKFXBus::bitcrush, true },
    { "EffectOversampled/CombFilter", CZIRKFXBus::combFilter, true },
    { "EffectOversampled/Waveshaper", CZIRKFXBus::waveshaper, true },
};

// Runs during static initialisation, so the benchmarks exist before main asks for them. The lambda
// copies its entry and keeps no reference to the loop variable.
const bool registered = []
{
    for (const auto& e : entries)
        benchmark::RegisterBenchmark (e.name, [e] (benchmark::State& s) { runEffect (s, e.number, e.oversampled); });
    return true;
}();
} // namespace

// The whole instrument with all 14 effects on in all three busses, Poly32, at 48 kHz: real-time
// factor of the ten-second phrase at the block size given as the argument, after one pass.
#include "RealTimeBench.h"

namespace
{
void allEffectsPhrase (benchmark::State& state, bool skipIdleBusses)
{
    const int block = (int) state.range (0);
    auto processor = std::make_unique<ZIRKAudioProcessor>();
    auto& tree = processor->getParameterTree();
    // setValueNotifyingHost takes values from 0 to 1, so the plain value 3 goes through the
    // parameter's own range first.
    if (auto* poly = tree.getParameter ("m_uPolyMode"))
        poly->setValueNotifyingHost (poly->convertTo0to1 (3.0f));
    for (int busIndex = 0; busIndex < 3; ++busIndex)
        for (int number = 0; number < CZIRKFXBus::numEffects; ++number)
            if (auto* onOff = tree.getParameter (processor->getEngine().getFXBus (busIndex).getEffect (number)->getOnOffParameterId()))
                onOff->setValueNotifyingHost (1.0f);

    processor->setRateAndBufferSizeDetails (bench::sampleRate, block);
    processor->prepareToPlay (bench::sampleRate, block);
    for (int busIndex = 0; busIndex < 3; ++busIndex)
        processor->getEngine().getFXBus (busIndex).setIdleSkipEnabled (skipIdleBusses);
    const auto seq = bench::phrase();
    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;
    const int total = (int) (bench::phraseSeconds * bench::sampleRate);

    // Each pass starts at event 0 and sample 0, but the processor is not reset, so effect tails
    // and sleeping busses carry over from the pass before.
    auto playPhrase = [&]
    {
        int nextEvent = 0;
        for (int pos = 0; pos < total; pos += block)
        {
            buffer.clear();
            midi.clear();
            while (nextEvent < seq.getNumEvents() && seq.getEventTime (nextEvent) < pos + block)
            {
                midi.addEvent (seq.getEventPointer (nextEvent)->message, juce::jmax (0, (int) seq.getEventTime (nextEvent) - pos));
                ++nextEvent;
            }
            processor->processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }
    };
    // One untimed pass: the steady state of a playing session, where the silent busses sleep.
    playPhrase();

    double cpu = 0.0;
    for (auto _ : state)
    {
        const double start = bench::threadCpuSeconds();
        playPhrase();
        cpu += bench::threadCpuSeconds() - start;
    }
    state.counters["rtf"] = benchmark::Counter ((double) state.iterations() * bench::phraseSeconds / juce::jmax (cpu, 1e-9));
    processor->releaseResources();
}
} // namespace

// A pass is 15000 processBlock calls at block size 32 and 938 at 512, so comparing the two
// arguments shows how much of the cost is per block.
BENCHMARK_CAPTURE (allEffectsPhrase, skip, true)->Name ("AllEffectsThreeBussesPoly32")->Arg (32)->Arg (512)->Unit (benchmark::kMillisecond)->MinTime (1.0);
// The same with every bus running its chain every block, silent or not.
BENCHMARK_CAPTURE (allEffectsPhrase, noskip, false)->Name ("AllEffectsThreeBussesPoly32NoIdleSkip")->Arg (32)->Arg (512)->Unit (benchmark::kMillisecond)->MinTime (1.0);
