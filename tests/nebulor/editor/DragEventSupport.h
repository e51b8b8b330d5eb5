#pragma once

// A mouse event as JUCE delivers it during a drag: where the press was, where the mouse is now.
#include <juce_gui_basics/juce_gui_basics.h>

namespace dragtest
{
inline juce::MouseEvent mouseAt (juce::Component& c, juce::Point<float> down, juce::Point<float> now,
                                 juce::ModifierKeys mods, int clicks = 1)
{
    const auto t = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), now, mods,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, t, down, t, clicks,
                             down != now);
}

inline const juce::ModifierKeys leftPress (juce::ModifierKeys::leftButtonModifier);
inline const juce::ModifierKeys shiftLeft (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
} // namespace dragtest
