/*
 * Measures a processor type on the calling thread: speed while playing, load while silent and heap
 * held once prepared. The benchmark templates create their own instance, set rate and block size
 * before prepareToPlay, and publish the result as a counter on the benchmark state. The playing
 * and idle runs call processBlock back to back, without waiting for real time, and set audio
 * length against CPU time. The phrase and the thread clock also serve benchmarks with their own
 * block loop.
 */
#pragma once

// Renders a fixed ten-second phrase through a processor and reports seconds of audio per
// second of CPU time ("rtf").
#include <benchmark/benchmark.h>

#include "tools/plughost/TransportPlayHead.h"
#include <juce_audio_processors/juce_audio_processors.h>

#include <ctime>
#include <fstream>
#include <malloc.h>
#include <unistd.h>

namespace bench
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr double phraseSeconds = 10.0;

// The clock counts the calling thread alone, so waits and work done on other threads stay out of
// the figures.
inline double threadCpuSeconds()
{
    timespec ts {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &ts);
    return (double) ts.tv_sec + (double) ts.tv_nsec * 1e-9;
}

// Sixteenth-note bass line with overlapping chords every bar, 120 bpm, events by sample.
inline juce::MidiMessageSequence phrase()
{
    // Times are in samples: addEvent adds its second argument to the message's zero timestamp. The
    // loop ends at i = 75 (9.375 s) and the last chord, begun at 8 s, is released at 9.5 s, so no
    // note is still held when a pass starts again.
    juce::MidiMessageSequence seq;
    const int line[] = { 36, 36, 48, 36, 39, 36, 43, 46 };
    const double sixteenth = 0.125;
    for (int i = 0; i * sixteenth < phraseSeconds - 0.5; ++i)
    {
        const double t = i * sixteenth;
        // The line moves up 5 semitones in every second group of 32 steps: i = 34 gives 48 + 5 =
        // 53, the highest bass note. Chords start at 60, so a bass note-off can't release a chord
        // note.
        const int note = line[i % 8] + ((i / 32) % 2) * 5;
        seq.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) (i % 4 == 0 ? 127 : 90)), t * sampleRate);
        seq.addEvent (juce::MidiMessage::noteOff (1, note), (t + sixteenth * 0.7) * sampleRate);

        if (i % 16 == 0)
            for (int n : { 60, 63, 67, 70 })
            {
                seq.addEvent (juce::MidiMessage::noteOn (1, n + (i / 16) % 3, (juce::uint8) 80), t * sampleRate);
                seq.addEvent (juce::MidiMessage::noteOff (1, n + (i / 16) % 3), (t + 1.5) * sampleRate);
            }
    }
    // The block loops walk the list with one forward index, so an event out of time order would be
    // delivered late.
    seq.sort();
    return seq;
}

// setup runs between setting the rate and prepareToPlay, so what it changes is in place when the
// processor prepares. The processor is not reset between iterations.
template <typename Processor, typename Setup>
void renderPhrase (benchmark::State& state, Setup&& setup)
{
    Processor processor;
    plughost::TransportPlayHead transport (sampleRate);
    processor.setPlayHead (&transport);
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    setup (processor);
    processor.prepareToPlay (sampleRate, blockSize);

    const auto seq = phrase();
    juce::AudioBuffer<float> buffer (juce::jmax (2, processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels()),
                                     blockSize);
    juce::MidiBuffer midi;
    const int total = (int) (phraseSeconds * sampleRate);

    double cpu = 0.0;
    for (auto _ : state)
    {
        const double start = threadCpuSeconds();
        int nextEvent = 0;
        for (int pos = 0; pos < total; pos += blockSize)
        {
            buffer.clear();
            midi.clear();
            while (nextEvent < seq.getNumEvents() && seq.getEventTime (nextEvent) < pos + blockSize)
            {
                // Offsets are relative to the block: an event at sample 6000 falls into the block
                // at 5632 and gets offset 368.
                midi.addEvent (seq.getEventPointer (nextEvent)->message,
                               juce::jmax (0, (int) seq.getEventTime (nextEvent) - pos));
                ++nextEvent;
            }
            transport.samplePosition = pos;
            processor.processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }
        cpu += threadCpuSeconds() - start;
    }

    // The transport is destroyed before the processor, being declared after it, so the processor
    // must let go of the pointer first.
    processor.setPlayHead (nullptr);
    // Ten seconds of audio per iteration over the summed CPU time: 4 iterations in 2 s give 20.
    // The lower bound avoids a division by zero.
    state.counters["rtf"] = benchmark::Counter ((double) state.iterations() * phraseSeconds / juce::jmax (cpu, 1e-9));
    processor.releaseResources();
}

template <typename Processor>
void renderPhrase (benchmark::State& state)
{
    renderPhrase<Processor> (state, [] (Processor&) {});
}

// An instance that plays nothing: share of one core it takes ("core_percent").
template <typename Processor>
void idleLoad (benchmark::State& state)
{
    Processor processor;
    plughost::TransportPlayHead transport (sampleRate);
    processor.setPlayHead (&transport);
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    juce::AudioBuffer<float> buffer (juce::jmax (2, processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels()),
                                     blockSize);
    juce::MidiBuffer midi;
    // Whole blocks only: 480000 / 512 truncates to 937, so the audio length below comes from
    // blocks * blockSize, 9.995 s per iteration, and not from phraseSeconds.
    const int blocks = (int) (phraseSeconds * sampleRate / blockSize);

    double cpu = 0.0;
    for (auto _ : state)
    {
        const double start = threadCpuSeconds();
        for (int b = 0; b < blocks; ++b)
        {
            buffer.clear();
            midi.clear();
            transport.samplePosition = (int64_t) b * blockSize;
            processor.processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }
        cpu += threadCpuSeconds() - start;
    }
    processor.setPlayHead (nullptr);
    const double audio = (double) state.iterations() * blocks * blockSize / sampleRate;
    state.counters["core_percent"] = benchmark::Counter (100.0 * cpu / audio);
    processor.releaseResources();
}

inline double residentMegabytes()
{
    long pages = 0, resident = 0;
    std::ifstream statm ("/proc/self/statm");
    statm >> pages >> resident;
    return (double) resident * (double) sysconf (_SC_PAGESIZE) / (1024.0 * 1024.0);
}

// Heap in use (small blocks and mmapped ones): unlike the resident size it does not hide an
// instance inside memory earlier benchmarks freed.
inline double heapInUseMegabytes()
{
    const auto info = mallinfo2();
    return (double) (info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// Memory one prepared instance with its default patch holds ("instance_MB").
template <typename Processor>
void instanceMemory (benchmark::State& state)
{
    double grown = 0.0;
    for (auto _ : state)
    {
        const double before = heapInUseMegabytes();
        auto processor = std::make_unique<Processor>();
        processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor->prepareToPlay (sampleRate, blockSize);
        // Read before releaseResources, so buffers made by prepareToPlay count. The largest growth
        // over the iterations is kept.
        grown = juce::jmax (grown, heapInUseMegabytes() - before);
        processor->releaseResources();
    }
    state.counters["instance_MB"] = benchmark::Counter (grown);
}
} // namespace bench
