#pragma once

#include "zelinde/core/dsp/HeldNoteTracker.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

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
    const juce::CriticalSection& get_lock() const noexcept { return lock; }
    // From any thread: the held notes are forgotten at the start of the next block.
    void request_clear_notes() noexcept { clear_notes_requested = true; }

    void handlePitchWheel (int channel, int value) override;
    void handleController (int channel, int number, int value) override;
    void handleSustainPedal (int channel, bool down) override;
    void handleSostenutoPedal (int channel, bool down) override;
    void handleSoftPedal (int channel, bool down) override;
    void handleProgramChange (int channel, int number) override;

    MIDILearnHandler* midi_learn_handler;
    ZelindeSynthData* synth_data;
    ZelindeSynthesiserVoice* voice;
    int last_program_load_count = -3;
    HeldNoteTracker note_tracker;

protected:
    // One voice: it is the one to take over, found without JUCE's sorting list (which allocates).
    juce::SynthesiserVoice* findVoiceToSteal (juce::SynthesiserSound* sound, int channel, int note) const override;

private:
    std::atomic<bool> clear_notes_requested { false };

    void handle_midi_event (const juce::MidiMessage& message, int position);
};
