#include "zelinde/core/zel_AudioDeviceManager.h"

#include "zelinde/core/MIDIControl.h"
#include "zelinde/core/ZelindeSynthData.h"

zel_AudioDeviceManager::zel_AudioDeviceManager (RuntimeNotifyer* n)
    : RuntimeListener (n), runtime_notifier (n)
{
    midi_collector.reset (sample_rate);
}

void zel_AudioDeviceManager::sample_rate_or_block_changed()
{
    midi_collector.reset (sample_rate);
}

void zel_AudioDeviceManager::send_controller (int number, int value)
{
    auto message = juce::MidiMessage (0xB0, number & 0x7F, value & 0x7F);
    message.setTimeStamp (juce::Time::getMillisecondCounterHiRes() * 0.001);
    midi_collector.addMessageToQueue (message);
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
