#pragma once

// Mouse events and small helpers for driving the Vornax editor's components in-process.
#include <juce_gui_basics/juce_gui_basics.h>

namespace vornaxeditortest
{
inline juce::MouseEvent mouseAt (juce::Component& target, juce::Point<float> position, juce::Point<float> downPosition,
                                 juce::ModifierKeys mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                 bool dragged = false, int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             &target, &target, now, downPosition, now, clicks, dragged);
}

// A left click (press and release) in the middle of the component.
inline void click (juce::Component& target, bool rightButton = false)
{
    const auto centre = target.getLocalBounds().toFloat().getCentre();
    const juce::ModifierKeys mods (rightButton ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier);
    target.mouseDown (mouseAt (target, centre, centre, mods));
    target.mouseUp (mouseAt (target, centre, centre, juce::ModifierKeys()));
}
} // namespace vornaxeditortest
