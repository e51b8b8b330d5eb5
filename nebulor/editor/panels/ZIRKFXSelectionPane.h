/*
 * Declares the column that holds a bus's two parameter controls and its effect list, and gives the
 * page access to them.
 */
#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

class ZIRKAudioProcessor;
class ZIRKAudioProcessorEditor;
class ZIRKGUINotifier;
// Forward declarations are enough for the pointers below, but code that uses these controls needs
// their own headers.
class ZIRKGenericSelector;
class ZIRKParameterComboBox;
class ZIRKParameterSlider;

// The selection column of a bus page: the bus's mono cut and routing, and its effect list.
class ZIRKFXSelectionPane : public juce::Component,
                            public juce::Slider::Listener,
                            public juce::ComboBox::Listener
{
public:
    ZIRKFXSelectionPane (ZIRKAudioProcessorEditor* editor, ZIRKAudioProcessor* processor, int busNumber, ZIRKGUINotifier* notifier);
    // Defined in the source file, where the types held by the unique_ptr members are complete and
    // can be deleted.
    ~ZIRKFXSelectionPane() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    // Values travel through the attachments.
    void sliderValueChanged (juce::Slider*) override {}
    void comboBoxChanged (juce::ComboBox*) override {}

    // The page calls arrangeRows through this to refresh the list.
    ZIRKGenericSelector& getSelector() noexcept { return *selector; }
    ZIRKParameterSlider& getMonoCutKnob() noexcept { return *monoCut; }
    ZIRKParameterComboBox& getRoutingBox() noexcept { return *routing; }

    static constexpr int panelCode = 19;

private:
    ZIRKAudioProcessorEditor* editor;
    ZIRKAudioProcessor* processor;
    int busNumber;
    // Not owned; the page passes itself here and also owns this pane.
    ZIRKGUINotifier* notifier;

    std::unique_ptr<juce::Label> monoCutLabel;
    std::unique_ptr<ZIRKParameterSlider> monoCut;
    std::unique_ptr<ZIRKGenericSelector> selector;
    std::unique_ptr<ZIRKParameterComboBox> routing;
    std::unique_ptr<juce::Label> routingLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKFXSelectionPane)
};
