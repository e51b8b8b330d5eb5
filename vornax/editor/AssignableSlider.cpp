/*
 * Passes a double-click on to onDoubleClick, or ignores it when none is set.
 */
#include "vornax/editor/AssignableSlider.h"

void AssignableSlider::mouseDoubleClick (const juce::MouseEvent&)
{
    if (onDoubleClick)
        onDoubleClick();
}
