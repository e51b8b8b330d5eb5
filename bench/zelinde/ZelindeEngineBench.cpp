// The voice engine under load: a held note for 60 s with every section working, at 48 kHz
// with 512- and 64-sample blocks and at two more rates with three block sizes; the same with
// the arpeggiator at its fastest; the busiest factory programs; an idle instance.
#include <benchmark/benchmark.h>

#include "tools/plughost/TransportPlayHead.h"
#include "tests/support/ZelindeLivePatch.h"

#include "zelinde/core/params/ArpSequencerData.h"
#include "zelinde/core/params/ChorusData.h"
#include "zelinde/core/params/EQData.h"
#include "zelinde/core/params/FilterData.h"
#include "zelinde/core/params/OSCData.h"
#include "zelinde/core/params/ReverbData.h"
#include "zelinde/core/ZelindeAudioProcessor.h"
#include "zelinde/core/files/ZelindeFiles.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace
{
// CPU time of the calling thread only: time spent waiting or descheduled does not count, nor does
// work done on other threads.
double cpu_seconds()
{
    timespec ts {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &ts);
    return (double) ts.tv_sec + (double) ts.tv_nsec * 1e-9;
}

// Selects what render() sets up after preparing the processor. Idle is the one load that gets no
// note and keeps the patch untouched.
enum class Load
{
    default_patch,
    held_note,
    fastest_arpeggio,
    factory_program,
    idle
};

// The factory programs that cost the most with a held note (bank A or B, file name).
const char* const busiest_programs[][2] = {
    { "B", "ARP TRANCE" },
    { "A", "LEAD VIBRATO" },
    { "B", "PAD MORPH" },
};

// Loads a program through the binary state call that a host uses to restore a session. The
// processor must already exist, because the first instance unpacks the banks that the file is read
// from.
void load_factory_program (ZelindeAudioProcessor& processor, int which)
{
    const auto file = get_bank_folder (busiest_programs[which][0]).getChildFile (juce::String (busiest_programs[which][1]) + ".mlprog");
    auto program = juce::parseXML (file);
    // A file that is missing or does not parse leaves the current patch in place.
    if (program == nullptr)
        return;
    // setStateInformation takes a binary block, so the parsed XML is wrapped in JUCE's binary form
    // first.
    juce::MemoryBlock state;
    juce::AudioProcessor::copyXmlToBinary (*program, state);
    processor.setStateInformation (state.getData(), (int) state.getSize());
}

// The whole patch moving: every stage, morphing and the oscillators' LFOs.
void make_everything_live (ZelindeSynthData& d, bool arpeggio)
{
    testsupport::makeZelindeEverythingMoving (d);
    // Written both ways, so the arpeggiator's state does not depend on what the call above left in
    // it.
    d.arp->is_on->set_value (arpeggio ? 1.0f : 0.0f);
    if (arpeggio)
    {
        d.arp->speed_multi->set_value (15.0f);
        for (auto* s : d.arp->steps)
            s->set_value (1.0f);
    }
}

// Renders 60 s per iteration and reports CPU cost from its own clock. The patch is changed only
// after prepareToPlay, and setup stays outside the measured time. The program index matters only
// for the factory load.
void render (benchmark::State& state, double rate, int block, Load load, int program = 0)
{
    ZelindeAudioProcessor processor;
    plughost::TransportPlayHead transport (rate);
    processor.setPlayHead (&transport);
    processor.setRateAndBufferSizeDetails (rate, block);
    processor.prepareToPlay (rate, block);
    // The default patch is measured with its arpeggiator off, so that the note is simply held.
    if (load == Load::default_patch)
        processor.get_synth_data()->arp->is_on->set_value (0.0f);
    else if (load == Load::factory_program)
        load_factory_program (processor, program);
    else if (load != Load::idle)
        make_everything_live (*processor.get_synth_data(), load == Load::fastest_arpeggio);

    juce::AudioBuffer<float> buffer (2, block);
    const int total = (int) (60.0 * rate);
    double cpu = 0.0, worst = 0.0;
    for (auto _ : state)
    {
        // Each iteration restarts the transport, but the processor and whatever still sounds in it
        // carry over. The registrations below ask for a single iteration.
        transport.samplePosition = 0;
        juce::MidiBuffer midi;
        // No note-off is ever sent, so the note stays held for the whole render.
        if (load != Load::idle)
            midi.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 100), 0);
        for (int pos = 0; pos < total; pos += block)
        {
            buffer.clear();
            // The clock is read around processBlock alone, which leaves out clearing the buffer
            // and moving the transport.
            const double start = cpu_seconds();
            processor.processBlock (buffer, midi);
            const double spent = cpu_seconds() - start;
            cpu += spent;
            // Kept in seconds. A block of 512 at 48 kHz lasts 10.67 ms, so a worst block of 2 ms
            // is reported as 2000 us and a load of about 0.19.
            worst = juce::jmax (worst, spent);
            // Cleared after the first block, or the note-on would be sent again with every block.
            midi.clear();
            // The transport must advance by one block per call, or the processor would see a song
            // position that stands still.
            transport.samplePosition += block;
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }
    }
    // Counts the requested 60 s, even when the last block runs past the end.
    const double audio = (double) state.iterations() * (double) total / rate;
    state.counters["rtf"] = benchmark::Counter (audio / juce::jmax (cpu, 1e-9));
    state.counters["worst_block_us"] = benchmark::Counter (worst * 1e6);
    // Share of the block's own duration that the slowest block took.
    state.counters["worst_block_load"] = benchmark::Counter (worst / ((double) block / rate));
}

