/*
 * Polls the processor's error state ten times a second and repaints only when the resulting text
 * has changed. Painting uses the cached shownError and not the processor, so the timer is what
 * brings a new or cleared error to the screen.
 */
#include "nebulor/editor/ZIRKAudioProcessorEditor.h"

#include "nebulor/processor/ZIRKAudioProcessor.h"

ZIRKAudioProcessorEditor::ZIRKAudioProcessorEditor (ZIRKAudioProcessor& owner)
    : AudioProcessorEditor (owner), nebulor (owner), registry (&owner, this)
{
    setSize (960, 600);
    // Filled before the first paint, so an error that is already set shows without waiting for a
    // tick and causes no extra repaint.
    shownError = getHeaderErrorText();
    startTimer (100);
}

ZIRKAudioProcessorEditor::~ZIRKAudioProcessorEditor()
{
    stopTimer();
}

juce::String ZIRKAudioProcessorEditor::getHeaderErrorText() const
{
    // An empty string stands for "no error"; paint leaves out the error row on that basis.
    if (! nebulor.isErrorSet())
        return {};
    return "Error: " + ZIRKAudioProcessor::getErrorMessage (nebulor.getErrorCode());
}

void ZIRKAudioProcessorEditor::timerCallback()
{
    const auto text = getHeaderErrorText();
    if (text != shownError)
    {
        // Must be stored before the repaint, since paint reads this copy.
        shownError = text;
        repaint();
    }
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

    if (shownError.isNotEmpty())
    {
        g.setColour (juce::Colour (0xffe0605a));
        g.drawText (shownError, area.removeFromTop (24), juce::Justification::centredLeft);
    }
}
