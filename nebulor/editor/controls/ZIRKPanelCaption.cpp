/*
 * Builds one ready-styled caption label and hands its ownership to the caller; the text editor
 * colours are set as well, although setEditable turns off editing by single and double click.
 */
#include "nebulor/editor/controls/ZIRKPanelCaption.h"

std::unique_ptr<juce::Label> zirkMakePanelCaption (const juce::String& text)
{
    auto label = std::make_unique<juce::Label> ("new label", text);
    label->setFont (juce::Font ("Syntax", 11.0f, juce::Font::plain));
    label->setJustificationType (juce::Justification::centred);
    label->setEditable (false, false, false);
    label->setColour (juce::Label::textColourId, juce::Colour (0xffe2e2e2));
    label->setColour (juce::TextEditor::textColourId, juce::Colours::black);
    label->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
    return label;
}
