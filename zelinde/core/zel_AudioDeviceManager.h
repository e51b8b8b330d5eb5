#pragma once

#include "zelinde/core/RuntimeListener.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_processors/juce_audio_processors.h>

class ZelindeSynthData;
class MIDILearnHandler;

// Processor base: owns the queue of outgoing controller feedback and reaches the master data.
class zel_AudioDeviceManager : public RuntimeListener
{
public:
    explicit zel_AudioDeviceManager (RuntimeNotifyer* notifier);
    ~zel_AudioDeviceManager() override = default;

    void sample_rate_or_block_changed() override;

    virtual juce::AudioProcessorEditor* get_editor() { return nullptr; }
    virtual ZelindeSynthData* get_synth_data() { return nullptr; }
    virtual MIDILearnHandler* get_midi_learn_handler() { return nullptr; }
    // A program change received by MIDI; the processor loads it off the audio thread.
    virtual void request_bank_program (int) {}

    // Controller change on MIDI channel 1, placed by the collector from the current time.
    void send_controller (int number, int value);
    void clear_controller_feedback();

    RuntimeNotifyer* runtime_notifier;
    juce::MidiMessageCollector midi_collector;
};
