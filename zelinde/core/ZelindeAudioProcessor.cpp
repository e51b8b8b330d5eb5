#include "zelinde/core/ZelindeAudioProcessor.h"

#include "zelinde/ui/Zelinde_Ui_Mainwindow.h"

ZelindeAudioProcessor::ZelindeAudioProcessor()
    : AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
}

ZelindeAudioProcessor::~ZelindeAudioProcessor() = default;

void ZelindeAudioProcessor::prepareToPlay (double, int) {}

void ZelindeAudioProcessor::releaseResources() {}

void ZelindeAudioProcessor::reset() {}

void ZelindeAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    buffer.clear();
    midi.clear();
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

const juce::String ZelindeAudioProcessor::getProgramName (int index)
{
    return index == 0 ? juce::String ("Default") : juce::String ("ERROR");
}

void ZelindeAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement program (programRootTag);
    copyXmlToBinary (program, destData);
}

void ZelindeAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0)
        return;

    auto xml = getXmlFromBinary (data, sizeInBytes);
    if (xml == nullptr || ! xml->hasTagName (programRootTag))
        return;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new ZelindeAudioProcessor();
}
