#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A knob whose double-click is reported instead of resetting it to its default.
class AssignableSlider : public juce::Slider
{
public:
    AssignableSlider() = default;

    void mouseDoubleClick (const juce::MouseEvent& e) override;

    std::function<void()> onDoubleClick;
};
