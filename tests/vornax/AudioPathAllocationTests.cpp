/*
 * Drives one Vornax through 600 blocks of 256 samples and sums the allocations counted around
 * processBlock. Each seqSyncMode gets 200 blocks, with notes and parameter changes at fixed block
 * numbers. The processor is kept between rounds, so each round starts from what the last one left.
 */
#include <gtest/gtest.h>

#include "support/AllocationCounter.h"
#include "tools/plughost/TransportPlayHead.h"
#include "vornax/processor/Vornax.h"

// Sequencer on each clock, MIDI notes, pattern commands and knob changes (the square driver
// re-renders a wavetable): none of it may allocate on the audio thread.
TEST (VornaxAudioThread, BlocksDoNotAllocate)
{
    Vornax p;
    plughost::TransportPlayHead head (44100.0, 133.0);
    p.setPlayHead (&head);
    p.prepareToPlay (44100.0, 256);

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);

    auto set = [&p] (const char* id, float v)
    {
        auto* param = p.parameters.getParameter (id);
        param->setValueNotifyingHost (param->convertTo0to1 (v));
    };
    set ("switchModState", 1.0f);
    set ("seqPlayState", 1.0f);

    size_t allocations = 0;
    for (int round = 0; round < 3; ++round)
    {
        set ("seqSyncMode", (float) round);
        for (int b = 0; b < 200; ++b)
        {
            midi.clear();
            if (b % 10 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 40 + b % 12, (juce::uint8) 110), 17);
            // Subtracting 5 finds the note started five blocks earlier: b = 15 gives 40 + 10 % 12
            // = 50, the note of b = 10.
            if (b % 10 == 5)
                midi.addEvent (juce::MidiMessage::noteOff (1, 40 + (b - 5) % 12), 3);
            if (round == 2)
            {
                midi.addEvent (juce::MidiMessage::midiClock(), 0);
                midi.addEvent (juce::MidiMessage::midiClock(), 128);
                if (b == 0)
                    midi.addEvent (juce::MidiMessage::midiStart(), 0);
            }
            if (b == 50)
                set ("sqrDriver", 0.8f);
            if (b == 60)
                set ("filterType", (float) (b % 3));
            if (b == 100)
                set ("seqGenerate", 1.0f);
            if (b == 150)
                set ("seqClear", 1.0f);

            // Created after the parameter and MIDI changes, so what those allocate is not counted.
            testsupport::ScopedAllocationCounter counter;
            p.processBlock (buffer, midi);
            allocations += counter.allocations();
            head.samplePosition += 256;
        }
    }
    EXPECT_EQ (allocations, 0u);
    // The head is destroyed before the processor, being declared later, so it is detached first.
    p.setPlayHead (nullptr);
}
