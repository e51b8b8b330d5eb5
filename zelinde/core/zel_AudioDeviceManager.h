#pragma once

#include "zelinde/core/dsp/RuntimeListener.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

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

    // Controller change on MIDI channel 1, placed by the collector from the current time. Any
    // thread; on the audio thread it never waits.
    void send_controller (int number, int value);
    void clear_controller_feedback();

    // Audio thread, at the end of a block: replaces `midi` with the feedback gathered for it.
    // While another thread is adding, nothing is taken and the feedback comes with a later block.
    void take_controller_feedback (juce::MidiBuffer& midi, int num_samples);
    // Audio thread, at the start of a block.
    void note_audio_thread() noexcept { audio_thread_id.store (juce::Thread::getCurrentThreadId()); }

    RuntimeNotifyer* runtime_notifier;
    juce::MidiMessageCollector midi_collector;

private:
    // Under the gate.
    void queue_controller (int number, int value, double time);

    // Every use of the collector happens under this gate, which the audio thread only tries:
    // so the audio thread never meets the collector's own lock held by another thread.
    juce::CriticalSection collector_gate;
    std::atomic<juce::Thread::ThreadID> audio_thread_id { nullptr };
    // Feedback the audio thread made while the gate was taken; only the audio thread touches it.
    struct PendingController
    {
        int number, value;
        double time;
    };
    std::array<PendingController, 128> audio_pending {};
    int audio_pending_count = 0;
};
