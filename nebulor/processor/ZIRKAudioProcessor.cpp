#include "nebulor/processor/ZIRKAudioProcessor.h"

#include "nebulor/editor/ZIRKAudioProcessorEditor.h"

ZIRKAudioProcessor::ZIRKAudioProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
}

ZIRKAudioProcessor::~ZIRKAudioProcessor() = default;

void ZIRKAudioProcessor::prepareToPlay (double, int) {}

void ZIRKAudioProcessor::releaseResources() {}

void ZIRKAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    buffer.clear();
    midi.clear();
}

bool ZIRKAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto in = layouts.getMainInputChannelSet();
    const auto out = layouts.getMainOutputChannelSet();
    const auto none = juce::AudioChannelSet::disabled();
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();

    return (in == stereo && out == stereo)
        || (in == none && out == stereo)
        || (in == mono && out == mono)
        || (in == none && out == mono)
        || (in == none && out == none);
}

juce::AudioProcessorEditor* ZIRKAudioProcessor::createEditor()
{
    return new ZIRKAudioProcessorEditor (*this);
}

const juce::String ZIRKAudioProcessor::getProgramName (int index)
{
    return index == 0 ? juce::String ("Init") : juce::String();
}

void ZIRKAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement patch (patchRootTag);
    copyXmlToBinary (patch, destData);
}

void ZIRKAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0)
        return;

    auto xml = getXmlFromBinary (data, sizeInBytes);
    if (xml == nullptr || ! xml->hasTagName (patchRootTag))
        return;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new ZIRKAudioProcessor();
}
