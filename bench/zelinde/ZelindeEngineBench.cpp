// The voice engine under load: a held note for 60 s with every section working, at 48 kHz
// with 512-sample blocks and at two more rates with three block sizes; the same with the
// arpeggiator at its fastest; an idle instance.
#include <benchmark/benchmark.h>

#include "tools/plughost/TransportPlayHead.h"
#include "tests/support/ZelindeLivePatch.h"

#include "zelinde/core/ArpSequencerData.h"
#include "zelinde/core/ChorusData.h"
#include "zelinde/core/EQData.h"
#include "zelinde/core/FilterData.h"
#include "zelinde/core/OSCData.h"
#include "zelinde/core/ReverbData.h"
#include "zelinde/core/ZelindeAudioProcessor.h"

#include <ctime>

namespace
{
double cpu_seconds()
{
    timespec ts {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &ts);
    return (double) ts.tv_sec + (double) ts.tv_nsec * 1e-9;
}

enum class Load
{
    default_patch,
    held_note,
    fastest_arpeggio,
    idle
};

// The whole patch moving: every stage, morphing and the oscillators' LFOs.
void make_everything_live (ZelindeSynthData& d, bool arpeggio)
{
    testsupport::makeZelindeEverythingMoving (d);
    d.arp->is_on->set_value (arpeggio ? 1.0f : 0.0f);
    if (arpeggio)
    {
        d.arp->speed_multi->set_value (15.0f);
        for (auto* s : d.arp->steps)
            s->set_value (1.0f);
    }
}

void render (benchmark::State& state, double rate, int block, Load load)
{
    ZelindeAudioProcessor processor;
    plughost::TransportPlayHead transport (rate);
    processor.setPlayHead (&transport);
    processor.setRateAndBufferSizeDetails (rate, block);
    processor.prepareToPlay (rate, block);
    if (load == Load::default_patch)
        processor.get_synth_data()->arp->is_on->set_value (0.0f);
    else if (load != Load::idle)
        make_everything_live (*processor.get_synth_data(), load == Load::fastest_arpeggio);

    juce::AudioBuffer<float> buffer (2, block);
    const int total = (int) (60.0 * rate);
    double cpu = 0.0, worst = 0.0;
    for (auto _ : state)
    {
        transport.samplePosition = 0;
        juce::MidiBuffer midi;
        if (load != Load::idle)
            midi.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 100), 0);
        for (int pos = 0; pos < total; pos += block)
        {
            buffer.clear();
            const double start = cpu_seconds();
            processor.processBlock (buffer, midi);
            const double spent = cpu_seconds() - start;
            cpu += spent;
            worst = juce::jmax (worst, spent);
            midi.clear();
            transport.samplePosition += block;
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }
    }
    const double audio = (double) state.iterations() * (double) total / rate;
    state.counters["rtf"] = benchmark::Counter (audio / juce::jmax (cpu, 1e-9));
    state.counters["worst_block_us"] = benchmark::Counter (worst * 1e6);
    // Share of the block's own duration that the slowest block took.
    state.counters["worst_block_load"] = benchmark::Counter (worst / ((double) block / rate));
}

void held_note (benchmark::State& s) { render (s, (double) s.range (0), (int) s.range (1), Load::held_note); }
void fastest_arpeggio (benchmark::State& s) { render (s, (double) s.range (0), (int) s.range (1), Load::fastest_arpeggio); }
void default_patch (benchmark::State& s) { render (s, (double) s.range (0), (int) s.range (1), Load::default_patch); }
void idle_instance (benchmark::State& s) { render (s, (double) s.range (0), (int) s.range (1), Load::idle); }

void rates_and_blocks (benchmark::internal::Benchmark* b)
{
    b->Args ({ 48000, 512 });
    for (int rate : { 44100, 96000 })
        for (int block : { 32, 512, 2048 })
            b->Args ({ rate, block });
}
} // namespace

BENCHMARK (held_note)->Apply (rates_and_blocks)->Iterations (1)->Unit (benchmark::kMillisecond)->Name ("ZelindeHeldNote60s");
BENCHMARK (fastest_arpeggio)->Apply (rates_and_blocks)->Iterations (1)->Unit (benchmark::kMillisecond)->Name ("ZelindeFastestArp60s");
BENCHMARK (default_patch)->Args ({ 48000, 512 })->Args ({ 44100, 512 })->Args ({ 96000, 512 })->Iterations (1)->Unit (benchmark::kMillisecond)->Name ("ZelindeDefaultPatchHeldNote60s");
BENCHMARK (idle_instance)->Args ({ 44100, 512 })->Iterations (1)->Unit (benchmark::kMillisecond)->Name ("ZelindeIdle60s");
