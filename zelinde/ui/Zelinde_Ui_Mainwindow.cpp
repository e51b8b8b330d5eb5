/*
 * Draws a plain window with the title and the plug-in version, both cut from the top of one
 * shrinking rectangle.
 */
#include "zelinde/ui/Zelinde_Ui_Mainwindow.h"

#include "zelinde/core/ZelindeAudioProcessor.h"

Zelinde_Ui_Mainwindow::Zelinde_Ui_Mainwindow (ZelindeAudioProcessor& owner)
    : AudioProcessorEditor (owner)
{
    setSize (1020, 600);
}

void Zelinde_Ui_Mainwindow::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff101820));
    // At 1020 x 600 this leaves 972 x 552; the title then takes y 24 to 72 and the version 72 to
    // 96.
    auto area = getLocalBounds().reduced (24);
    g.setColour (juce::Colour (0xff50c0e0));
    g.setFont (juce::Font (34.0f, juce::Font::bold));
    g.drawText ("Zelinde", area.removeFromTop (48), juce::Justification::centredLeft);
    g.setColour (juce::Colours::lightgrey);
    g.setFont (juce::Font (15.0f));
    g.drawText ("version " JucePlugin_VersionString, area.removeFromTop (24), juce::Justification::centredLeft);
}
