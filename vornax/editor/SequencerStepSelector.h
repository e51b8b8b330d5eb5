#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// A three-state lamp (unlit, blue, red) with an optional caption below it. Mode 0 reports
// clicks (and may toggle itself); mode 1 lights while held and reports the press.
class SequencerStepSelector : public juce::Component
{
public:
    SequencerStepSelector (int selectorMode, const juce::String& text);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // Changes the frame shown, repainting only when it differs.
    void setLitState (int newState);

    juce::Image image;
    std::unique_ptr<juce::Label> caption;
    int litState = 0;
    bool clickToggles = false;
    int mode;
    std::function<void()> onClick;
    std::function<void()> onRightClick;
    std::function<void()> onPress;
};
