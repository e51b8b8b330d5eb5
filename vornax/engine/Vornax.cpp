/*
 * Renders silence, emits no MIDI and saves a state that is a single empty element named by
 * stateRootTag.
 */
#include "vornax/engine/Vornax.h"

#include "vornax/editor/VornaxEditor.h"

Vornax::Vornax()
    : AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
}

Vornax::~Vornax() = default;

void Vornax::prepareToPlay (double, int) {}

void Vornax::releaseResources() {}

void Vornax::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    // An output-only processor can be handed a buffer with old contents, which would be heard if
    // it were not cleared.
    buffer.clear();
    // JUCE uses one buffer for MIDI in and out, so messages left here would be passed on to the
    // host.
    midi.clear();
}

bool Vornax::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    return out == juce::AudioChannelSet::mono() || out == juce::AudioChannelSet::stereo();
}

juce::AudioProcessorEditor* Vornax::createEditor()
{
    return new VornaxEditor (*this, nullptr);
}

void Vornax::getStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement state (stateRootTag);
    copyXmlToBinary (state, destData);
}

void Vornax::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0)
        return;

    auto xml = getXmlFromBinary (data, sizeInBytes);
    if (xml == nullptr || ! xml->hasTagName (stateRootTag))
        return;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new Vornax();
}
