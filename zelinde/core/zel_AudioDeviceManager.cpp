/*
 * Collects outgoing controller changes from several threads and hands them out block by block.
 * Other threads wait for the gate and add straight to the collector; the audio thread only tries
 * it, and parks its changes in a fixed array when the gate is taken. note_audio_thread() has to
 * run before the block's other work, since the stored id decides which of the two paths
 * send_controller() takes.
 */
#include "zelinde/core/zel_AudioDeviceManager.h"

#include "zelinde/core/params/MIDIControl.h"
#include "zelinde/core/params/ZelindeSynthData.h"

zel_AudioDeviceManager::zel_AudioDeviceManager (RuntimeNotifyer* n)
    : RuntimeListener (n), runtime_notifier (n)
{
    // Room for a second of dense feedback, so adding on the audio thread does not allocate.
    midi_collector.ensureStorageAllocated (8192);
    midi_collector.reset (sample_rate);
}

void zel_AudioDeviceManager::sample_rate_or_block_changed()
{
    const juce::ScopedLock gate (collector_gate);
    midi_collector.reset (sample_rate);
}

void zel_AudioDeviceManager::send_controller (int number, int value)
{
    const double time = juce::Time::getMillisecondCounterHiRes() * 0.001;
    if (audio_thread_id.load (std::memory_order_relaxed) != juce::Thread::getCurrentThreadId())
    {
        const juce::ScopedLock gate (collector_gate);
        queue_controller (number, value, time);
        return;
    }
    const juce::ScopedTryLock gate (collector_gate);
    // With the gate taken the change is parked with its original time; once 128 are parked,
    // further ones are dropped.
    if (gate.isLocked())
        queue_controller (number, value, time);
    else if (audio_pending_count < (int) audio_pending.size())
        audio_pending[(size_t) audio_pending_count++] = { number, value, time };
}

void zel_AudioDeviceManager::queue_controller (int number, int value, double time)
{
    // 0xB0 is a control change on channel 1. The masks keep seven bits, so a value of 128 becomes
    // 0.
    auto message = juce::MidiMessage (0xB0, number & 0x7F, value & 0x7F);
    message.setTimeStamp (time);
    midi_collector.addMessageToQueue (message);
}

void zel_AudioDeviceManager::take_controller_feedback (juce::MidiBuffer& midi, int num_samples)
{
    midi.clear();
    const juce::ScopedTryLock gate (collector_gate);
    if (! gate.isLocked())
        return;
    // Parked changes go in before the removal below, so that they can still leave with this block.
    for (int i = 0; i < audio_pending_count; ++i)
        queue_controller (audio_pending[(size_t) i].number, audio_pending[(size_t) i].value, audio_pending[(size_t) i].time);
    audio_pending_count = 0;
    midi_collector.removeNextBlockOfMessages (midi, num_samples);
}

void zel_AudioDeviceManager::clear_controller_feedback()
{
    auto* data = get_synth_data();
    if (data == nullptr)
        return;
    for (auto* p : data->get_all_parameters())
    {
        auto& control = *p->midi_control;
        if (control.controller != -1 && control.audio_processor != nullptr)
            control.audio_processor->send_controller (control.controller, 0);
    }
}
