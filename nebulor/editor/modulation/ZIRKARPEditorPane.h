#pragma once

#include <memory>

#include "nebulor/editor/modulation/ZIRKTabbedModulationComponents.h"

class ZIRKAudioProcessor;
class ZIRKAudioProcessorEditor;
class ZIRKARPData;
class ZIRKARPEditor;
class ZIRKComboBox;
class ZIRKSlider;
class ZIRKParameterButton;
class ZIRKParameterComboBox;
class ZIRKParameterSlider;

// The ARP page: a header strip of the pattern-wide controls (built-in pattern, on/off, mode,
// steps, speed, sync and its division) over the step grid. The bound controls move their
// parameters; the pattern choice and the step count act on the editor-side pattern. Every
// change flags that pattern, so the engine hands it over and the grid's length label follows.
class ZIRKARPEditorPane : public ZIRKModulationPane,
                          public juce::ComboBox::Listener,
                          public juce::Button::Listener,
                          public juce::Slider::Listener
{
public:
    static constexpr int locationCode = 11;
    static constexpr int designWidth = 800;
    static constexpr int designHeight = 287;

    ZIRKARPEditorPane (ZIRKAudioProcessorEditor* editor, ZIRKAudioProcessor* processor, ZIRKARPData* data,
                       ZIRKARPData* dataAudio);
    ~ZIRKARPEditorPane() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider* slider) override;

    juce::Timer& getEditorTimer() override;
    void startAutoUpdate();
    void stopAutoUpdate();
    void selectFirstPattern();

    ZIRKARPEditor& getGrid() noexcept { return *arpEditor; }

private:
    ZIRKAudioProcessorEditor* editor;
    ZIRKAudioProcessor* processor;
    ZIRKARPData* data;
    ZIRKARPData* dataAudio;

    std::unique_ptr<juce::Label> modeLabel, onOffLabel;
    std::unique_ptr<ZIRKARPEditor> arpEditor;
    std::unique_ptr<juce::Label> stepsLabel, beatsLabel, syncLabel, speedLabel;
    std::unique_ptr<ZIRKParameterComboBox> timeBeatsBox;
    std::unique_ptr<ZIRKComboBox> patternBox;
    std::unique_ptr<ZIRKParameterButton> onOffButton;
    std::unique_ptr<ZIRKParameterComboBox> modeBox;
    std::unique_ptr<ZIRKSlider> numStepsKnob;
    std::unique_ptr<ZIRKParameterSlider> speedKnob;
    std::unique_ptr<ZIRKParameterButton> synchButton;
    int shownSteps = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKARPEditorPane)
};