void held_note (benchmark::State& s) { render (s, (double) s.range (0), (int) s.range (1), Load::held_note); }
void fastest_arpeggio (benchmark::State& s) { render (s, (double) s.range (0), (int) s.range (1), Load::fastest_arpeggio); }
void default_patch (benchmark::State& s) { render (s, (double) s.range (0), (int) s.range (1), Load::default_patch); }
void factory_program (benchmark::State& s)
{
    // The arguments differ from the other loads: the first is an index into busiest_programs and
    // the second the block size, with the rate fixed.
    render (s, 48000.0, (int) s.range (1), Load::factory_program, (int) s.range (0));
    s.SetLabel (busiest_programs[s.range (0)][1]);
}
// Every factory program for 5 s with a held note: the slowest one's real-time factor, and its
// name as the label. The busiest ones above come from this list.
void every_factory_program (benchmark::State& state)
{
    {
        // The inner scope destroys this instance before the folders are listed, so the programs
        // are on disk by then.
        ZelindeAudioProcessor installer; // the first instance unpacks the factory banks
    }
    const double rate = 48000.0;
    const int block = (int) state.range (0);
    // Starts above any real factor, so the first program measured replaces it.
    double slowest = 1e9;
    juce::String slowest_name;
    for (auto _ : state)
        for (const auto* bank : { "A", "B" })
        {
            auto files = get_bank_folder (bank).findChildFiles (juce::File::findFiles, false, "*.mlprog");
            // Sorted because the order of a directory listing is not guaranteed. With equal
            // factors the earlier program keeps its place as the slowest.
            files.sort();
            for (const auto& file : files)
            {
                auto program = juce::parseXML (file);
                if (program == nullptr)
                    continue;
                // A new instance for each program, so no sound or setting carries over from the
                // one before.
                ZelindeAudioProcessor processor;
                plughost::TransportPlayHead transport (rate);
                processor.setPlayHead (&transport);
                processor.setRateAndBufferSizeDetails (rate, block);
                processor.prepareToPlay (rate, block);
                juce::MemoryBlock data;
                juce::AudioProcessor::copyXmlToBinary (*program, data);
                processor.setStateInformation (data.getData(), (int) data.getSize());
                juce::AudioBuffer<float> buffer (2, block);
                juce::MidiBuffer midi;
                midi.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 100), 0);
                const int total = (int) (5.0 * rate);
                // Building the processor and loading the program come before this point and are
                // not counted.
                const double start = cpu_seconds();
                for (int pos = 0; pos < total; pos += block)
                {
                    buffer.clear();
                    processor.processBlock (buffer, midi);
                    midi.clear();
                    transport.samplePosition += block;
                }
                // Seconds of audio per CPU second, so lower is slower: 5 s rendered in 0.25 s
                // gives 20.
                const double rtf = 5.0 / juce::jmax (cpu_seconds() - start, 1e-9);
                // Setting this environment variable to anything prints every program's factor to
                // stderr, as the benchmark itself reports only the slowest.
                if (std::getenv ("ZELINDE_BENCH_LIST") != nullptr)
                    std::fprintf (stderr, "%6.1f  %s/%s\n", rtf, bank, file.getFileNameWithoutExtension().toRawUTF8());
                if (rtf < slowest)
                {
                    slowest = rtf;
                    slowest_name = juce::String (bank) + "/" + file.getFileNameWithoutExtension();
                }
                // The transport is declared after the processor and so is destroyed first.
                // Detaching it keeps the processor from holding a dangling pointer while it is
                // destroyed.
                processor.setPlayHead (nullptr);
            }
        }
    state.counters["slowest_rtf"] = benchmark::Counter (slowest);
    state.SetLabel (slowest_name.toStdString());
}

void idle_instance (benchmark::State& s) { render (s, (double) s.range (0), (int) s.range (1), Load::idle); }

// Adds eight rate and block pairs to a benchmark: two at 48 kHz, then three block sizes at each of
// the two other rates.
void rates_and_blocks (benchmark::internal::Benchmark* b)
{
    b->Args ({ 48000, 512 });
    b->Args ({ 48000, 64 });
    for (int rate : { 44100, 96000 })
        for (int block : { 32, 512, 2048 })
            b->Args ({ rate, block });
}
} // namespace

BENCHMARK (held_note)->Apply (rates_and_blocks)->Iterations (1)->Unit (benchmark::kMillisecond)->Name ("ZelindeHeldNote60s");
BENCHMARK (fastest_arpeggio)->Apply (rates_and_blocks)->Iterations (1)->Unit (benchmark::kMillisecond)->Name ("ZelindeFastestArp60s");
BENCHMARK (default_patch)->Args ({ 48000, 512 })->Args ({ 44100, 512 })->Args ({ 96000, 512 })->Iterations (1)->Unit (benchmark::kMillisecond)->Name ("ZelindeDefaultPatchHeldNote60s");
// Three programs at two block sizes make six runs. The indices must stay within busiest_programs.
BENCHMARK (factory_program)->ArgsProduct ({ { 0, 1, 2 }, { 512, 64 } })->Iterations (1)->Unit (benchmark::kMillisecond)->Name ("ZelindeFactoryProgram60s");
BENCHMARK (every_factory_program)->Arg (512)->Iterations (1)->Unit (benchmark::kMillisecond)->Name ("ZelindeEveryFactoryProgram5s");
BENCHMARK (idle_instance)->Args ({ 44100, 512 })->Iterations (1)->Unit (benchmark::kMillisecond)->Name ("ZelindeIdle60s");
