#include "zelinde/core/ZelindeAudioProcessor.h"

#include "platform/Clock.h"
#include "zelinde/core/MIDIControl.h"
#include "zelinde/core/RuntimeNotifyer.h"
#include "zelinde/core/SharedSingleton.h"
#include "zelinde/ui/Zelinde_Ui_Mainwindow.h"

ZelindeAudioProcessor::ZelindeAudioProcessor()
    : AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      zel_AudioDeviceManager (new RuntimeNotifyer())
{
    popup_env = make_get_shared_singleton<ENVData> (nullptr, 999);
    popup_lfo = make_get_shared_singleton<LFOData> (nullptr, 999, "CBFO");
    midi_learn = std::make_unique<MIDILearnHandler> (&look_and_feel, this);
    synth_data = std::make_unique<ZelindeSynthData> (ZelindeSynthData::master_id, &look_and_feel, this,
                                                     runtime_notifier, &clock, nullptr);
    synth_data->is_standalone = wrapperType == wrapperType_Standalone;

    if (synth_data->is_standalone)
    {
        synth_data->load_default();
        synth_data->load_settings();
        synth_data->read_midi_map();
        synth_data->load_program();
    }
    else
    {
        synth_data->load_settings();
        synth_data->read_midi_map();
        synth_data->load_default();
    }
}

ZelindeAudioProcessor::~ZelindeAudioProcessor()
{
    cancelPendingUpdate();
    for (auto* p : synth_data->get_all_parameters())
        p->midi_control->send_clear_feedback();
    synth_data->write_midi_map();
    synth_data->save_settings();
    synth_data.reset();
}

void ZelindeAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    runtime_notifier->set_sample_rate (sampleRate);
    runtime_notifier->set_block_size (maximumExpectedSamplesPerBlock);
    // Loading the tuning library touches the file system: done here, not in a block.
    synth_data->tuning->create_client();
}

void ZelindeAudioProcessor::releaseResources() {}

void ZelindeAudioProcessor::reset() {}

void ZelindeAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    synth_data->tuning->poll_tuning_master();
    buffer.clear();

    // Controllers drive MIDI learn and the learned parameters until the synthesiser takes
    // over the block's MIDI.
    const float pickup = synth_data->slot->midi_pickup_offset->value;
    for (const auto event : midi)
    {
        const auto message = event.getMessage();
        if (message.isController())
            midi_learn->handle_controller (message.getChannel(), message.getControllerNumber(),
                                           message.getControllerValue(), synth_data->get_all_parameters(), pickup);
    }

    // Controller feedback queued by MIDI learn and program loads goes out with this block.
    midi.clear();
    if (buffer.getNumSamples() > 0)
        midi_collector.removeNextBlockOfMessages (midi, buffer.getNumSamples());
}

bool ZelindeAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    return out == juce::AudioChannelSet::mono() || out == juce::AudioChannelSet::stereo();
}

juce::AudioProcessorEditor* ZelindeAudioProcessor::createEditor()
{
    return new Zelinde_Ui_Mainwindow (*this);
}

// Hosts do not cope with a processor that has no program at all.
int ZelindeAudioProcessor::getNumPrograms()
{
    return juce::jmax (1, synth_data->get_total_program_count());
}

int ZelindeAudioProcessor::getCurrentProgram()
{
    return juce::jmax (0, synth_data->get_global_program_index());
}

void ZelindeAudioProcessor::setCurrentProgram (int index)
{
    if (! synth_data->is_standalone && restored_once
        && platform::Clock::nowMs() - last_restore_ms < (juce::int64) synth_data->restore_time_ms)
        return;

    // Program loads read files: a request from the audio thread is carried out on the message thread.
    if (! juce::MessageManager::existsAndIsCurrentThread())
    {
        pending_program = index;
        triggerAsyncUpdate();
        return;
    }
    select_program (index);
}

void ZelindeAudioProcessor::handleAsyncUpdate()
{
    const int index = pending_program.exchange (-2);
    if (index != -2)
        select_program (index);
}

void ZelindeAudioProcessor::select_program (int index)
{
    synth_data->select_program_by_global_index (index);
    synth_data->load_program();
}

const juce::String ZelindeAudioProcessor::getProgramName (int index)
{
    return synth_data->get_program_name_by_global_index (index);
}

void ZelindeAudioProcessor::changeProgramName (int index, const juce::String& newName)
{
    synth_data->select_program_by_global_index (index);
    synth_data->rename_program (newName);
}

void ZelindeAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement program (programRootTag);
    const auto& shown = synth_data->program_display_name;
    program.setAttribute ("MODDED_PROGRAM",
                          shown.startsWith (modded_prefix) ? shown.fromFirstOccurrenceOf (modded_prefix, false, false)
                                                           : shown);
    synth_data->write_to (program);
    copyXmlToBinary (program, destData);
}

void ZelindeAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    std::unique_ptr<juce::XmlElement> xml;
    if (data != nullptr && sizeInBytes > 0)
        xml = getXmlFromBinary (data, sizeInBytes);

    if (xml == nullptr)
    {
        synth_data->program_display_name = load_error_text;
        return;
    }
    if (! ZelindeSynthData::is_program_tag (*xml))
        return;

    synth_data->read_from (xml.get());
    if (xml->hasAttribute ("MODDED_PROGRAM"))
        synth_data->program_display_name = modded_prefix + xml->getStringAttribute ("MODDED_PROGRAM");
    last_restore_ms = platform::Clock::nowMs();
    restored_once = true;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new ZelindeAudioProcessor();
}
