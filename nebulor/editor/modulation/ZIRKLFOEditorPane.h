/*
 * Declares a pane that owns the wave display and the controls of one LFO and listens to those
 * controls. The editor and processor are borrowed, while the child components are held by
 * unique_ptr. The timer accessor and the two update calls all reach the same display, so the code
 * that shows or hides the page steers its polling through them.
 */
#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "nebulor/editor/modulation/ZIRKTabbedModulationComponents.h"

// Names are enough here, but unique_ptr needs the full types to delete its object. The destructor
// is therefore defined in the .cpp file, which includes them.
class ZIRKAudioProcessor;
class ZIRKAudioProcessorEditor;
class ZIRKLFOEditor;
class ZIRKParameterButton;
class ZIRKParameterComboBox;
class ZIRKParameterSlider;

// The page of one LFO ("LFO1".."LFO5"): a strip of controls bound to this LFO's parameters over
// its wave display. Any control change repaints the display; the display re-renders from the
// parameters on its own timer.
class ZIRKLFOEditorPane : public ZIRKModulationPane,
                          public juce::ComboBox::Listener,
                          public juce::Button::Listener,
                          public juce::Slider::Listener
{
public:
    // Handed to the parameter binding along with the suffix and the LFO number.
    static constexpr int panelCode = 8;

    ZIRKLFOEditorPane (ZIRKAudioProcessorEditor* editor, ZIRKAudioProcessor* processor, const juce::String& suffix, int lfoNo);
    ~ZIRKLFOEditorPane() override;

    juce::Timer& getEditorTimer() override;
    void startAutoUpdate();
    void stopAutoUpdate();
    // Dereferences without a test; valid from construction until the pane is destroyed.
    ZIRKLFOEditor& getDisplay() noexcept { return *lfoEditor; }

    void comboBoxChanged (juce::ComboBox*) override;
    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    // Borrowed, so both must outlive the pane. paint() tests the editor for null and the
    // constructor tests the processor.
    ZIRKAudioProcessorEditor* m_editor;
    ZIRKAudioProcessor* m_processor;
    // Serves as component name, as the display's LFO name and as the key for binding.
    juce::String m_suffix;
    int m_iLFONo;

    std::unique_ptr<ZIRKLFOEditor> lfoEditor;
    std::unique_ptr<juce::Label> beatsLabel, syncLabel, freqLabel, rampLabel;
    std::unique_ptr<ZIRKParameterComboBox> waveBox;
    std::unique_ptr<juce::Label> retrigLabel;
    std::unique_ptr<ZIRKParameterComboBox> timeBeatsBox;
    std::unique_ptr<ZIRKParameterButton> synchButton, retrigButton;
    std::unique_ptr<juce::Label> perVoiceLabel;
    std::unique_ptr<ZIRKParameterButton> perVoiceButton;
    std::unique_ptr<ZIRKParameterComboBox> polarityBox;
    std::unique_ptr<juce::Label> phaseLabel;
    std::unique_ptr<ZIRKParameterSlider> rampKnob, phaseKnob, freqKnob;
    std::unique_ptr<ZIRKParameterComboBox> msegBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKLFOEditorPane)
};
