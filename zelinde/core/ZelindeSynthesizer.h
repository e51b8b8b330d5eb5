/*
 * Extends juce::Synthesiser with a block entry point of its own, process_next_block, which takes
 * the audio buffer, the MIDI and a sample count. The overrides replace the base class's handling
 * of pitch wheel, controllers, pedals and program changes.
 */
#pragma once

#include "zelinde/core/HeldNoteTracker.h"

#include <juce_audio_basics/juce_audio_basics.h>

class MIDILearnHandler;
class ZelindeSynthData;
class ZelindeSynthesiserVoice;

// Turns a block's MIDI into calls on the single voice, then renders the whole block once.
class ZelindeSynthesizer : public juce::Synthesiser
{
public:
    ZelindeSynthesizer (ZelindeSynthData* synth_data, ZelindeSynthesiserVoice* voice, juce::SynthesiserSound* sound,
                        MIDILearnHandler* midi_learn_handler);

    void process_next_block (juce::AudioBuffer<float>& output, const juce::MidiBuffer& midi, int n);
    // This is the base class's own lock, which juce::Synthesiser also takes for its note and voice
    // changes, so holding it keeps those out.
    const juce::CriticalSection& get_lock() const noexcept { return lock; }

    void handlePitchWheel (int channel, int value) override;
    void handleController (int channel, int number, int value) override;
    void handleSustainPedal (int channel, bool down) override;
    void handleSostenutoPedal (int channel, bool down) override;
    void handleSoftPedal (int channel, bool down) override;
    void handleProgramChange (int channel, int number) override;

    // Raw pointers, and no destructor is declared, so destroying this object deletes nothing
    // through them.
    MIDILearnHandler* midi_learn_handler;
    ZelindeSynthData* synth_data;
    ZelindeSynthesiserVoice* voice;
    int last_program_load_count = -3;
    HeldNoteTracker note_tracker;

private:
    void handle_midi_event (const juce::MidiMessage& message, int position);
};
