#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "nebulor/editor/modulation/ZIRKTabbedModulationComponents.h"

class ZIRKAudioProcessor;
class ZIRKAudioProcessorEditor;
class ZIRKButton;
class ZIRKComboBox;
class ZIRKMSEGData;
class ZIRKParameterButton;
class ZIRKParameterComboBox;
class ZIRKParameterSlider;
class ZIRKSlider;
class ZIRKStepSeqEditor;

// The page of one step sequencer ("STEPSEQ1".."STEPSEQ3"): templates, invert and the number of
// steps write the sequence's editor-side data; glide, gate, speed, sync and the time division are
// bound to the sequencer's parameters, which the engine applies. Below them the step editor.
class ZIRKStepSeqEditorPane : public ZIRKModulationPane,
                              public juce::Slider::Listener,
                              public juce::Button::Listener,
                              public juce::ComboBox::Listener
{
public:
    static constexpr int panelCode = 9;

    ZIRKStepSeqEditorPane (ZIRKAudioProcessorEditor* editor, ZIRKAudioProcessor* processor, ZIRKMSEGData* data,
                           ZIRKMSEGData* dataAudio, const juce::String& suffix, int stepSeqNo);
    ~ZIRKStepSeqEditorPane() override;

    juce::Timer& getEditorTimer() override;
    void startAutoUpdate();
    void stopAutoUpdate();
    // The invert switch follows the data (after a preset load or an undo).
    void updateInvertButton();
    ZIRKStepSeqEditor& getStepEditor() noexcept { return *stepseqEditor; }

    void sliderValueChanged (juce::Slider* slider) override;
    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    ZIRKAudioProcessorEditor* m_editor;
    ZIRKAudioProcessor* m_processor;
    ZIRKMSEGData* m_data;
    ZIRKMSEGData* m_dataAudio;
    juce::String m_suffix;
    int m_iStepSeqNo;

    std::unique_ptr<ZIRKStepSeqEditor> stepseqEditor;
    std::unique_ptr<ZIRKComboBox> loadEnv;
    std::unique_ptr<juce::Label> stepsLabel, glideLabel, gateLabel, beatsLabel, syncLabel, speedLabel;
    std::unique_ptr<ZIRKParameterComboBox> timeBeatsBox;
    std::unique_ptr<ZIRKParameterButton> synchButton;
    std::unique_ptr<ZIRKParameterSlider> speedKnob, gateKnob, glideKnob;
    std::unique_ptr<ZIRKSlider> numSteps;
    std::unique_ptr<juce::Label> invertLabel;
    std::unique_ptr<ZIRKButton> invertButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKStepSeqEditorPane)
};
