#include "vornax/editor/VornaxEditor.h"

#include "vornax/engine/Vornax.h"

VornaxEditor::VornaxEditor (Vornax& owner, juce::AudioProcessorValueTreeState*)
    : AudioProcessorEditor (owner)
{
    setSize (900, 520);
}

void VornaxEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff202020));
    auto area = getLocalBounds().reduced (24);
    g.setColour (juce::Colour (0xffe0a030));
    g.setFont (juce::Font (34.0f, juce::Font::bold));
    g.drawText ("Vornax", area.removeFromTop (48), juce::Justification::centredLeft);
    g.setColour (juce::Colours::lightgrey);
    g.setFont (juce::Font (15.0f));
    g.drawText ("version " JucePlugin_VersionString, area.removeFromTop (24), juce::Justification::centredLeft);
}
