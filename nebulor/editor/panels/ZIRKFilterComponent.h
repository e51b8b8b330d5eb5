#pragma once

#include <array>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

class ZIRKAudioProcessor;
class ZIRKAudioProcessorEditor;
class ZIRKDrawableButton;
class ZIRKFilterDisplay;
class ZIRKParameterButton;
class ZIRKParameterComboBox;
class ZIRKParameterSlider;

// The FILTER tab: one row of controls for each of the three voice filters above the display of
// their combined response, which renders again on every change made here.
class ZIRKFilterComponent : public juce::Component,
                            public juce::Slider::Listener,
                            public juce::Button::Listener,
                            public juce::ComboBox::Listener
{
public:
    static constexpr int numFilters = 3;
    static constexpr int knobsPerFilter = 7;
    static constexpr int boxesPerFilter = 4;
    // The registry's code for controls on this tab.
    static constexpr int locationCode = 5;

    ZIRKFilterComponent (ZIRKAudioProcessorEditor* editor, ZIRKAudioProcessor* processor);
    ~ZIRKFilterComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void sliderValueChanged (juce::Slider* slider) override;
    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* box) override;

    ZIRKFilterDisplay& getDisplay() noexcept { return *display; }
    juce::Button& getMaximizeButton() noexcept;
    // Display update requests made by the controls (coalesced by the display itself).
    int getNumDisplayRequests() const noexcept { return displayRequests; }

private:
    void requestDisplayUpdate();

    ZIRKAudioProcessorEditor* editor;
    ZIRKAudioProcessor* processor;

    // In construction order; the destructor deletes them in this order too.
    std::array<std::unique_ptr<juce::Label>, 23> captions;
    std::array<std::unique_ptr<ZIRKParameterSlider>, numFilters * knobsPerFilter> knobs;
    std::array<std::unique_ptr<ZIRKParameterButton>, numFilters> switches;
    std::array<std::unique_ptr<ZIRKParameterComboBox>, numFilters * boxesPerFilter> boxes;
    std::unique_ptr<ZIRKFilterDisplay> display;
    std::unique_ptr<ZIRKDrawableButton> maximizeButton;
    int displayRequests = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKFilterComponent)
};
