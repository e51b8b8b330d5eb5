/*
 * Fits a caption around the component it listens to. Each move or resize places it and remembers
 * the component, so that a later text change can place it again.
 */
#include "vornax/editor/AttachedLabel.h"

#include <cmath>

AttachedLabel::AttachedLabel (int justificationFlags, bool placeBelow)
    : justification (justificationFlags), below (placeBelow)
{
    setColour (juce::Label::textColourId, juce::Colour (0xff1c1c1c));
    setFont (juce::Font (12.0f));
    setJustificationType (juce::Justification (justification));
    setMinimumHorizontalScale (1.0f);
}

void AttachedLabel::componentMovedOrResized (juce::Component& component, bool, bool)
{
    followed = &component;
    const auto labelFont = getFont();
    const int w = (int) std::ceil (labelFont.getStringWidthFloat (getText())) + 20;
    const int h = (int) labelFont.getHeight();
    // An 80 px caption on a 50 px component at x 100 starts at 85.
    const int x = component.getX() + (component.getWidth() - w) / 2;
    const int y = below ? component.getBottom() + 6 : component.getY() - h + 2;
    setBounds (x, y, w, h);
}

void AttachedLabel::componentBeingDeleted (juce::Component& component)
{
    // Keeps textWasChanged() from using a deleted component.
    if (followed == &component)
        followed = nullptr;
}

void AttachedLabel::textWasChanged()
{
    if (followed != nullptr)
        componentMovedOrResized (*followed, false, false);
}
