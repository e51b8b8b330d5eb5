/*
 * Shows one of three frames stacked in a single image, chosen by litState, and turns mouse presses
 * into callbacks that depend on the mode. The owner can set litState at any time through
 * setLitState.
 */
#include "vornax/editor/SequencerStepSelector.h"

#include "EditorResources.h"

SequencerStepSelector::SequencerStepSelector (int selectorMode, const juce::String& text)
    : image (juce::ImageCache::getFromMemory (EditorResources::sequencer_step_selector_png,
                                              EditorResources::sequencer_step_selector_pngSize)),
      mode (selectorMode)
{
    if (text.isNotEmpty())
    {
        caption = std::make_unique<juce::Label> (juce::String(), text);
        caption->setFont (juce::Font (12.0f));
        caption->setJustificationType (juce::Justification::centred);
        caption->setColour (juce::Label::textColourId, juce::Colour (0xff000000));
        caption->setColour (juce::Label::backgroundColourId, juce::Colour (0x00000000));
        caption->setEditable (false);
        caption->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*caption);
    }
}

void SequencerStepSelector::setLitState (int newState)
{
    if (litState == newState)
        return;
    litState = newState;
    repaint();
}

void SequencerStepSelector::mouseDown (const juce::MouseEvent& e)
{
    if (mode == 1)
    {
        // Lit before the callback runs; mouseUp turns it off again.
        setLitState (1);
        if (onPress)
            onPress();
        return;
    }

    if (e.mods.isRightButtonDown())
    {
        if (onRightClick)
            onRightClick();
        return;
    }

    // The flip comes before onClick, so a handler that reads litState sees the new state.
    if (clickToggles)
        setLitState (litState == 0 ? 1 : 0);
    if (onClick)
        onClick();
}

void SequencerStepSelector::mouseUp (const juce::MouseEvent&)
{
    if (mode == 1)
        setLitState (0);
}

void SequencerStepSelector::paint (juce::Graphics& g)
{
    if (! image.isValid())
        return;
    const int h = image.getHeight() / 3;
    // A caption takes the bottom 14 pixels plus a gap of 2: a height of 40 leaves a lamp of 24. At
    // 16 or less the lamp is not drawn.
    const int d = caption == nullptr ? getHeight() : (getHeight() >= 17 ? getHeight() - 16 : 0);
    if (d > 0)
        g.drawImage (image, 0, 0, getWidth(), d, 0, h * juce::jlimit (0, 2, litState), image.getWidth(), h);
}

void SequencerStepSelector::resized()
{
    if (caption != nullptr)
        caption->setBounds (0, getHeight() - 14, getWidth(), 14);
}
