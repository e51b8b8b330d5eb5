/*
 * Draws a switch from an image holding the off frame above the on frame, and notifies after the
 * state has flipped, so an onClick handler reads the new state from getToggleState.
 */
#include "vornax/editor/SwitchButton.h"

#include "EditorResources.h"

SwitchButton::SwitchButton()
    : juce::Button (juce::String()),
      image (juce::ImageCache::getFromMemory (EditorResources::switch_png, EditorResources::switch_pngSize))
{
}

void SwitchButton::mouseUp (const juce::MouseEvent&)
{
    // Flips wherever the release happens; the base class's press handling is bypassed.
    setToggleState (! getToggleState(), juce::sendNotification);
}

void SwitchButton::paintButton (juce::Graphics& g, bool, bool)
{
    if (! image.isValid())
        return;
    const int h = image.getHeight() / 2;
    g.drawImage (image, 0, 0, getWidth(), getHeight(), 0, getToggleState() ? h : 0, image.getWidth(), h);
}
