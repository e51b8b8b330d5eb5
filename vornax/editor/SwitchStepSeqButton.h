#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A sequencer key. Momentary keys light while held and report the press; toggle keys flip on release.
class SwitchStepSeqButton : public juce::Button
{
public:
    SwitchStepSeqButton (bool isMomentary, int buttonStyle);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    juce::Image image;
    bool momentary;
    int style;
    bool pressed = false;
    std::function<void()> onPress;
};
