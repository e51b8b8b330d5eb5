#include "nebulor/editor/ZIRKAudioProcessorEditor.h"

#include "nebulor/processor/ZIRKAudioProcessor.h"

ZIRKAudioProcessorEditor::ZIRKAudioProcessorEditor (ZIRKAudioProcessor& processor)
    : AudioProcessorEditor (processor)
{
    setSize (960, 600);
}

void ZIRKAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff1b2330), 0.0f, 0.0f, juce::Colour (0xff0b0f16), 0.0f,
                                             (float) getHeight(), false));
    g.fillAll();

    auto area = getLocalBounds().reduced (24);
    g.setColour (juce::Colour (0xffadbac6));
    g.setFont (juce::Font (34.0f, juce::Font::bold));
    g.drawText ("Nebulor2", area.removeFromTop (48), juce::Justification::centredLeft);
    g.setFont (juce::Font (15.0f));
    g.drawText ("version " JucePlugin_VersionString, area.removeFromTop (24), juce::Justification::centredLeft);
}
