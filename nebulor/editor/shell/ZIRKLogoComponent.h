#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class ZIRKAudioProcessor;
class ZIRKAudioProcessorEditor;

// The instrument's logo at the left of the top strip. The whole panel is one invisible button
// that opens the zoom menu.
class ZIRKLogoComponent : public juce::Component,
                          public juce::Button::Listener
{
public:
    static constexpr int numDrawings = 6;

    ZIRKLogoComponent (ZIRKAudioProcessorEditor* editor, ZIRKAudioProcessor* processor);
    ~ZIRKLogoComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

    juce::TextButton& getScreenSizeButton() noexcept { return *screenSizeButton; }
    // Where drawing i (0..5) is fitted, in panel coordinates.
    juce::Rectangle<float> getDrawingArea (int index) const;
    const juce::Drawable* getDrawing (int index) const;

private:
    ZIRKAudioProcessorEditor* editor;
    ZIRKAudioProcessor* processor;
    std::unique_ptr<juce::TextButton> screenSizeButton;
    std::array<std::unique_ptr<juce::Drawable>, numDrawings> drawings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKLogoComponent)
};
