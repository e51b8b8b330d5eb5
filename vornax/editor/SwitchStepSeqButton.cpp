/*
 * Works as a held key or as a toggle, depending on momentary. A held key keeps its state in
 * pressed and acts on mouse down through onPress, while a toggle uses the button's own toggle
 * state and notifies on mouse up.
 */
#include "vornax/editor/SwitchStepSeqButton.h"

#include "EditorResources.h"

SwitchStepSeqButton::SwitchStepSeqButton (bool isMomentary, int buttonStyle)
    : juce::Button (juce::String()),
      image (buttonStyle == 0
                 ? juce::ImageCache::getFromMemory (EditorResources::sequencerbutton1_png, EditorResources::sequencerbutton1_pngSize)
                 : juce::ImageCache::getFromMemory (EditorResources::sequencerbutton2_png, EditorResources::sequencerbutton2_pngSize)),
      momentary (isMomentary),
      style (buttonStyle)
{
}

void SwitchStepSeqButton::mouseDown (const juce::MouseEvent&)
{
    if (! momentary)
        return;
    pressed = true;
    repaint();
    if (onPress)
        onPress();
}

void SwitchStepSeqButton::mouseUp (const juce::MouseEvent&)
{
    if (momentary)
    {
        pressed = false;
        repaint();
        return;
    }
    setToggleState (! getToggleState(), juce::sendNotification);
}

void SwitchStepSeqButton::paintButton (juce::Graphics& g, bool, bool)
{
    // The width is a divisor below.
    if (! image.isValid() || image.getWidth() <= 0)
        return;
    const bool lit = momentary ? pressed : getToggleState();
    const int h = image.getHeight() / 2;
    // Style 2 stretches the frame over the full height. Other styles keep its proportions, limited
    // to the height: a 110 by 160 image in a 55 by 50 button would give 80 * 55 / 110 = 40.
    const int d = style == 2 ? getHeight()
                             : juce::jmin (getHeight(), (int) ((float) image.getHeight() * 0.5f * (float) getWidth()
                                                               / (float) image.getWidth()));
    g.drawImage (image, 0, 0, getWidth(), d, 0, lit ? h : 0, image.getWidth(), h);
}
